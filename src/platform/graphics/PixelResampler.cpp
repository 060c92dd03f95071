#include "platform/graphics/PixelResampler.h"

#include <pixman.h>

#include <algorithm>
#include <bit>
#include <memory>

namespace halvoran::platform {
namespace pixel_resampler_detail {

// Bilinear resampling and source-over treat the three colour channels alike and keep alpha in
// the top byte of a little-endian word, so RGBA bytes pass for the rasteriser's ARGB words.
static_assert(std::endian::native == std::endian::little);
constexpr pixman_format_code_t kFormat = PIXMAN_a8r8g8b8;

struct ImageRelease {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using ImageHandle = std::unique_ptr<pixman_image_t, ImageRelease>;

ImageHandle wrap(std::uint8_t* pixels, int width, int height) {
  return ImageHandle(pixman_image_create_bits(kFormat, width, height,
                                              reinterpret_cast<std::uint32_t*>(pixels), width * 4));
}

bool isOpaque(const Bitmap& picture) {
  for (std::size_t i = 3; i < picture.pixels.size(); i += 4) {
    if (picture.pixels[i] != 255) return false;
  }
  return true;
}

// The rasteriser reads premultiplied pixels: an opaque picture already is one, any other is
// converted into `storage`.
const std::uint8_t* premultipliedPixels(const Bitmap& picture, std::vector<std::uint8_t>& storage) {
  if (isOpaque(picture)) return picture.pixels.data();
  storage.resize(picture.pixels.size());
  for (std::size_t i = 0; i < storage.size(); i += 4) {
    const unsigned alpha = picture.pixels[i + 3];
    for (int c = 0; c < 3; ++c) {
      storage[i + c] = static_cast<std::uint8_t>((picture.pixels[i + c] * alpha + 127) / 255);
    }
    storage[i + 3] = static_cast<std::uint8_t>(alpha);
  }
  return storage.data();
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

pixman_f_transform orientationTransform(ImageOrientation orientation, double width, double height) {
  const Turn& turn = kTurns[static_cast<int>(orientation) - 1];
  pixman_f_transform t;
  pixman_f_transform_init_identity(&t);
  t.m[0][0] = turn.a, t.m[0][1] = turn.b, t.m[0][2] = turn.c * width;
  t.m[1][0] = turn.d, t.m[1][1] = turn.e, t.m[1][2] = turn.f * height;
  return t;
}

// Canvas coordinates to stored picture coordinates.
bool canvasToPicture(const Bitmap& picture, ImageOrientation orientation,
                     const Resampling& resampling, pixman_transform& out) {
  pixman_f_transform toUpright;
  pixman_f_transform_init_identity(&toUpright);
  toUpright.m[0][0] = resampling.stepX;
  toUpright.m[0][2] = resampling.offsetX;
  toUpright.m[1][1] = resampling.stepY;
  toUpright.m[1][2] = resampling.offsetY;
  const auto toStored = orientationTransform(orientation, picture.width, picture.height);
  pixman_f_transform whole;
  pixman_f_transform_multiply(&whole, &toStored, &toUpright);
  return pixman_transform_from_pixman_f_transform(&out, &whole) != 0;
}

// A mask of one grey level that lets `coverage` of the picture through; none for a whole pixel.
ImageHandle coverageMask(double coverage) {
  if (coverage >= 1) return nullptr;
  const pixman_color_t grey{0, 0, 0, static_cast<std::uint16_t>(coverage * 0xFFFF + 0.5)};
  return ImageHandle(pixman_image_create_solid_fill(&grey));
}

}  // namespace pixel_resampler_detail

namespace resampler = pixel_resampler_detail;

bool resampleOver(std::vector<std::uint8_t>& canvas, int width, int height, const Bitmap& picture,
                  ImageOrientation orientation, const Resampling& resampling) {
  pixman_transform transform;
  if (!resampler::canvasToPicture(picture, orientation, resampling, transform)) return false;
  std::vector<std::uint8_t> premultiplied;
  // The rasteriser only reads the source, though its handle is not const.
  auto* pixels = const_cast<std::uint8_t*>(resampler::premultipliedPixels(picture, premultiplied));
  const auto source = resampler::wrap(pixels, picture.width, picture.height);
  const auto target = resampler::wrap(canvas.data(), width, height);
  if (!source || !target || !pixman_image_set_transform(source.get(), &transform) ||
      !pixman_image_set_filter(source.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0)) {
    return false;
  }
  pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_PAD);
  for (const auto& row : resampling.rows) {
    for (const auto& column : resampling.columns) {
      const auto mask = resampler::coverageMask(row.coverage * column.coverage);
      // The source offset equals the canvas one: the transform works in canvas coordinates.
      pixman_image_composite32(PIXMAN_OP_OVER, source.get(), mask.get(), target.get(), column.first,
                               row.first, 0, 0, column.first, row.first, column.count, row.count);
    }
  }
  return true;
}

}  // namespace halvoran::platform
