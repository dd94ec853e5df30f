// Recording runs as animated GIFs: decoded with giflib's own reader, the frames
// are the pictures presented, with delays that add up to the run's time.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/stb_image_decoder.h"

#include "app/gif_record.h"
#include "platform/console.h"
#include "support/program_files.h"

namespace {

namespace fs = std::filesystem;

using Picture = std::vector<uint32_t>;  // 0xRRGGBB per pixel

struct Decoded {
  int width = 0, height = 0;
  std::vector<Picture> pictures;  // the screen after each frame
  std::vector<int> delays;        // 1/100 s
  std::vector<GifImageDesc> rects;
};

Decoded Decode(const std::string& path) {
  Decoded d;
  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (!gif) {
    ADD_FAILURE() << "cannot open " << path << ": " << GifErrorString(code);
    return d;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    ADD_FAILURE() << "cannot decode " << path;
    DGifCloseFile(gif, &code);
    return d;
  }
  d.width = gif->SWidth;
  d.height = gif->SHeight;
  Picture screen(static_cast<std::size_t>(d.width) * d.height, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& r = image.ImageDesc;
    const ColorMapObject* map = r.ColorMap ? r.ColorMap : gif->SColorMap;
    for (int y = 0; y < r.Height; ++y)
      for (int x = 0; x < r.Width; ++x) {
        const GifColorType c = map->Colors[image.RasterBits[y * r.Width + x]];
        screen[static_cast<std::size_t>(r.Top + y) * d.width + r.Left + x] =
            uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
      }
    GraphicsControlBlock gcb{};
    EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &gcb), GIF_OK) << "frame " << i;
    EXPECT_EQ(gcb.DisposalMode, DISPOSE_DO_NOT);
    d.pictures.push_back(screen);
    d.delays.push_back(gcb.DelayTime);
    d.rects.push_back(r);
  }
  DGifCloseFile(gif, &code);
  return d;
}

std::array<uint32_t, 16> Palette(uint32_t tint) {
  std::array<uint32_t, 16> p{};
  for (uint32_t i = 0; i < 16; ++i) p[i] = (i * 0x101010u) ^ tint;
  return p;
}

// A small picture: colour `fill`, with colour `mark` at one pixel.
FrameSnapshot Frame(int fill, int markX = -1, int markY = 0, int mark = 15, uint32_t tint = 0) {
  FrameSnapshot f;
  f.width = 8;
  f.height = 6;
  f.pixels.assign(48, static_cast<uint8_t>(fill));
  if (markX >= 0)
    f.pixels[static_cast<std::size_t>(markY * 8 + markX)] = static_cast<uint8_t>(mark);
  f.palette = Palette(tint);
  return f;
}

Picture Colours(const FrameSnapshot& f) {
  Picture p;
  for (uint8_t c : f.pixels) p.push_back(f.palette[c]);
  return p;
}

class GifRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();  // a name of its own: a parameterised test's name holds a "/"
  }
  void TearDown() override {
    DropGifRecording();
    fs::remove_all(dir_);
  }
  Decoded Finish() {
    std::string error;
    const std::string path = (dir_ / "run.gif").string();
    EXPECT_TRUE(FinishGifRecording(path, error)) << error;
    return Decode(path);
  }
  fs::path dir_;
};

