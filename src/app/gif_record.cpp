// The GIF recorder. The 16-colour indexed picture goes into the GIF as it is;
// each frame holds only the rectangle that changed and is kept on screen
// (disposal "do not"). Delays are in 1/100 s taken from the rounded clock, so
// the rounding remainder carries over and the delays add up to the run's time.
// A picture replaced within the same 1/100 s is never seen and is not written.
#include "app/gif_record.h"

#include <gif_lib.h>

#include <algorithm>

#include "app/output_file.h"
#include "app/simulator.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace {

constexpr long long MaxDelayCs = 65535;  // a GIF delay has 16 bits

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

// The recording of the simulator bound on this thread.
GifRecorder& Rec() { return CurrentSimulator().recorder; }

long long Centiseconds(long long ms) { return (ms + 5) / 10; }

int AppendBytes(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  return length;
}

void Fail(const std::string& what) {
  GifRecorder& rec = Rec();
  if (rec.error.empty()) rec.error = what;
}

ColorMapObject* ColourMap(const std::array<uint32_t, 16>& palette) {
  GifColorType colours[16];
  for (int i = 0; i < 16; ++i) {
    const uint32_t c = palette[static_cast<std::size_t>(i)];
    colours[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                  static_cast<GifByteType>(c)};
  }
  return GifMakeMapObject(16, colours);
}

bool OpenEncoder(const FrameSnapshot& first) {
  GifRecorder& rec = Rec();
  int code = 0;
  rec.bytes.clear();
  rec.gif = EGifOpen(&rec.bytes, AppendBytes, &code);
  if (!rec.gif) {
    Fail(std::string("GIF encoder: ") + GifErrorString(code));
    return false;
  }
  EGifSetGifVersion(rec.gif, true);
  rec.globalPalette = first.palette;
  ColorMapObject* map = ColourMap(first.palette);
  const bool ok =
      map && EGifPutScreenDesc(rec.gif, first.width, first.height, 8, 0, map) != GIF_ERROR;
  GifFreeMapObject(map);
  if (!ok) Fail("GIF encoder: cannot write the screen descriptor");
  return ok;
}

// The smallest rectangle holding every pixel that differs; one pixel when none does.
Rect ChangedRect(const FrameSnapshot& a, const FrameSnapshot& b) {
  int left = b.width, right = -1, top = b.height, bottom = -1;
  for (int y = 0; y < b.height; ++y) {
    const uint8_t* ra = &a.pixels[static_cast<std::size_t>(y) * a.width];
    const uint8_t* rb = &b.pixels[static_cast<std::size_t>(y) * b.width];
    if (std::equal(ra, ra + b.width, rb)) continue;
    top = std::min(top, y);
    bottom = y;
    int x0 = 0, x1 = b.width - 1;
    while (ra[x0] == rb[x0]) ++x0;
    while (ra[x1] == rb[x1]) --x1;
    left = std::min(left, x0);
    right = std::max(right, x1);
  }
  if (bottom < 0) return {0, 0, 1, 1};
  return {left, top, right - left + 1, bottom - top + 1};
}

void PutImage(const FrameSnapshot& frame, const Rect& r, long long delayCs) {
  GifRecorder& rec = Rec();
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.UserInputFlag = false;
  gcb.DelayTime = static_cast<int>(delayCs);
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&gcb, extension);
  ColorMapObject* local = frame.palette == rec.globalPalette ? nullptr : ColourMap(frame.palette);
  bool ok = EGifPutExtension(rec.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                             extension) != GIF_ERROR &&
            EGifPutImageDesc(rec.gif, r.left, r.top, r.width, r.height, false, local) != GIF_ERROR;
  std::vector<GifPixelType> row(static_cast<std::size_t>(r.width));
  for (int y = r.top; ok && y < r.top + r.height; ++y) {
    const uint8_t* src = &frame.pixels[static_cast<std::size_t>(y) * frame.width + r.left];
    for (int x = 0; x < r.width; ++x) row[static_cast<std::size_t>(x)] = src[x] & 0x0F;
    ok = EGifPutLine(rec.gif, row.data(), r.width) != GIF_ERROR;
  }
  if (local) GifFreeMapObject(local);
  if (!ok) Fail("GIF encoder: cannot write a frame");
}

