// The lesson programs in examples/: each source has its comment header, its
// program file is the assembled source, and --run reaches the documented
// result of every "; expect" line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch.h"

namespace {

// The trailing slash lets the tests append a bare file name directly, as in Dir + name + ".ASM".
const std::string Dir = std::string(CPUSIM_SOURCE_DIR) + "/examples/";

// Binary mode keeps each byte as it is on disk, which matters because the result is compared with
// an assembled image. A file that cannot be opened reads as an empty string, so callers detect a
// missing source with empty().
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "; expect: END CHECKS" (a whole run) or "; expect after N: CHECKS" (N instructions).
struct Expectation {
  // -1 means no step limit: RunProgram then passes no --steps, and Expectations leaves end to be
  // filled from the words of the line.
  long steps = -1;
  std::string end;  // "Programmende", "Fehler 13"; "Schrittgrenze" after N
  std::map<std::string, std::string> checks;  // "A" -> "0F", "[80]" -> "0F"
};

// Collects one Expectation per expect line, in source order. Words with an equals sign become
// checks, and the other words together form the end text. "; expect: Fehler 13 A=0F" gives end
// "Fehler 13" and the check A -> "0F".
std::vector<Expectation> Expectations(const std::string& source) {
  std::vector<Expectation> found;
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) {
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    if (line.rfind("; expect", 0) != 0) continue;
    const std::size_t colon = line.find(':');
    Expectation e;
    // Both streams are cut at the colon, so an expect line needs one. "; expect after 5: A=0F"
    // splits into the head "expect after 5" and the words " A=0F".
    std::istringstream head(line.substr(2, colon - 2)), words(line.substr(colon + 1));
    std::string word;
    head >> word;
    if (head >> word && word == "after") head >> e.steps;
    // A run limited to N steps is expected to stop at that limit, so its line need not name the
    // end. For a whole run the end starts empty and must come from the line itself.
    e.end = e.steps >= 0 ? "Schrittgrenze" : "";
    while (words >> word) {
      const std::size_t eq = word.find('=');
      if (eq == std::string::npos) {
        e.end += (e.end.empty() ? "" : " ") + word;
      } else {
        e.checks[word.substr(0, eq)] = word.substr(eq + 1);
      }
    }
    found.push_back(e);
  }
  return found;
}

// What a run printed, read back: the registers of the last instruction line,
// the memory after it and the last line.
struct RunResult {
  std::map<std::string, std::string> values;
  std::string end;
};

// Starts the real program and turns its printed output into values that can be looked up by the
// names the expect lines use: register names such as "A" and addresses such as "[80]". A negative
// step count runs without a limit.
RunResult RunProgram(const std::string& program, long steps) {
  const std::string command = std::string(CPUSIM_BINARY) + " --run " + program +
                              (steps >= 0 ? " --steps " + std::to_string(steps) : "");
  std::string output;
  // If the program cannot be started, output stays empty and so does the end text, which then
  // fails the comparison in RunsToItsDocumentedResult.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
  }
  RunResult result;
  // The program file supplies the starting value of each address. The change lines parsed below
  // overwrite these, so a check may also name a byte that the run left alone.
  const std::string image = Read(program);
  for (std::size_t a = 0; a < image.size(); ++a) {
    char key[24], value[4];
    // Two upper-case hex digits in brackets, for example "[0F]" for address 15, the same form that
    // the memory lines below produce.
    std::snprintf(key, sizeof key, "[%02zX]", a);
    std::snprintf(value, sizeof value, "%02X", static_cast<unsigned char>(image[a]));
    result.values[key] = value;
  }
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // Overwritten by each line, so after the loop it holds the last one printed.
    result.end = line;
    if (line.size() == 12 && line[2] == ':' && line.compare(6, 4, " -> ") == 0) {  // "80: 00 -> 0A"
      result.values["[" + line.substr(0, 2) + "]"] = line.substr(line.size() - 2);
      continue;
    }
    // Later instruction lines overwrite the values of earlier ones, which leaves the registers as
    // they stood after the last instruction.
    const std::size_t registers = line.find("  A=");
    if (registers == std::string::npos) continue;
    std::istringstream words(line.substr(registers));
    for (std::string word; words >> word;) {
      const std::size_t eq = word.find('=');
      result.values[word.substr(0, eq)] = word.substr(eq + 1);
    }
  }
  // The error line carries a message after its number. Cutting at the colon turns "Fehler 13: ..."
  // into "Fehler 13", the form used in the expect lines.
  if (result.end.rfind("Fehler ", 0) == 0) result.end = result.end.substr(0, result.end.find(':'));
  return result;
}

class Example : public ::testing::TestWithParam<const char*> {};

