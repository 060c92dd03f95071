#include "platform/graphics/PixelResampler.h"

#include <pixman.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

namespace halvoran::platform {
namespace pixel_resampler_detail {

// Bilinear resampling and source-over treat the three colour channels alike and keep alpha in
// the top byte of a little-endian word, so RGBA bytes pass for the rasteriser's ARGB words.
static_assert(std::endian::native == std::endian::little);
constexpr pixman_format_code_t kFormat = PIXMAN_a8r8g8b8;
// Target rows painted at a time: few enough that the picture rows they read, and a strip waiting
// to be turned onto the canvas, stay in the cache.
constexpr int kStripRows = 32;

struct ImageRelease {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using ImageHandle = std::unique_ptr<pixman_image_t, ImageRelease>;

ImageHandle wrap(std::uint8_t* pixels, int width, int height) {
  return ImageHandle(pixman_image_create_bits(kFormat, width, height,
                                              reinterpret_cast<std::uint32_t*>(pixels), width * 4));
}

std::size_t rowBytes(const Bitmap& picture) {
  return static_cast<std::size_t>(picture.width) * 4;
}

bool rowIsOpaque(const Bitmap& picture, int y) {
  const std::size_t bytes = rowBytes(picture);
  const std::uint8_t* row = picture.pixels.data() + bytes * y;
  // Whole words at a time, so that the compiler can take many at once.
  std::uint32_t all = 0xFFFFFFFF;
  for (std::size_t i = 0; i < bytes; i += 4) {
    std::uint32_t word;
    std::memcpy(&word, row + i, 4);
    all &= word;
  }
  return all >> 24 == 0xFF;
}

// Rows [first, last) of the picture premultiplied into `storage`.
void premultiplyRows(const Bitmap& picture, int first, int last,
                     std::vector<std::uint8_t>& storage) {
  const std::uint8_t* from = picture.pixels.data() + rowBytes(picture) * first;
  storage.resize(rowBytes(picture) * (last - first));
  for (std::size_t i = 0; i < storage.size(); i += 4) {
    const unsigned alpha = from[i + 3];
    for (int c = 0; c < 3; ++c) {
      storage[i + c] = static_cast<std::uint8_t>((from[i + c] * alpha + 127) / 255);
    }
    storage[i + 3] = static_cast<std::uint8_t>(alpha);
  }
}

// Upright coordinates (u, v) to stored ones for each orientation, in units of the stored
// picture's width W and height H: stored x = a u + b v + c W, stored y = d u + e v + f H.
struct Turn {
  double a, b, c, d, e, f;
};
constexpr Turn kTurns[] = {
    {1, 0, 0, 0, 1, 0},    // up
    {-1, 0, 1, 0, 1, 0},   // upMirrored
    {-1, 0, 1, 0, -1, 1},  // down
    {1, 0, 0, 0, -1, 1},   // downMirrored
    {0, 1, 0, 1, 0, 0},    // leftMirrored
    {0, 1, 0, -1, 0, 1},   // right
    {0, -1, 1, -1, 0, 1},  // rightMirrored
    {0, -1, 1, 1, 0, 0},   // left
};

const Turn& turnOf(ImageOrientation orientation) {
  return kTurns[static_cast<int>(orientation) - 1];
}

// The turn of `orientation` from upright coordinates, the upright box starting at (x0, y0), to
// the coordinates of the box as it is stored, `storedWidth` x `storedHeight`.
pixman_f_transform turnTransform(const Turn& turn, double storedWidth, double storedHeight,
                                 double x0 = 0, double y0 = 0) {
  pixman_f_transform t;
  pixman_f_transform_init_identity(&t);
  t.m[0][0] = turn.a, t.m[0][1] = turn.b;
  t.m[0][2] = turn.c * storedWidth - turn.a * x0 - turn.b * y0;
  t.m[1][0] = turn.d, t.m[1][1] = turn.e;
  t.m[1][2] = turn.f * storedHeight - turn.d * x0 - turn.e * y0;
  return t;
}

// A target pixel (x, y) lands on the picture's (scaleX x + offsetX, scaleY y + offsetY).
struct Scaling {
  double scaleX = 1;
  double offsetX = 0;
  double scaleY = 1;
  double offsetY = 0;
};

pixman_f_transform transformOf(const Scaling& scaling) {
  pixman_f_transform t;
  pixman_f_transform_init_identity(&t);
  t.m[0][0] = scaling.scaleX;
  t.m[0][2] = scaling.offsetX;
  t.m[1][1] = scaling.scaleY;
  t.m[1][2] = scaling.offsetY;
  return t;
}

Scaling scalingOf(const Resampling& resampling) {
  return {resampling.stepX, resampling.offsetX, resampling.stepY, resampling.offsetY};
}

bool toFixed(const Scaling& scaling, pixman_transform& out) {
  const auto t = transformOf(scaling);
  return pixman_transform_from_pixman_f_transform(&out, &t) != 0;
}

// Canvas coordinates to stored picture coordinates.
pixman_f_transform canvasToPicture(const Bitmap& picture, ImageOrientation orientation,
                                   const Resampling& resampling) {
  const auto toUpright = transformOf(scalingOf(resampling));
  const auto toStored = turnTransform(turnOf(orientation), picture.width, picture.height);
  pixman_f_transform whole;
  pixman_f_transform_multiply(&whole, &toStored, &toUpright);
  return whole;
}

// A mask of one grey level that lets `coverage` of the picture through; none for a whole pixel.
ImageHandle coverageMask(double coverage) {
  if (coverage >= 1) return nullptr;
  const pixman_color_t grey{0, 0, 0, static_cast<std::uint16_t>(coverage * 0xFFFF + 0.5)};
  return ImageHandle(pixman_image_create_solid_fill(&grey));
}

// A picture as the rasteriser reads it, premultiplied, without copying it: opaque rows already
// are premultiplied. The target is painted a strip of rows at a time; a strip whose picture rows
// are all opaque reads them in place, any other reads a premultiplied copy of just those rows
// (for a photo, at most the strip at the partly covered last row of an earlier redraw). Each row
// is looked at just before the rasteriser reads it, while it is in the cache.
class ScaledPicture {
 public:
  explicit ScaledPicture(const Bitmap& picture)
      : picture_(picture), opaqueRows_(static_cast<std::size_t>(picture.height), kUnknown) {
    // The rasteriser only reads the source, though its handle is not const.
    whole_ = wrap(const_cast<std::uint8_t*>(picture.pixels.data()), picture.width, picture.height);
  }