// Writes the open frame, shown for `delayCs`.
void WriteOpenFrame(long long delayCs) {
  GifRecorder& rec = Rec();
  const bool whole = !rec.haveBefore || rec.before.palette != rec.shown.palette;
  const Rect r =
      whole ? Rect{0, 0, rec.shown.width, rec.shown.height} : ChangedRect(rec.before, rec.shown);
  PutImage(rec.shown, r, std::min(delayCs, MaxDelayCs));
  // A longer delay goes on in frames of one unchanged pixel.
  for (delayCs -= MaxDelayCs; delayCs > 0; delayCs -= MaxDelayCs)
    PutImage(rec.shown, {0, 0, 1, 1}, std::min(delayCs, MaxDelayCs));
}

// Keys the program has read since the last call each hold the picture a moment.
void CountKeyHolds() {
  GifRecorder& rec = Rec();
  const std::size_t queued = std::min(QueuedKeyCount(), rec.keyBytes);
  const std::size_t consumed = rec.keyBytes - queued;
  while (rec.keysHeld < rec.keyEnds.size() && rec.keyEnds[rec.keysHeld] <= consumed) {
    rec.clockMs += GifKeyHoldMs;
    ++rec.keysHeld;
  }
}

}  // namespace

void StartGifRecording(const std::vector<uint8_t>& scriptKeys, std::size_t maxBytes) {
  GifRecorder& rec = Rec();
  DropGifRecording();
  rec.active = true;
  rec.maxBytes = maxBytes;
  for (std::size_t i = 0; i < scriptKeys.size(); ++i) {
    if (scriptKeys[i] == 0x00 && i + 1 < scriptKeys.size()) ++i;  // extended key: two bytes
    rec.keyEnds.push_back(i + 1);
  }
  rec.keyBytes = scriptKeys.size();
}

bool GifRecording() { return Rec().active; }

void GifRecordPresent() {
  GifRecorder& rec = Rec();
  if (!rec.active) return;
  CountKeyHolds();
  if (rec.seenVersion && FrameVersion() == rec.version) return;
  rec.seenVersion = true;
  rec.version = FrameVersion();
  GifRecordFrame(CurrentFrame());
}

void GifRecordPause(int ms) {
  GifRecorder& rec = Rec();
  if (!rec.active) return;
  CountKeyHolds();
  rec.clockMs += std::max(ms, 0);
}

void GifRecordFrame(const FrameSnapshot& frame) {
  GifRecorder& rec = Rec();
  if (!rec.active || !rec.error.empty() || frame.width <= 0 || frame.height <= 0) return;
  if (!rec.gif && !OpenEncoder(frame)) return;
  if (rec.open && (frame.width != rec.shown.width || frame.height != rec.shown.height)) {
    Fail("the picture changed its size during the run");
    return;
  }
  if (rec.open && frame.pixels == rec.shown.pixels && frame.palette == rec.shown.palette) return;
  if (rec.cut || (rec.open && rec.bytes.size() >= rec.maxBytes)) {
    rec.cut = true;  // the picture on screen stays to the end
    return;
  }
  const long long now = Centiseconds(rec.clockMs);
  if (rec.open && now != rec.openCs) {
    WriteOpenFrame(now - rec.openCs);
    rec.before = std::move(rec.shown);
    rec.haveBefore = true;
  }
  if (!rec.open || now != rec.openCs) rec.openCs = now;
  rec.shown = frame;
  rec.open = true;
}

long long GifRecordedMs() { return Rec().clockMs; }

bool FinishGifRecording(const std::string& path, std::string& error, bool* cut) {
  GifRecorder& rec = Rec();
  if (cut) *cut = rec.cut;
  if (rec.active) CountKeyHolds();
  if (rec.error.empty() && !rec.open) Fail("the run presented no picture");
  if (rec.error.empty()) WriteOpenFrame(Centiseconds(rec.clockMs) - rec.openCs);
  if (rec.gif) {
    int code = 0;
    if (EGifCloseFile(rec.gif, &code) == GIF_ERROR)
      Fail(std::string("GIF encoder: ") + GifErrorString(code));
    rec.gif = nullptr;
  }
  bool ok = rec.error.empty();
  std::string why;
  if (ok && !WriteFileAtomically(path, rec.bytes, &why)) {
    Fail(why.empty() ? "cannot write the file" : why);
    ok = false;
  }
  error = rec.error;
  DropGifRecording();
  return ok;
}

void DropGifRecording() {
  GifRecorder& rec = Rec();
  if (rec.gif) EGifCloseFile(rec.gif, nullptr);
  rec = GifRecorder{};
}