TEST_P(Example, HasItsHeaderAndProgramFile) {
  const std::string name = GetParam();
  const std::string source = Read(Dir + name + ".ASM");
  ASSERT_FALSE(source.empty()) << name << ".ASM is missing";
  EXPECT_EQ(source.rfind("; " + name + " - ", 0), 0u) << "first line names the program";
  EXPECT_NE(source.find("\n; " + name + " - "), std::string::npos)
      << "second line: the English title";
  for (const char* part : {"\n; Zeigt:", "\n; Achten:", "\n; Ergebnis:", "\n; Shows:", "\n; Watch:",
                           "\n; Result:", "\n; expect: "})
    EXPECT_NE(source.find(part), std::string::npos) << name << " has no" << part;
  std::vector<uint8_t> image;
  std::string error;
  ASSERT_TRUE(AssembleSource(name + ".ASM", source, image, error)) << error;
  EXPECT_EQ(Read(Dir + name + ".CPU"), std::string(image.begin(), image.end()))
      << name << ".CPU is not the assembled source";
}

TEST_P(Example, RunsToItsDocumentedResult) {
  const std::string name = GetParam();
  const std::vector<Expectation> expectations = Expectations(Read(Dir + name + ".ASM"));
  ASSERT_FALSE(expectations.empty()) << name;
  for (const Expectation& e : expectations) {
    SCOPED_TRACE(name + (e.steps >= 0 ? " after " + std::to_string(e.steps) : std::string()));
    ASSERT_FALSE(e.end.empty()) << "an expect line names how the run ends";
    const RunResult result = RunProgram(Dir + name + ".CPU", e.steps);
    EXPECT_EQ(result.end, e.end);
    for (const auto& [what, value] : e.checks) {
      // The key must be known before at() is called below, since at() throws for a key the map
      // does not hold.
      ASSERT_TRUE(result.values.count(what)) << what;
      EXPECT_EQ(result.values.at(what), value) << what;
    }
  }
}

// The lessons in their numbered order.
const char* const Lessons[] = {"EINZEL",   "ZAEHLEN", "SUMME",   "MULT",     "FLAGS",    "GROESSER",
                               "SPRUENGE", "LOGIK",   "NEGATIV", "INDIREKT", "ABWAERTS", "KOPIE",
                               "MAXIMUM",  "TABELLE", "SELBST",  "SPRUNG13", "SPRUNG14", "SCHREIB"};

// Each header's third line numbers the lesson; README's table lists them in that
// order, and every .ASM of examples/ is a lesson.
TEST(LessonOrder, HeadersReadmeAndFolderAgree) {
  std::vector<std::string> readmeOrder;
  std::istringstream readme(Read(std::string(CPUSIM_SOURCE_DIR) + "/README.md"));
  for (std::string line; std::getline(readme, line);) {
    // "| 1 | `EINZEL.CPU` | ..."
    const std::size_t tick = line.find("| `");
    // Only table rows with a back-quoted entry count. Heading and separator rows lack the back
    // quote and are passed over.
    if (line.rfind("| ", 0) != 0 || tick == std::string::npos) continue;
    const std::size_t dot = line.find(".CPU`", tick);
    if (dot == std::string::npos) continue;
    // In "| 1 | `EINZEL.CPU` |" tick is 4, so substr(2, 1) is the number "1". The name starts at
    // tick + 3 = 7 and is dot - tick - 3 = 13 - 7 = 6 letters long. In row 10 tick is 5 and the
    // number gets two characters.
    EXPECT_EQ(line.substr(2, tick - 3), std::to_string(readmeOrder.size() + 1)) << line;
    readmeOrder.push_back(line.substr(tick + 3, dot - tick - 3));
  }
  std::vector<std::string> lessons(std::begin(Lessons), std::end(Lessons));
  EXPECT_EQ(readmeOrder, lessons);
  for (std::size_t i = 0; i < lessons.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    std::istringstream lines(Read(Dir + lessons[i] + ".ASM"));
    std::string line;
    // Each getline overwrites the one before, so the third line remains.
    for (int n = 0; n < 3; ++n) std::getline(lines, line);
    EXPECT_EQ(line, "; Lektion " + number + " / Lesson " + number) << lessons[i];
    EXPECT_LE(lessons[i].size(), 8u) << lessons[i] << ": a program name has at most 8 letters";
  }
  std::size_t sources = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Dir)) {
    if (entry.path().extension() != ".ASM") continue;
    ++sources;
    EXPECT_NE(std::find(lessons.begin(), lessons.end(), entry.path().stem().string()),
              lessons.end())
        << entry.path() << " is no numbered lesson";
  }
  // Together with the lookup in the loop this makes folder and list agree both ways: no source
  // outside the list, and none missing from the folder.
  EXPECT_EQ(sources, lessons.size());
  EXPECT_GE(lessons.size(), 18u);
}

INSTANTIATE_TEST_SUITE_P(Lessons, Example, ::testing::ValuesIn(Lessons),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // The lesson name becomes part of the test name. GoogleTest needs it to
                           // be unique and to consist of letters, digits or underscores.
                           return std::string(info.param);
                         });

}  // namespace