  bool isValid() const { return whole_ != nullptr; }

  // Paints the rows by the columns of `target` with bilinear resampling, edges clamped.
  bool paint(pixman_op_t op, pixman_image_t* target, const Scaling& scaling,
             const std::vector<CoverageRun>& rows, const std::vector<CoverageRun>& columns) {
    if (rows.empty() || columns.empty()) return true;
    const int end = rows.back().first + rows.back().count;
    for (int top = rows.front().first; top < end; top += kStripRows) {
      const int bottom = std::min(top + kStripRows, end);
      const int first = firstRowRead(scaling, top);
      const int last = lastRowRead(scaling, bottom - 1);
      ImageHandle copy;
      std::vector<std::uint8_t> copyPixels;
      Scaling stripScaling = scaling;
      pixman_image_t* source = whole_.get();
      if (!opaque(first, last)) {
        premultiplyRows(picture_, first, last + 1, copyPixels);
        copy = wrap(copyPixels.data(), picture_.width, last + 1 - first);
        stripScaling.offsetY -= first;
        source = copy.get();
      }
      pixman_transform transform;
      if (!source || !toFixed(stripScaling, transform) || !prepare(source, transform)) {
        return false;
      }
      for (const auto& row : rows) {
        const int from = std::max(row.first, top);
        const int to = std::min(row.first + row.count, bottom);
        if (from >= to) continue;
        for (const auto& column : columns) {
          const auto mask = coverageMask(row.coverage * column.coverage);
          // The source offset equals the target one: the transform works in target coordinates.
          pixman_image_composite32(op, source, mask.get(), target, column.first, from, 0, 0,
                                   column.first, from, column.count, to - from);
        }
      }
    }
    return true;
  }

 private:
  static bool prepare(pixman_image_t* source, const pixman_transform& transform) {
    if (!pixman_image_set_transform(source, &transform) ||
        !pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0)) {
      return false;
    }
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    return true;
  }

  // The picture rows that target row y mixes, with a row to spare on either side for the
  // rasteriser's fixed-point rounding, within the picture.
  int firstRowRead(const Scaling& scaling, int y) const {
    const double v = scaling.scaleY * (y + 0.5) + scaling.offsetY - 0.5;
    return static_cast<int>(std::clamp(std::floor(v) - 1, 0.0, picture_.height - 1.0));
  }
  int lastRowRead(const Scaling& scaling, int y) const {
    const double v = scaling.scaleY * (y + 0.5) + scaling.offsetY - 0.5;
    return static_cast<int>(std::clamp(std::floor(v) + 2, 0.0, picture_.height - 1.0));
  }

