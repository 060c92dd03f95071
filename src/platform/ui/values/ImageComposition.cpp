#include <algorithm>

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
  if (!(w > 0) || !(h > 0)) return {};
  return {x, y, w, h};
}

ImageStep step(ImageStep::Kind kind, Rect rect) {
  ImageStep s;
  s.kind = kind;
  s.rect = rect;
  s.scale = Screen::main().scale();
  return s;
}

}  // namespace

bool operator==(const ImageStep& a, const ImageStep& b) {
  const bool sameImage = a.image == b.image || (a.image && b.image && *a.image == *b.image);
  return a.kind == b.kind && sameImage && a.rect == b.rect && a.color == b.color &&
         a.cornerRadius == b.cornerRadius && a.scale == b.scale;
}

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

Image Image::cropped(Rect rect) const {
  const Rect kept = intersection(rect, boundsOf(size_));
  if (kept.isEmpty()) return *this;
  return composedWith(step(ImageStep::Kind::crop, kept), kept.size);
}

Image Image::solidColor(const Color& color, Size size) {
  auto fill = step(ImageStep::Kind::fill, boundsOf(size));
  fill.color = color.resolve(TraitCollection::current());
  Image image;
  image.kind_ = Kind::composed;
  image.size_ = size;
  image.scale_ = fill.scale;
  image.steps_.push_back(std::move(fill));
  return image;
}

Image Image::overlaid(const Image& image, bool centered) const {
  const Size top = image.size();
  const Point at = centered ? Point{(size_.width - top.width) / 2, (size_.height - top.height) / 2}
                            : Point{0, 0};
  auto over = step(ImageStep::Kind::overlay, {at, top});
  over.image = std::make_shared<const Image>(image);
  return composedWith(std::move(over), size_);
}

Image Image::circleClipped() const {
  auto clip = step(ImageStep::Kind::circleClip, boundsOf(size_));
  clip.cornerRadius = size_.height / 2;
  return composedWith(std::move(clip), size_);
}

}  // namespace halvoran::ui
