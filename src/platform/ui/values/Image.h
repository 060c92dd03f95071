#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Bitmap.h"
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

// A handle on a picture: a bundle asset, a system symbol, a font glyph, decoded pixels, or the
// empty image. It carries its size in points, scale, rendering mode and tint; only a bitmap image
// holds pixels (shared, never copied).
class Image {
 public:
  enum class Kind { empty, asset, symbol, glyph, bitmap };

  // The empty image.
  Image() = default;

  // An asset of the resource bundle; nothing when the catalog has no such name.
  static std::optional<Image> named(std::string_view name);
  // A system symbol; nothing for a name the system does not have.
  static std::optional<Image> systemNamed(std::string_view name,
                                          const SymbolConfiguration& configuration = {});
  static Image glyph(Glyph glyph);
  // Decoded pixels; its size is the bitmap's pixel size divided by its scale.
  static Image bitmap(std::shared_ptr<const platform::Bitmap> pixels);
  static Image checkmark();
  static Image remove();

  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  Size size() const { return size_; }
  CGFloat scale() const { return scale_; }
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

  // "asset:name", "symbol:name", "glyph:U+E001", "bitmap:640x480" or "empty", with the mode and
  // tint when set.
  std::string description() const;

  friend bool operator==(const Image&, const Image&) = default;

 private:
  static Image makeSymbol(std::string name, const SymbolConfiguration& configuration);

  Kind kind_ = Kind::empty;
  std::string name_;
  Size size_;
  CGFloat scale_ = 1;
  RenderingMode renderingMode_ = RenderingMode::automatic;
  std::optional<Color> tint_;
  SymbolConfiguration configuration_;
  std::optional<Glyph> glyph_;
  std::shared_ptr<const platform::Bitmap> pixels_;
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