  // True when rows [first, last] are all opaque; each row is looked at once.
  bool opaque(int first, int last) {
    for (int y = first; y <= last; ++y) {
      auto& known = opaqueRows_[static_cast<std::size_t>(y)];
      if (known == kUnknown) known = rowIsOpaque(picture_, y) ? kOpaque : kClear;
      if (known == kClear) return false;
    }
    return true;
  }

  static constexpr std::int8_t kUnknown = -1;
  static constexpr std::int8_t kClear = 0;
  static constexpr std::int8_t kOpaque = 1;

  const Bitmap& picture_;
  std::vector<std::int8_t> opaqueRows_;
  ImageHandle whole_;
};

// The runs of one axis measured within a box of `length` pixels from `origin`: from the box's
// start, or from its end when `reversed`.
std::vector<CoverageRun> runsInBox(const std::vector<CoverageRun>& runs, int origin, int length,
                                   bool reversed) {
  std::vector<CoverageRun> out;
  for (const auto& run : runs) {
    const int first = run.first - origin;
    out.push_back({reversed ? length - first - run.count : first, run.count, run.coverage});
  }
  if (reversed) std::reverse(out.begin(), out.end());
  return out;
}

// The runs of `runs` within [first, first + count), measured from `first`.
std::vector<CoverageRun> runsWithin(const std::vector<CoverageRun>& runs, int first, int count) {
  std::vector<CoverageRun> out;
  for (const auto& run : runs) {
    const int from = std::max(run.first, first);
    const int to = std::min(run.first + run.count, first + count);
    if (from < to) out.push_back({from - first, to - from, run.coverage});
  }
  return out;
}

// True when the runs cover one unbroken span.
bool unbroken(const std::vector<CoverageRun>& runs) {
  for (std::size_t i = 1; i < runs.size(); ++i) {
    if (runs[i].first != runs[i - 1].first + runs[i - 1].count) return false;
  }
  return !runs.empty();
}

// Strip pixel (i, j) of a strip `width` pixels wide and `count` rows high to canvas pixel
// `to` + i `stepI` + j `stepJ`, walking the canvas along its rows on the inside.
void copyTurned(const std::uint32_t* from, int width, int count, std::uint32_t* to, long stepI,
                long stepJ, bool turned) {
  if (turned) {
    for (int i = 0; i < width; ++i) {
      for (int j = 0; j < count; ++j) to[i * stepI + j * stepJ] = from[j * width + i];
    }
  } else {
    for (int j = 0; j < count; ++j) {
      for (int i = 0; i < width; ++i) to[i * stepI + j * stepJ] = from[j * width + i];
    }
  }
}

// Strip rows [first, first + count) source-over the canvas, through `canvasToStrips`: each canvas
// pixel's centre lands on a strip pixel's centre, which it takes.
bool paintOver(pixman_image_t* strip, pixman_image_t* canvas,
               const pixman_f_transform& canvasToStrips, const pixman_f_transform& stripsToCanvas,
               int first, int width, int count) {
  pixman_f_transform toStrip = canvasToStrips;
  toStrip.m[1][2] -= first;
  pixman_transform transform;
  if (!pixman_transform_from_pixman_f_transform(&transform, &toStrip) ||
      !pixman_image_set_transform(strip, &transform) ||
      !pixman_image_set_filter(strip, PIXMAN_FILTER_NEAREST, nullptr, 0)) {
    return false;
  }
  // The canvas box the strip rows cover: its two opposite corners.
  const auto& m = stripsToCanvas.m;
  const auto corner = [&](double i, double j, int axis) {
    return static_cast<int>(std::lround(m[axis][0] * i + m[axis][1] * j + m[axis][2]));
  };
  const int xa = corner(0, first, 0), xb = corner(width, first + count, 0);
  const int ya = corner(0, first, 1), yb = corner(width, first + count, 1);
  const int x = std::min(xa, xb), y = std::min(ya, yb);
  pixman_image_composite32(PIXMAN_OP_OVER, strip, nullptr, canvas, x, y, 0, 0, x, y,
                           std::abs(xb - xa), std::abs(yb - ya));
  return true;
}

// Paints a picture that stands upright only once turned onto a canvas that is still blank. The
// rasteriser scales quickly only without a turn, so the part of the canvas the picture covers is
// scaled in the picture's stored orientation, a strip of rows at a time, and each strip is turned
// onto the canvas pixel for pixel: a quarter or half turn takes pixel centres onto pixel centres,
// so the canvas gets the very pixels a turned resampling would give it.
bool paintTurned(std::vector<std::uint8_t>& canvas, int width, int height, const Bitmap& picture,
                 ImageOrientation orientation, const Resampling& resampling, bool blank) {
  if (!unbroken(resampling.columns) || !unbroken(resampling.rows)) return false;
  const int x0 = resampling.columns.front().first;
  const int y0 = resampling.rows.front().first;
  const int boxWidth = resampling.columns.back().first + resampling.columns.back().count - x0;
  const int boxHeight = resampling.rows.back().first + resampling.rows.back().count - y0;
  const Turn& turn = turnOf(orientation);
  const bool turned = swapsSides(orientation);
  // The box as the picture is stored: (i, j) = the turn of the canvas position from (x0, y0).
  const int stripWidth = turned ? boxHeight : boxWidth;
  const int stripCount = turned ? boxWidth : boxHeight;
  const auto boxToStrips = turnTransform(turn, stripWidth, stripCount, x0, y0);
  pixman_f_transform stripsToBox;
  if (!pixman_f_transform_invert(&stripsToBox, &boxToStrips)) return false;
  pixman_f_transform stripsToPicture;
  const auto canvasToStored = canvasToPicture(picture, orientation, resampling);
  pixman_f_transform_multiply(&stripsToPicture, &canvasToStored, &stripsToBox);
  const auto& m = stripsToPicture.m;
  if (m[0][1] != 0 || m[1][0] != 0 || !(m[0][0] > 0) || !(m[1][1] > 0)) return false;
  const auto& across = turned ? resampling.rows : resampling.columns;
  const auto& down = turned ? resampling.columns : resampling.rows;
  const auto columns =
      runsInBox(across, turned ? y0 : x0, stripWidth, (turned ? turn.b : turn.a) < 0);
  const auto rows = runsInBox(down, turned ? x0 : y0, stripCount, (turned ? turn.d : turn.e) < 0);

  ScaledPicture source(picture);
  std::vector<std::uint8_t> strip(static_cast<std::size_t>(stripWidth) * kStripRows * 4);
  const auto stripImage = wrap(strip.data(), stripWidth, kStripRows);
  const auto canvasImage = wrap(canvas.data(), width, height);
  if (!source.isValid() || !stripImage || !canvasImage) return false;
  // Canvas pixel of strip pixel (i, j): the inverse turn of the pixel's centre.
  const auto& back = stripsToBox.m;
  const auto canvasPixel = [&](int i, int j) {
    const auto x =
        static_cast<long>(std::floor(back[0][0] * (i + 0.5) + back[0][1] * (j + 0.5) + back[0][2]));
    const auto y =
        static_cast<long>(std::floor(back[1][0] * (i + 0.5) + back[1][1] * (j + 0.5) + back[1][2]));
    return y * width + x;
  };
  const long stepI = canvasPixel(1, 0) - canvasPixel(0, 0);
  const long stepJ = canvasPixel(0, 1) - canvasPixel(0, 0);
  auto* to = reinterpret_cast<std::uint32_t*>(canvas.data());
  const auto* from = reinterpret_cast<const std::uint32_t*>(strip.data());
  for (int j0 = 0; j0 < stripCount; j0 += kStripRows) {
    const int count = std::min(kStripRows, stripCount - j0);
    const Scaling scaling{m[0][0], m[0][2], m[1][1], m[1][2] + m[1][1] * j0};
    if (!source.paint(PIXMAN_OP_SRC, stripImage.get(), scaling, runsWithin(rows, j0, count),
                      columns)) {
      return false;
    }
    if (blank) {
      copyTurned(from, stripWidth, count, to + canvasPixel(0, j0), stepI, stepJ, turned);
    } else if (!paintOver(stripImage.get(), canvasImage.get(), boxToStrips, stripsToBox, j0,
                          stripWidth, count)) {
      return false;
    }
  }
  return true;
}

}  // namespace pixel_resampler_detail

namespace resampler = pixel_resampler_detail;

bool resampleOver(std::vector<std::uint8_t>& canvas, int width, int height, const Bitmap& picture,
                  ImageOrientation orientation, const Resampling& resampling, bool blank) {
  // Source-over a canvas that is still blank is a plain copy.
  const pixman_op_t op = blank ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
  if (orientation == ImageOrientation::up) {
    resampler::ScaledPicture source(picture);
    const auto target = resampler::wrap(canvas.data(), width, height);
    return source.isValid() && target &&
           source.paint(op, target.get(), resampler::scalingOf(resampling), resampling.rows,
                        resampling.columns);
  }
  return resampler::paintTurned(canvas, width, height, picture, orientation, resampling, blank);
}

}  // namespace halvoran::platform
