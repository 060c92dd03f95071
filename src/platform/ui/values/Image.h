#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageOrientation.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/values/Geometry.h"

namespace halvoran::ui {

enum class RenderingMode { automatic, alwaysOriginal, alwaysTemplate };
std::string_view name(RenderingMode mode);

struct SymbolConfiguration {
  std::optional<FontWeight> weight = std::nullopt;
  std::optional<CGFloat> pointSize = std::nullopt;
  friend bool operator==(const SymbolConfiguration&, const SymbolConfiguration&) = default;
};

// A pictogram of a font: one code point drawn at a size and colour from the top-left corner of a
// box (not centred).
struct Glyph {
  char32_t codePoint = 0;
  std::string fontName;
  CGFloat fontSize = 0;
  Color color;
  Size box;
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

class Image;

// One step of a composed picture, in drawing order. Rectangles are in points; `scale` is the
// screen scale the step was drawn at.
struct ImageStep {
  enum class Kind { source, crop, fill, overlay, circleClip };

  Kind kind = Kind::source;
  // source: the picture the steps start from; overlay: the picture drawn over. Null otherwise.
  std::shared_ptr<const Image> image;
  // source: the picture's bounds; crop: the part kept; fill: the filled rectangle; overlay: where
  // the picture goes (its origin is the offset); circleClip: the clipped bounds.
  Rect rect;
  // fill: the colour as it was resolved when drawn.
  std::optional<ResolvedColor> color;
  // circleClip: half the height.
  CGFloat cornerRadius = 0;
  CGFloat scale = 1;

  // Pictures compare by value.
  friend bool operator==(const ImageStep& a, const ImageStep& b);
};

// A handle on a picture: a bundle asset, a system symbol, a font glyph, decoded pixels, a picture
// composed of drawing steps, or the empty image. It carries its size in points, scale, rendering
// mode and tint; only a bitmap image holds pixels (shared, never copied).
class Image {
 public:
  enum class Kind { empty, asset, symbol, glyph, bitmap, composed };

  // The empty image.
  Image() = default;

  // An asset of the resource bundle; nothing when the catalog has no such name.
  static std::optional<Image> named(std::string_view name);
  // A system symbol; nothing for a name the system does not have.
  static std::optional<Image> systemNamed(std::string_view name,
                                          const SymbolConfiguration& configuration = {});
  static Image glyph(Glyph glyph);
  // Decoded pixels as stored; its size is the bitmap's pixel size divided by its scale, with width
  // and height swapped when the orientation turns the picture a quarter.
  static Image bitmap(std::shared_ptr<const platform::Bitmap> pixels,
                      platform::ImageOrientation orientation = platform::ImageOrientation::up);
  // A PNG or JPEG file, its pixels as stored and the orientation its Exif block gives. Nothing
  // for anything that does not decode.
  static std::optional<Image> fromEncoded(std::span<const std::uint8_t> bytes);
  static Image checkmark();
  static Image remove();

  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  Size size() const { return size_; }
  CGFloat scale() const { return scale_; }
  // How the pixels must be turned to stand upright; drawing the picture applies it.
  platform::ImageOrientation imageOrientation() const { return orientation_; }
  RenderingMode renderingMode() const { return renderingMode_; }
  const std::optional<Color>& tintColor() const { return tint_; }
  const SymbolConfiguration& symbolConfiguration() const { return configuration_; }
  const std::optional<Glyph>& glyphInfo() const { return glyph_; }
  // The pixels of a bitmap image; null for every other kind.
  const std::shared_ptr<const platform::Bitmap>& pixels() const { return pixels_; }

  Image withRenderingMode(RenderingMode mode) const;
  // Keeps the rendering mode unless one is given.
  Image withTintColor(const Color& color, std::optional<RenderingMode> mode = std::nullopt) const;
  Image withConfiguration(const SymbolConfiguration& configuration) const;
  // The picture redrawn to fit `maxWidth` (then `maxHeight`) keeping its aspect ratio, never
  // enlarged, into its box shrunk by `inset` on every side, at its own scale. Like any freshly
  // drawn picture it has the automatic rendering mode and no tint. Nothing when the result would
  // be empty.
  std::optional<Image> resized(CGFloat maxWidth, CGFloat maxHeight, CGFloat inset) const;

  // ---- composing, each at the main screen's scale. The result is a `composed` picture whose
  // steps() say what was drawn, in order: a picture that is not composed yet enters as a `source`
  // step, a composed one brings its steps along.
  // The part of the picture inside `rect` (points). The receiver itself when nothing of it lies
  // inside.
  Image cropped(Rect rect) const;
  // A `size` rectangle filled with `color`, resolved against the current traits.
  static Image solidColor(const Color& color, Size size);
  // `image` drawn at its own size over the receiver: at ((W - w) / 2, (H - h) / 2) when
  // `centered`, else at the origin.
  Image overlaid(const Image& image, bool centered) const;
  // The picture clipped to a rounded rectangle whose corner radius is half its height.
  Image circleClipped() const;
  // The drawing steps of a composed picture; empty for every other kind.
  const std::vector<ImageStep>& steps() const { return steps_; }

  // "asset:name", "symbol:name", "glyph:U+E001", "bitmap:640x480", "composed:fill+overlay+clip"
  // or "empty", with the mode and tint when set.
  std::string description() const;

  friend bool operator==(const Image&, const Image&) = default;

 private:
  static Image makeSymbol(std::string name, const SymbolConfiguration& configuration);
  // A composed picture of `size` at the main screen's scale: the receiver's steps (or the receiver
  // as a source) followed by `step`.
  Image composedWith(ImageStep step, Size size) const;

  Kind kind_ = Kind::empty;
  std::string name_;
  Size size_;
  CGFloat scale_ = 1;
  platform::ImageOrientation orientation_ = platform::ImageOrientation::up;
  RenderingMode renderingMode_ = RenderingMode::automatic;
  std::optional<Color> tint_;
  SymbolConfiguration configuration_;
  std::optional<Glyph> glyph_;
  std::shared_ptr<const platform::Bitmap> pixels_;
  std::vector<ImageStep> steps_;
};

// The names that exist: the assets of the resource bundle and the system's symbols. The symbol
// list starts with every symbol the library uses; tests remove one to exercise a fallback.
class ImageCatalog {
 public:
  struct Asset {
    std::string name;
    Size size;
    CGFloat scale = 1;
  };

  static void registerAssets(const std::vector<Asset>& assets);
  static void removeAsset(std::string_view name);
  static std::optional<Asset> asset(std::string_view name);

  static void registerSymbols(const std::vector<std::string>& names);
  static void removeSymbol(std::string_view name);
  static bool hasSymbol(std::string_view name);
  static std::vector<std::string> defaultSymbols();

  // Back to no assets and the default symbols.
  static void reset();
};

}  // namespace halvoran::ui