// A step of a synthetic run: a picture presented (frame >= 0) or a pause.
struct Step {
  int frame = -1;
  int pauseMs = 0;
};
struct TimingCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<int> frames;  // which picture each GIF frame shows
  std::vector<int> delays;
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class GifTiming : public GifRecordTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(GifTiming, FramesAndDelays) {
  const TimingCase& c = GetParam();
  const std::vector<FrameSnapshot> pictures = {Frame(1), Frame(1, 3, 2), Frame(2), Frame(2, 7, 5)};
  StartGifRecording({});
  long long total = 0;
  for (const Step& s : c.steps) {
    if (s.frame >= 0) GifRecordFrame(pictures[static_cast<std::size_t>(s.frame)]);
    GifRecordPause(s.pauseMs);
    total += s.pauseMs;
  }
  EXPECT_EQ(GifRecordedMs(), total);
  const Decoded d = Finish();
  ASSERT_EQ(d.pictures.size(), c.frames.size());
  for (std::size_t i = 0; i < c.frames.size(); ++i)
    EXPECT_EQ(d.pictures[i], Colours(pictures[static_cast<std::size_t>(c.frames[i])]))
        << "frame " << i;
  EXPECT_EQ(d.delays, c.delays);
  int sum = 0;
  for (int delay : d.delays) sum += delay;
  EXPECT_EQ(sum, (total + 5) / 10) << "the delays add up to the run's time";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, GifTiming,
    ::testing::Values(
        // clang-format off
        TimingCase{"RoundingRemainderCarries",
                   {{0, 25}, {1, 25}, {2, 25}, {3, 25}}, {0, 1, 2, 3}, {3, 2, 3, 2}},
        TimingCase{"ReplacedWithinTheSameHundredth", {{0, 0}, {1, 100}, {2, 0}}, {1, 2}, {10, 0}},
        TimingCase{"UnchangedPictureIsNoNewFrame", {{0, 50}, {0, 50}, {1, 0}}, {0, 1}, {10, 0}},
        TimingCase{"ShortPausesAddUp", {{0, 4}, {1, 4}, {2, 4}, {3, 0}}, {1, 3}, {1, 0}},
        TimingCase{"BackToTheEarlierPicture", {{0, 20}, {1, 0}, {0, 20}, {2, 0}}, {0, 0, 2},
                   {2, 2, 0}},
        TimingCase{"LastPictureKeepsTheRest", {{0, 30}, {1, 1234}}, {0, 1}, {3, 123}},
        // clang-format on
        TimingCase{"DelayLongerThanAGifDelay", {{0, 700000}}, {0, 0}, {65535, 4465}}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

TEST_F(GifRecordTest, WritesOnlyTheChangedRectangle) {
  StartGifRecording({});
  GifRecordFrame(Frame(1));
  GifRecordPause(100);
  FrameSnapshot next = Frame(1, 2, 1, 9);
  next.pixels[4 * 8 + 5] = 3;  // a second change at (5,4)
  GifRecordFrame(next);
  const Decoded d = Finish();
  ASSERT_EQ(d.rects.size(), 2u);
  EXPECT_EQ(d.rects[0].Left, 0);
  EXPECT_EQ(d.rects[0].Width, 8);
  EXPECT_EQ(d.rects[0].Height, 6);
  EXPECT_EQ(d.rects[1].Left, 2);
  EXPECT_EQ(d.rects[1].Top, 1);
  EXPECT_EQ(d.rects[1].Width, 4);
  EXPECT_EQ(d.rects[1].Height, 4);
  EXPECT_EQ(d.pictures[1], Colours(next));
}

TEST_F(GifRecordTest, APaletteChangeRedrawsTheWholePicture) {
  StartGifRecording({});
  GifRecordFrame(Frame(1));
  GifRecordPause(100);
  const FrameSnapshot tinted = Frame(1, 0, 0, 15, 0x00FF00);
  GifRecordFrame(tinted);
  GifRecordPause(100);
  const FrameSnapshot marked = Frame(1, 4, 4, 2, 0x00FF00);
  GifRecordFrame(marked);
  const Decoded d = Finish();
  ASSERT_EQ(d.pictures.size(), 3u);
  EXPECT_EQ(d.rects[1].Width, 8);
  EXPECT_EQ(d.rects[1].Height, 6);
  EXPECT_EQ(d.pictures[1], Colours(tinted));
  EXPECT_EQ(d.pictures[2], Colours(marked));
}

TEST_F(GifRecordTest, EachScriptedKeyReadHoldsThePicture) {
  const std::vector<uint8_t> keys = {0x0D, 0x00, Key::F2, 0x1B};
  PushKeyBytes(keys);
  StartGifRecording(keys);
  GifRecordFrame(Frame(1));
  ReadKey();
  GifRecordPause(0);
  EXPECT_EQ(GifRecordedMs(), GifKeyHoldMs);
  GifRecordFrame(Frame(2));
  ReadKey();  // the first byte of F2
  GifRecordPause(0);
  EXPECT_EQ(GifRecordedMs(), GifKeyHoldMs) << "a key of two bytes holds once, when read whole";
  ReadKey();
  GifRecordPause(50);
  EXPECT_EQ(GifRecordedMs(), 2 * GifKeyHoldMs + 50);
  GifRecordFrame(Frame(3));
  ReadKey();
  const Decoded d = Finish();
  EXPECT_EQ(d.delays,
            (std::vector<int>{GifKeyHoldMs / 10, (GifKeyHoldMs + 50) / 10, GifKeyHoldMs / 10}));
}

TEST_F(GifRecordTest, AtTheSizeLimitLaterPicturesAreLeftOut) {
  for (const std::size_t limit : {std::size_t{1}, GifMaxBytes}) {
    SCOPED_TRACE(limit);
    StartGifRecording({}, limit);
    for (int fill = 1; fill <= 3; ++fill) {
      GifRecordFrame(Frame(fill));
      GifRecordPause(100);
    }
    bool cut = false;
    std::string error;
    const std::string path = (dir_ / "run.gif").string();
    ASSERT_TRUE(FinishGifRecording(path, error, &cut)) << error;
    const Decoded d = Decode(path);
    if (limit == 1) {
      // The header alone fills it: the first picture stays for the whole run.
      EXPECT_TRUE(cut);
      ASSERT_EQ(d.pictures.size(), 1u);
      EXPECT_EQ(d.pictures[0], Colours(Frame(1)));
      EXPECT_EQ(d.delays, std::vector<int>{30});
    } else {
      EXPECT_FALSE(cut);
      EXPECT_EQ(d.pictures.size(), 3u);
    }
  }
}

TEST_F(GifRecordTest, ARunWithoutPicturesIsReported) {
  StartGifRecording({});
  GifRecordPause(100);
  std::string error;
  EXPECT_FALSE(FinishGifRecording((dir_ / "none.gif").string(), error));
  EXPECT_NE(error, "");
  EXPECT_FALSE(fs::exists(dir_ / "none.gif"));
}

// ---- the headless front door ----

struct Headless {
  int exitCode = -1;
  nlohmann::json state;
};

Headless RunCpusim(const std::string& keys, const fs::path& dir, const std::string& name,
                   bool record, const std::string& extra = "") {
  const std::string program = std::string(CPUSIM_SOURCE_DIR) + "/examples/GROESSER.CPU";
  const std::string command = std::string(CPUSIM_BINARY) + " --headless " + extra + " --keys '" +
                              keys + "' --screenshot " + (dir / (name + ".png")).string() +
                              " --state " + (dir / (name + ".json")).string() +
                              (record ? " --record " + (dir / (name + ".gif")).string() : "") +
                              " " + program + " >/dev/null";
  Headless h;
  const int status = std::system(command.c_str());
  h.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in((dir / (name + ".json")).string());
  if (in) h.state = nlohmann::json::parse(in);
  return h;
}

Picture ReadPng(const std::string& path) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
  Picture p;
  if (!data) return p;
  for (int i = 0; i < w * h; ++i)
    p.push_back(uint32_t(data[3 * i]) << 16 | uint32_t(data[3 * i + 1]) << 8 | data[3 * i + 2]);
  stbi_image_free(data);
  return p;
}

TEST_F(GifRecordTest, OneSchrittMatchesTheScreenshotsAtEachKey) {
  // LADEN at start, out of the introduction, Befehlsbearbeitung, then one
  // Schritt of MOV A,[80]: F2 and a key for each further micro step.
  const std::vector<std::string> keys = {"ENTER", "ESC", "F3", "F2", "F2",
                                         "F2",    "F2",  "F2", "F2", "F2"};
  std::string script;
  for (const std::string& k : keys) script += (script.empty() ? "" : " ") + k;
  const Headless whole = RunCpusim(script, dir_, "whole", true);
  ASSERT_EQ(whole.exitCode, 0);
  ASSERT_EQ(whole.state["current"][5], 3) << "the Schritt ended with IP at the next instruction";
  const fs::path gif = dir_ / "whole.gif";
  EXPECT_LT(fs::file_size(gif), 400u * 1024u) << "one Schritt stays under 400 KB";
  const Decoded d = Decode(gif.string());
  ASSERT_FALSE(d.pictures.empty());
  EXPECT_EQ(d.width, 640);
  EXPECT_EQ(d.height, 480);

  // Where each frame starts, in 1/100 s.
  std::vector<long long> starts;
  long long sum = 0;
  for (int delay : d.delays) {
    starts.push_back(sum);
    sum += delay;
  }
  const long long wholeMs = whole.state["delays"]["totalMs"].get<long long>() +
                            static_cast<long long>(keys.size()) * GifKeyHoldMs;
  EXPECT_EQ(sum, (wholeMs + 5) / 10) << "delays add up to the pauses and the key holds";
  EXPECT_EQ(d.pictures.back(), ReadPng((dir_ / "whole.png").string()));

  // The screen while the program waits for key n is the screenshot of the run that stops there.
  for (std::size_t n = 1; n < keys.size(); ++n) {
    std::string prefix;
    for (std::size_t k = 0; k < n; ++k) prefix += (k ? " " : "") + keys[k];
    const std::string name = "prefix" + std::to_string(n);
    const Headless part = RunCpusim(prefix, dir_, name, false);
    ASSERT_EQ(part.exitCode, 0) << prefix;
    const long long atMs = part.state["delays"]["totalMs"].get<long long>() +
                           static_cast<long long>(n) * GifKeyHoldMs + GifKeyHoldMs / 2;
    std::size_t shown = 0;
    while (shown + 1 < starts.size() && starts[shown + 1] <= (atMs + 5) / 10) ++shown;
    EXPECT_EQ(d.pictures[shown], ReadPng((dir_ / (name + ".png")).string())) << "after " << prefix;
  }
}

TEST_F(GifRecordTest, DelaysFollowTheTempoAsked) {
  const std::string script = "ENTER ESC F3 F2 F2 F2";
  for (const char* tempo : {"0", "10", "100"}) {
    const Headless run = RunCpusim(script, dir_, "tempo", true, std::string("--tempo ") + tempo);
    ASSERT_EQ(run.exitCode, 0) << tempo;
    const long long ms = run.state["delays"]["totalMs"].get<long long>() + 6 * GifKeyHoldMs;
    const Decoded d = Decode((dir_ / "tempo.gif").string());
    long long sum = 0;
    for (int delay : d.delays) sum += delay;
    EXPECT_EQ(sum, (ms + 5) / 10) << "--tempo " << tempo;
    EXPECT_EQ(d.pictures.back(), ReadPng((dir_ / "tempo.png").string())) << "--tempo " << tempo;
  }
}

}  // namespace
