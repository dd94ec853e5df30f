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
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data),
                                                   static_cast<std::size_t>(length));
  return length;
}

void Fail(const std::string& what) {
  if (Rec().error.empty()) Rec().error = what;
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
  int code = 0;
  Rec().bytes.clear();
  Rec().gif = EGifOpen(&Rec().bytes, AppendBytes, &code);
  if (!Rec().gif) {
    Fail(std::string("GIF encoder: ") + GifErrorString(code));
    return false;
  }
  EGifSetGifVersion(Rec().gif, true);
  Rec().globalPalette = first.palette;
  ColorMapObject* map = ColourMap(first.palette);
  const bool ok =
      map && EGifPutScreenDesc(Rec().gif, first.width, first.height, 8, 0, map) != GIF_ERROR;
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
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.UserInputFlag = false;
  gcb.DelayTime = static_cast<int>(delayCs);
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&gcb, extension);
  ColorMapObject* local = frame.palette == Rec().globalPalette ? nullptr : ColourMap(frame.palette);
  bool ok =
      EGifPutExtension(Rec().gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) !=
          GIF_ERROR &&
      EGifPutImageDesc(Rec().gif, r.left, r.top, r.width, r.height, false, local) != GIF_ERROR;
  std::vector<GifPixelType> row(static_cast<std::size_t>(r.width));
  for (int y = r.top; ok && y < r.top + r.height; ++y) {
    const uint8_t* src = &frame.pixels[static_cast<std::size_t>(y) * frame.width + r.left];
    for (int x = 0; x < r.width; ++x) row[static_cast<std::size_t>(x)] = src[x] & 0x0F;
    ok = EGifPutLine(Rec().gif, row.data(), r.width) != GIF_ERROR;
  }
  if (local) GifFreeMapObject(local);
  if (!ok) Fail("GIF encoder: cannot write a frame");
}

// Writes the open frame, shown for `delayCs`.
void WriteOpenFrame(long long delayCs) {
  const bool whole = !Rec().haveBefore || Rec().before.palette != Rec().shown.palette;
  const Rect r = whole ? Rect{0, 0, Rec().shown.width, Rec().shown.height}
                       : ChangedRect(Rec().before, Rec().shown);
  PutImage(Rec().shown, r, std::min(delayCs, MaxDelayCs));
  // A longer delay goes on in frames of one unchanged pixel.
  for (delayCs -= MaxDelayCs; delayCs > 0; delayCs -= MaxDelayCs)
    PutImage(Rec().shown, {0, 0, 1, 1}, std::min(delayCs, MaxDelayCs));
}

// Keys the program has read since the last call each hold the picture a moment.
void CountKeyHolds() {
  const std::size_t queued = std::min(QueuedKeyCount(), Rec().keyBytes);
  const std::size_t consumed = Rec().keyBytes - queued;
  while (Rec().keysHeld < Rec().keyEnds.size() && Rec().keyEnds[Rec().keysHeld] <= consumed) {
    Rec().clockMs += GifKeyHoldMs;
    ++Rec().keysHeld;
  }
}

}  // namespace

void StartGifRecording(const std::vector<uint8_t>& scriptKeys, std::size_t maxBytes) {
  ResetGifRecording();
  Rec().active = true;
  Rec().maxBytes = maxBytes;
  for (std::size_t i = 0; i < scriptKeys.size(); ++i) {
    if (scriptKeys[i] == 0x00 && i + 1 < scriptKeys.size()) ++i;  // extended key: two bytes
    Rec().keyEnds.push_back(i + 1);
  }
  Rec().keyBytes = scriptKeys.size();
}

bool GifRecording() { return Rec().active; }

void GifRecordPresent() {
  if (!Rec().active) return;
  CountKeyHolds();
  if (Rec().seenVersion && FrameVersion() == Rec().version) return;
  Rec().seenVersion = true;
  Rec().version = FrameVersion();
  GifRecordFrame(CurrentFrame());
}

void GifRecordPause(int ms) {
  if (!Rec().active) return;
  CountKeyHolds();
  Rec().clockMs += std::max(ms, 0);
}

void GifRecordFrame(const FrameSnapshot& frame) {
  if (!Rec().active || !Rec().error.empty() || frame.width <= 0 || frame.height <= 0) return;
  if (!Rec().gif && !OpenEncoder(frame)) return;
  if (Rec().open && (frame.width != Rec().shown.width || frame.height != Rec().shown.height)) {
    Fail("the picture changed its size during the run");
    return;
  }
  if (Rec().open && frame.pixels == Rec().shown.pixels && frame.palette == Rec().shown.palette)
    return;
  if (Rec().cut || (Rec().open && Rec().bytes.size() >= Rec().maxBytes)) {
    Rec().cut = true;  // the picture on screen stays to the end
    return;
  }
  const long long now = Centiseconds(Rec().clockMs);
  if (Rec().open && now != Rec().openCs) {
    WriteOpenFrame(now - Rec().openCs);
    Rec().before = std::move(Rec().shown);
    Rec().haveBefore = true;
  }
  if (!Rec().open || now != Rec().openCs) Rec().openCs = now;
  Rec().shown = frame;
  Rec().open = true;
}

long long GifRecordedMs() { return Rec().clockMs; }

bool FinishGifRecording(const std::string& path, std::string& error, bool* cut) {
  if (cut) *cut = Rec().cut;
  if (Rec().active) CountKeyHolds();
  if (Rec().error.empty() && !Rec().open) Fail("the run presented no picture");
  if (Rec().error.empty()) WriteOpenFrame(Centiseconds(Rec().clockMs) - Rec().openCs);
  if (Rec().gif) {
    int code = 0;
    if (EGifCloseFile(Rec().gif, &code) == GIF_ERROR)
      Fail(std::string("GIF encoder: ") + GifErrorString(code));
    Rec().gif = nullptr;
  }
  bool ok = Rec().error.empty();
  std::string why;
  if (ok && !WriteFileAtomically(path, Rec().bytes, &why)) {
    Fail(why.empty() ? "cannot write the file" : why);
    ok = false;
  }
  error = Rec().error;
  ResetGifRecording();
  return ok;
}

void ResetGifRecording() {
  if (Rec().gif) EGifCloseFile(Rec().gif, nullptr);
  Rec() = GifRecorder{};
}
