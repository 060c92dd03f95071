/*
 * Composes pictures through cropping, solid fills, overlays and round clips. When the inputs are
 * drawable, an operation draws real pixels through rendered into a new bitmap. Otherwise it
 * records an ImageStep that composedWith appends; an already composed receiver contributes its own
 * steps rather than being nested. hasPixels and drawPixels decide what counts as drawable: valid
 * bitmaps, and composed pictures made only of fills. Steps and composed images take the main
 * screen's scale at the time of the call.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/graphics/PixelContext.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/values/Image.h"

namespace halvoran::ui {
namespace {

Rect boundsOf(Size size) {
  return {0, 0, size.width, size.height};
}

// The overlap of two rectangles; empty (zero size) when they do not overlap.
Rect intersection(const Rect& a, const Rect& b) {
  const CGFloat x = std::max(a.minX(), b.minX());
  const CGFloat y = std::max(a.minY(), b.minY());
  const CGFloat w = std::min(a.maxX(), b.maxX()) - x;
  const CGFloat h = std::min(a.maxY(), b.maxY()) - y;
  // The not-greater-than tests also treat NaN as empty, and rectangles that only touch give zero
  // width and so an empty result.
  if (!(w > 0) || !(h > 0)) return {};
  return {x, y, w, h};
}

// Every step records the main screen's scale at the moment it is created.
ImageStep step(ImageStep::Kind kind, Rect rect) {
  ImageStep s;
  s.kind = kind;
  s.rect = rect;
  s.scale = Screen::main().scale();
  return s;
}

platform::PixelRect pixelRect(const Rect& r) {
  return {r.minX(), r.minY(), r.width(), r.height()};
}

}  // namespace

// Images are compared by value through their pointers. The same pointer, or two null pointers,
// compare equal without being dereferenced.
bool operator==(const ImageStep& a, const ImageStep& b) {
  const bool sameImage = a.image == b.image || (a.image && b.image && *a.image == *b.image);
  return a.kind == b.kind && sameImage && a.rect == b.rect && a.color == b.color &&
         a.cornerRadius == b.cornerRadius && a.scale == b.scale;
}

// A receiver that is not composed becomes a source step holding a copy of itself over its bounds.
// A composed receiver passes on a copy of its step list. size is the new picture's size, which for
// a crop differs from the receiver's.
Image Image::composedWith(ImageStep next, Size size) const {
  Image image;
  image.kind_ = Kind::composed;
  image.size_ = size;
  image.scale_ = Screen::main().scale();
  if (kind_ == Kind::composed) {
    image.steps_ = steps_;
  } else {
    auto source = step(ImageStep::Kind::source, boundsOf(size_));
    source.image = std::make_shared<const Image>(*this);
    image.steps_.push_back(std::move(source));
  }
  image.steps_.push_back(std::move(next));
  return image;
}

// A composed picture is drawable only when every step is a fill, as solidColor produces. Any
// source, crop, overlay or clip step makes it undrawable, and so does an empty step list.
bool Image::hasPixels() const {
  if (kind_ == Kind::bitmap) return pixels_ && pixels_->isValid();
  if (kind_ != Kind::composed || steps_.empty()) return false;
  return std::all_of(steps_.begin(), steps_.end(),
                     [](const ImageStep& s) { return s.kind == ImageStep::Kind::fill; });
}

// Call only when hasPixels is true. A bitmap draws its pixels into rect with its orientation
// applied. Fills are instead scaled from the picture's size to rect, so a 10×10 picture drawn into
// 20×40 gives sx 2 and sy 4.
void Image::drawPixels(platform::PixelContext& context, Rect rect) const {
  if (kind_ == Kind::bitmap) {
    context.draw(*pixels_, pixelRect(rect), orientation_);
    return;
  }
  // A picture of fills only: each fill stretched as the picture is.
  const CGFloat sx = size_.width > 0 ? rect.width() / size_.width : 0;
  const CGFloat sy = size_.height > 0 ? rect.height() / size_.height : 0;
  for (const auto& s : steps_) {
    // A fill without a colour draws the default ResolvedColor.
    const auto& c = s.color.value_or(ResolvedColor{});
    context.fill({rect.minX() + s.rect.minX() * sx, rect.minY() + s.rect.minY() * sy,
                  s.rect.width() * sx, s.rect.height() * sy},
                 {c.red, c.green, c.blue, c.alpha});
  }
}

// Draws at the main screen's scale and wraps the result as a bitmap. The point size is set back to
// size because the pixel sides may round. Gives nothing when no context can be made.
std::optional<Image> Image::rendered(Size size,
                                     const std::function<void(platform::PixelContext&)>& paint) {
  platform::PixelContext context(size.width, size.height, Screen::main().scale(), false);
  if (!context.isValid()) return std::nullopt;
  paint(context);
  Image image = bitmap(std::make_shared<const platform::Bitmap>(context.takeBitmap()));
  image.size_ = size;
  return image;
}

// Expects valid pixels. Points become pixels at the main screen's scale, with the start floored
// and the end ceiled, and a 1e-9 tolerance keeps exact pixel edges in place. The range is then
// clamped to the bitmap, so at scale 2 the x range 1.25 to 3.5 gives pixels 2 to 7.
Image Image::croppedPixels(Rect rect) const {
  // The rectangle in pixels, grown to whole pixels and kept inside the stored bitmap.
  const CGFloat scale = Screen::main().scale();
  const auto& source = *pixels_;
  const long x0 = std::max(0L, static_cast<long>(std::floor(rect.minX() * scale + 1e-9)));
  const long y0 = std::max(0L, static_cast<long>(std::floor(rect.minY() * scale + 1e-9)));
  const long x1 =
      std::min<long>(source.width, static_cast<long>(std::ceil(rect.maxX() * scale - 1e-9)));
  const long y1 =
      std::min<long>(source.height, static_cast<long>(std::ceil(rect.maxY() * scale - 1e-9)));
  // An empty rectangle, or one lying fully outside the bitmap, returns the receiver unchanged.
  if (!(rect.width() > 0) || !(rect.height() > 0) || x1 <= x0 || y1 <= y0) return *this;
  platform::Bitmap crop;
  crop.width = static_cast<int>(x1 - x0);
  crop.height = static_cast<int>(y1 - y0);
  crop.scale = scale;
  crop.pixels.reserve(static_cast<std::size_t>(crop.width) * crop.height * 4);
  // Copies each row at 4 bytes a pixel, starting at column x0 of row y.
  for (long y = y0; y < y1; ++y) {
    const auto row = source.pixels.begin() + (y * source.width + x0) * 4;
    crop.pixels.insert(crop.pixels.end(), row, row + crop.width * 4L);
  }
  // Keeps the orientation, mode and tint; the new bitmap's scale is the screen scale.
  Image image = bitmap(std::make_shared<const platform::Bitmap>(std::move(crop)), orientation_);
  image.renderingMode_ = renderingMode_;
  image.tint_ = tint_;
  return image;
}

// Only valid bitmaps are cut into pixels. Other kinds record a crop step clipped to their bounds,
// and the result takes the size of the part kept.
Image Image::cropped(Rect rect) const {
  if (kind_ == Kind::bitmap && pixels_ && pixels_->isValid()) return croppedPixels(rect);
  const Rect kept = intersection(rect, boundsOf(size_));
  if (kept.isEmpty()) return *this;
  return composedWith(step(ImageStep::Kind::crop, kept), kept.size);
}

Image Image::solidColor(const Color& color, Size size) {
  auto fill = step(ImageStep::Kind::fill, boundsOf(size));
  // The colour is resolved once, now, so later changes to the traits do not alter the fill.
  fill.color = color.resolve(TraitCollection::current());
  Image image;
  image.kind_ = Kind::composed;
  image.size_ = size;
  image.scale_ = fill.scale;
  image.steps_.push_back(std::move(fill));
  return image;
}

// A 20×20 image centred over 100×50 lands at (40, 15). When both pictures are drawable the result
// is a flat bitmap. Otherwise, or when drawing fails, an overlay step holding a copy of image is
// appended.
Image Image::overlaid(const Image& image, bool centered) const {
  const Size top = image.size();
  const Point at = centered ? Point{(size_.width - top.width) / 2, (size_.height - top.height) / 2}
                            : Point{0, 0};
  if (hasPixels() && image.hasPixels()) {
    const auto drawn = rendered(size_, [&](platform::PixelContext& context) {
      drawPixels(context, boundsOf(size_));
      image.drawPixels(context, {at, top});
    });
    if (drawn) return *drawn;
  }
  auto over = step(ImageStep::Kind::overlay, {at, top});
  over.image = std::make_shared<const Image>(image);
  return composedWith(std::move(over), size_);
}

// The corner radius is half the height, so a square becomes a circle and a wider picture a
// capsule. A failed redraw falls back to a clip step.
Image Image::circleClipped() const {
  if (hasPixels()) {
    const auto drawn = rendered(size_, [&](platform::PixelContext& context) {
      context.clipToRoundedRect(pixelRect(boundsOf(size_)), size_.height / 2);
      drawPixels(context, boundsOf(size_));
    });
    if (drawn) return *drawn;
  }
  auto clip = step(ImageStep::Kind::circleClip, boundsOf(size_));
  clip.cornerRadius = size_.height / 2;
  return composedWith(std::move(clip), size_);
}

}  // namespace halvoran::ui
