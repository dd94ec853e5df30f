// The German screens and state records of a tour through every menu, help
// menu, topic, introduction page, error window, the editor and Schritt, held
// against digests recorded from the program: texts may move into tables, but
// no German pixel or line may change. CPUSIM_WRITE_DIGESTS=FILE writes the
// digests of this build to FILE instead of checking them. A changed chunk
// leaves the picture it got, the expected one, their differences and its
// state record in a folder the failure names (CPUSIM_FAILED_SCREENS=DIR chooses it).
#include <unistd.h>

#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/session.h"
#include "support/screen_pictures.h"
#include "support/screen_tours.h"

namespace {

// FNV-1a, 64 bits.
uint64_t Mix(uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
  return h;
}

std::string Hex(uint64_t h) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// The digest of the picture and of the state record (without the working
// directory, which depends on where the test runs, and without the entries
// the record gained after the digests were taken: breakpoints, the micro
// steps with their sentences, the counts; their own tests check them).
std::string Digest(const HeadlessSession& s) {
  const std::vector<uint8_t> frame = s.Frame();
  nlohmann::json state = s.State();
  for (const char* later : {"currentDirectory", "breakpoints", "microSteps", "counts"})
    state.erase(later);
  const std::string record = state.dump();
  uint64_t h = 0xcbf29ce484222325ULL;
  h = Mix(h, frame.data(), frame.size());
  h = Mix(h, record.data(), record.size());
  return Hex(h);
}

std::map<std::string, std::string> ReadDigests(const std::string& path) {
  std::map<std::string, std::string> digests;
  std::ifstream in(path);
  std::string tour, chunk, digest;
  while (in >> tour >> chunk >> digest) digests[tour + " " + chunk] = digest;
  return digests;
}

// Runs every tour and gives "tour chunk digest" for every chunk. With the
// recorded digests given, each is checked as it is taken; a chunk that
// differs leaves its picture (with the expected one and their differences)
// and its state record.
std::map<std::string, std::string> RunTours(const std::map<std::string, std::string>* recorded) {
  std::map<std::string, std::string> digests;
  for (const Tour& tour : kTours) {
    RunOptions options;
    options.ega = tour.ega;
    HeadlessSession s(options);
    for (std::size_t i = 0; i < tour.chunks.size(); ++i) {
      s.Send(tour.chunks[i]);
      const std::string key = std::string(tour.name) + " " + std::to_string(i);
      const std::string digest = Digest(s);
      digests[key] = digest;
      if (recorded == nullptr) continue;
      const auto it = recorded->find(key);
      if (it == recorded->end()) continue;
      const std::string name = std::string(tour.name) + "-" + std::to_string(i);
      if (digest == it->second)
        KeepScreenPicture(s, name, digest);
      else
        ADD_FAILURE() << "screen or state changed after: " << key << "; "
                      << WriteFailedScreen(s, name, it->second)
                      << "; state record: " << WriteFailedState(s, name);
    }
  }
  return digests;
}

TEST(GermanScreens, EveryScreenOfTheTourIsAsRecorded) {
  // Directory texts (the SPEICHERN preset, DIRECTORY lines) show the root.
  ASSERT_EQ(chdir("/"), 0);
  if (const char* out = std::getenv("CPUSIM_WRITE_DIGESTS")) {
    std::ofstream file(out);
    for (const auto& [key, digest] : RunTours(nullptr)) file << key << ' ' << digest << '\n';
    GTEST_SKIP() << "digests written to " << out;
  }
  const auto recorded = ReadDigests(CPUSIM_SOURCE_DIR "/tests/data/german_screens.txt");
  ASSERT_FALSE(recorded.empty()) << "no recorded digests";
  const std::map<std::string, std::string> now = RunTours(&recorded);
  for (const auto& [key, digest] : recorded) EXPECT_TRUE(now.count(key)) << key << " was not taken";
  for (const auto& [key, digest] : now)
    EXPECT_TRUE(recorded.count(key)) << key << " has no recorded digest";
}

}  // namespace
