// What the window shows, without SDL: the resolution factor and the place of
// the picture for a desktop, the rectangles where two frames differ, and the
// scaling of the indexed frame into 32-bit window pixels (whole factors
// exact; each pixel the average of the picture area it covers, so enlarging
// blends only where source pixels meet and reducing averages whole areas).
#pragma once
#include <cstdint>
#include <vector>

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

struct PictureFit {
  int k = 1;       // resolution factor the graphics draw at
  PixelRect dest;  // where the k-times picture goes on the desktop
};

// Largest k in 1..4 whose k-times picture (logicalW x logicalH times k) fits
// the area, at least 1; a `fixedK` of 1..4 is taken as it is.
int ChooseResolutionFactor(int areaW, int areaH, int logicalW, int logicalH, int fixedK = 0);
// The factor to draw at for a picture shown filling the area: the shown size's
// own factor where it is whole, else the next whole factor above it (the
// picture is then reduced), 1 to 4.
int FillFactor(int areaW, int areaH, int logicalW, int logicalH);
// The largest picture of the same shape that fits the output, centred (letterboxed).
PixelRect FitPicture(int outW, int outH, int picW, int picH);
// The frame pixel (of a frameW x frameH frame) under output point (x, y) of a
// picture placed at `dest`; false when the point is beside the picture.
bool FramePixelAt(const PixelRect& dest, int frameW, int frameH, int x, int y, int& fx, int& fy);
// Full screen on a desktop: the factor and where its picture goes.
PictureFit FitToDesktop(int desktopW, int desktopH, int logicalW, int logicalH, int fixedK = 0);

// Rectangles that cover every pixel where the two w x h frames differ
// (nearby changed rows share one rectangle); empty when they are equal.
std::vector<PixelRect> ChangedRects(const uint8_t* before, const uint8_t* after, int w, int h);

// Where the 8-bit red, green and blue of a 32-bit window pixel sit; `opaque` is ORed in.
struct PixelPacking {
  int redShift = 16, greenShift = 8, blueShift = 0;
  uint32_t opaque = 0;
};

class PictureScaler {
 public:
  // Samples a srcW x srcH frame into destW x destH pixels.
  void Prepare(int srcW, int srcH, int destW, int destH);
  int DestWidth() const { return static_cast<int>(columns_.size()); }
  int DestHeight() const { return static_cast<int>(rows_.size()); }
  // Writes every destination pixel that samples the source rectangle `changed`
  // into `out` (the destination's top-left pixel, `pitch` pixels a row), with
  // colours from `rgb` (16 entries 0xRRGGBB); returns the destination rectangle written.
  PixelRect Render(const uint8_t* src, const uint32_t* rgb, const PixelPacking& packing,
                   const PixelRect& changed, uint32_t* out, int pitch) const;

 private:
  // The source pixels first..first+count-1 a destination pixel covers; their
  // weights (summing to 256) start at `at` in the axis's weight list.
  struct Tap {
    int first = 0, count = 1, at = 0;
  };
  static std::vector<Tap> Taps(int srcN, int destN, std::vector<int>& weights);
  int srcW_ = 0, srcH_ = 0;
  std::vector<Tap> columns_, rows_;
  std::vector<int> columnWeights_, rowWeights_;
  int rowTaps_ = 1;  // the most source rows one destination row covers
  bool identityColumns_ = false;
};
