/*
 * Builds Image values from catalog assets, system symbols, font glyphs and pixels, and derives
 * variants from them. Each with* call copies the receiver and changes one property. A process-wide
 * Catalog guarded by one mutex holds the registered assets and the known symbol names; it is
 * seeded from the built-in list and restored to it by reset. named and systemNamed consult the
 * catalog and give nothing for unknown names, while makeSymbol skips that check. resized either
 * redraws a drawable picture into a new bitmap or only changes the handle's size, and description
 * produces a short text form.
 */
#include "platform/ui/values/Image.h"

#include <array>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <variant>

#include "platform/graphics/ImageDecoding.h"
#include "platform/graphics/PixelContext.h"
#include "platform/ui/app/Screen.h"

namespace halvoran::ui {
namespace {

// Point size a symbol uses when its configuration gives none; withConfiguration multiplies it by
// kSymbolBoxFactor for the square box, so 17 × 1.2 gives 20.4 points a side.
constexpr CGFloat kDefaultSymbolPointSize = 17;
constexpr CGFloat kSymbolBoxFactor = 1.2;

// A function-local static, built on first use and shared by the Catalog seed, reset and
// defaultSymbols.
const std::vector<std::string>& builtInSymbols() {
  static const std::vector<std::string> names = {"arrow.up.forward.square",
                                                 "bell.fill",
                                                 "bolt.fill",
                                                 "bookmark.fill",
                                                 "bubble.left.and.bubble.right",
                                                 "bubble.left.and.bubble.right.fill",
                                                 "calendar",
                                                 "cart.fill",
                                                 "checkmark",
                                                 "checkmark.circle.fill",
                                                 "chevron.left",
                                                 "chevron.right",
                                                 "creditcard.fill",
                                                 "doc.fill",
                                                 "doc.on.doc.fill",
                                                 "eject.fill",
                                                 "envelope",
                                                 "envelope.fill",
                                                 "exclamationmark.triangle.fill",
                                                 "eye.fill",
                                                 "eye.slash.fill",
                                                 "flag.fill",
                                                 "hand.raised.fill",
                                                 "hand.thumbsdown.fill",
                                                 "hand.thumbsup.fill",
                                                 "headphones",
                                                 "heart.fill",
                                                 "info.circle.fill",
                                                 "iphone",
                                                 "lock.fill",
                                                 "magnifyingglass",
                                                 "mappin.and.ellipse",
                                                 "moon.fill",
                                                 "paperplane",
                                                 "pencil",
                                                 "person.bubble",
                                                 "person.crop.circle",
                                                 "phone",
                                                 "phone.fill",
                                                 "pill",
                                                 "questionmark.circle.fill",
                                                 "questionmark.diamond.fill",
                                                 "rotate.right.fill",
                                                 "shuffle",
                                                 "square.and.arrow.up",
                                                 "star.fill",
                                                 "staroflife",
                                                 "stethoscope",
                                                 "teletype.answer",
                                                 "video.slash.fill",
                                                 "xmark",
                                                 "xmark.circle.fill"};
  return names;
}

// Shared state behind ImageCatalog; every access locks mutex. Both containers use std::less<> so
// lookups by string_view need no temporary std::string.
struct Catalog {
  std::mutex mutex;
  std::map<std::string, ImageCatalog::Asset, std::less<>> assets;
  std::set<std::string, std::less<>> symbols{builtInSymbols().begin(), builtInSymbols().end()};
};

Catalog& catalog() {
  // A function-local static is constructed once, on the first call, even when threads race, so the
  // symbol set is seeded before any lookup.
  static Catalog c;
  return c;
}

// Joins the step kinds with '+', so a fill followed by an overlay gives "fill+overlay" and no
// steps give an empty string. kNames is indexed by the enum value, so its order must match
// ImageStep::Kind; circleClip prints as "clip", and at() throws past five entries.
std::string describeSteps(const std::vector<ImageStep>& steps) {
  static constexpr std::array<std::string_view, 5> kNames = {"source", "crop", "fill", "overlay",
                                                             "clip"};
  std::string out;
  for (const auto& s : steps) {
    if (!out.empty()) out += "+";
    out += kNames.at(static_cast<std::size_t>(s.kind));
  }
  return out;
}

}  // namespace

// Every mode other than the two explicit ones, automatic included, falls through to "automatic".
std::string_view name(RenderingMode mode) {
  switch (mode) {
    case RenderingMode::alwaysOriginal:
      return "original";
    case RenderingMode::alwaysTemplate:
      return "template";
    case RenderingMode::automatic:
      break;
  }
  return "automatic";
}

// Copies the name, size and scale from the catalog entry; rendering mode, tint and orientation
// keep their defaults. The catalog lock is held only during the lookup.
std::optional<Image> Image::named(std::string_view name) {
  const auto found = ImageCatalog::asset(name);
  if (!found) return std::nullopt;
  Image image;
  image.kind_ = Kind::asset;
  image.name_ = found->name;
  image.size_ = found->size;
  image.scale_ = found->scale;
  return image;
}

// The symbol set is checked under the catalog lock, and the image is built after the lock is
// released.
std::optional<Image> Image::systemNamed(std::string_view name,
                                        const SymbolConfiguration& configuration) {
  if (!ImageCatalog::hasSymbol(name)) return std::nullopt;
  return makeSymbol(std::string(name), configuration);
}

// Takes the main screen's scale and then goes through withConfiguration, so the square size comes
// from the point size in one place. Any name is accepted here, because the catalog is not
// consulted.
Image Image::makeSymbol(std::string name, const SymbolConfiguration& configuration) {
  Image image;
  image.kind_ = Kind::symbol;
  image.name_ = std::move(name);
  image.scale_ = Screen::main().scale();
  return image.withConfiguration(configuration);
}

// The size is the glyph's box as given, so a zero box gives a zero-size image.
Image Image::glyph(Glyph glyph) {
  Image image;
  image.kind_ = Kind::glyph;
  image.size_ = glyph.box;
  image.scale_ = Screen::main().scale();
  image.glyph_ = std::move(glyph);
  return image;
}

// A null pointer gives a bitmap-kind image with zero size and scale 1. A non-positive bitmap scale
// counts as 1. For example, 640×480 pixels at scale 2 give 320×240 points, or 240×320 when the
// orientation swaps the sides.
Image Image::bitmap(std::shared_ptr<const platform::Bitmap> pixels,
                    platform::ImageOrientation orientation) {
  Image image;
  image.kind_ = Kind::bitmap;
  image.orientation_ = orientation;
  if (pixels) {
    image.scale_ = pixels->scale > 0 ? pixels->scale : 1;
    image.size_ = {pixels->width / image.scale_, pixels->height / image.scale_};
    if (platform::swapsSides(orientation)) image.size_ = {image.size_.height, image.size_.width};
  }
  image.pixels_ = std::move(pixels);
  return image;
}

// Any decode result that is not a Bitmap gives nothing. The orientation is read from the same
// bytes and stored, not applied, so the pixels stay as encoded.
std::optional<Image> Image::fromEncoded(std::span<const std::uint8_t> bytes) {
  auto decoded = platform::decodeImage(bytes);
  auto* pixels = std::get_if<platform::Bitmap>(&decoded);
  if (!pixels) return std::nullopt;
  return bitmap(std::make_shared<const platform::Bitmap>(std::move(*pixels)),
                platform::exifOrientation(bytes));
}

// Built-in images of the system: they exist whatever the symbol list holds.
Image Image::checkmark() {
  // The catalog is not consulted, so removing "checkmark" from the symbol set does not affect this
  // image.
  return makeSymbol("checkmark", {});
}
Image Image::remove() {
  return makeSymbol("remove", {});
}

// Returns a changed copy and leaves the receiver as it was; the copied shared_ptr keeps the pixels
// shared.
Image Image::withRenderingMode(RenderingMode mode) const {
  Image image = *this;
  image.renderingMode_ = mode;
  return image;
}

// The tint always replaces any earlier one; the rendering mode changes only when one is passed.
Image Image::withTintColor(const Color& color, std::optional<RenderingMode> mode) const {
  Image image = *this;
  image.tint_ = color;
  if (mode) image.renderingMode_ = *mode;
  return image;
}

// The configuration is stored for every kind, but only a symbol's size follows it: side =
// (pointSize or 17) × 1.2, so a pointSize of 20 gives a 24×24 box.
Image Image::withConfiguration(const SymbolConfiguration& configuration) const {
  Image image = *this;
  image.configuration_ = configuration;
  if (kind_ == Kind::symbol) {
    const CGFloat side =
        configuration.pointSize.value_or(kDefaultSymbolPointSize) * kSymbolBoxFactor;
    image.size_ = {side, side};
  }
  return image;
}

// The width is capped first and then the height, each time scaling the other side to keep the
// aspect ratio. For example, 200×400 with limits 100×100 becomes 100×200 and then 50×100. The
// not-greater-than-zero tests also reject NaN.
std::optional<Image> Image::resized(CGFloat maxWidth, CGFloat maxHeight, CGFloat inset) const {
  Size size = size_;
  if (size.width > maxWidth) size = {maxWidth, size.height * maxWidth / size.width};
  if (size.height > maxHeight) size = {size.width * maxHeight / size.height, maxHeight};
  if (!(size.width > 0) || !(size.height > 0)) return std::nullopt;
  // hasPixels is true for a bitmap only when its pixels are valid, so drawPixels can dereference
  // them.
  if (kind_ == Kind::bitmap && hasPixels()) {
    // Redrawn upright at our scale; the pixel sides round up, the size in points stays as drawn.
    platform::PixelContext context(size.width, size.height, scale_, false);
    // A context that cannot be created gives nothing rather than an image of the wrong size.
    if (!context.isValid()) return std::nullopt;
    drawPixels(context, {inset, inset, size.width - 2 * inset, size.height - 2 * inset});
    // bitmap() derives the size from pixel counts that may have been rounded up, so the drawn
    // point size is put back afterwards.
    Image image = bitmap(std::make_shared<const platform::Bitmap>(context.takeBitmap()));
    image.size_ = size;
    return image;
  }
  // A handle without pixels: the inset only moves pixels inside the box, and it has none.
  Image image = *this;
  // Only the size changes. The rendering mode and tint are cleared to match a freshly drawn
  // picture.
  image.size_ = size;
  image.renderingMode_ = RenderingMode::automatic;
  image.tint_.reset();
  return image;
}

// The kind gives the main text. The weight, a non-automatic mode and the tint are appended after
// spaces, as in "symbol:bell.fill template".
std::string Image::description() const {
  std::string out;
  switch (kind_) {
    case Kind::empty:
      out = "empty";
      break;
    case Kind::asset:
      out = "asset:" + name_;
      break;
    case Kind::symbol:
      out = "symbol:" + name_;
      break;
    case Kind::glyph: {
      std::array<char, 16> cp{};
      // Prints at least four uppercase hex digits. The 16 bytes hold "U+" plus the eight digits of
      // any 32-bit value. This relies on glyph_ being set for the glyph kind, which glyph()
      // ensures.
      std::snprintf(cp.data(), cp.size(), "U+%04X", static_cast<unsigned>(glyph_->codePoint));
      out = std::string("glyph:") + cp.data();
      break;
    }
    case Kind::bitmap:
      out = "bitmap:" +
            (pixels_ ? std::to_string(pixels_->width) + "x" + std::to_string(pixels_->height)
                     : std::string("none"));
      break;
    case Kind::composed:
      out = "composed:" + describeSteps(steps_);
      break;
  }
  // Qualified as ui::name so that the free function is found instead of the member Image::name().
  if (configuration_.weight) out += " " + std::string(ui::name(*configuration_.weight));
  if (renderingMode_ != RenderingMode::automatic)
    out += " " + std::string(ui::name(renderingMode_));
  if (tint_) out += " tint " + tint_->hexString();
  return out;
}

// insert_or_assign replaces a name that is already registered, and within one call the last
// duplicate wins.
void ImageCatalog::registerAssets(const std::vector<Asset>& assets) {
  auto& c = catalog();
  const std::lock_guard lock(c.mutex);
  for (const auto& a : assets) c.assets.insert_or_assign(a.name, a);
}

// Removing a name that is not there does nothing.
void ImageCatalog::removeAsset(std::string_view name) {
  auto& c = catalog();
  const std::lock_guard lock(c.mutex);
  if (const auto it = c.assets.find(name); it != c.assets.end()) c.assets.erase(it);
}

// Returns a copy, which stays valid after the lock is released.
std::optional<ImageCatalog::Asset> ImageCatalog::asset(std::string_view name) {
  auto& c = catalog();
  const std::lock_guard lock(c.mutex);
  const auto it = c.assets.find(name);
  if (it == c.assets.end()) return std::nullopt;
  return it->second;
}

// The set ignores duplicates and names that are already present.
void ImageCatalog::registerSymbols(const std::vector<std::string>& names) {
  auto& c = catalog();
  const std::lock_guard lock(c.mutex);
  c.symbols.insert(names.begin(), names.end());
}

void ImageCatalog::removeSymbol(std::string_view name) {
  auto& c = catalog();
  const std::lock_guard lock(c.mutex);
  if (const auto it = c.symbols.find(name); it != c.symbols.end()) c.symbols.erase(it);
}

bool ImageCatalog::hasSymbol(std::string_view name) {
  auto& c = catalog();
  const std::lock_guard lock(c.mutex);
  return c.symbols.find(name) != c.symbols.end();
}

// Always the built-in list, not the current set, so registrations and removals do not show here.
std::vector<std::string> ImageCatalog::defaultSymbols() {
  return builtInSymbols();
}

// Drops every asset and registered symbol and brings back any removed built-in symbol.
void ImageCatalog::reset() {
  auto& c = catalog();
  const std::lock_guard lock(c.mutex);
  c.assets.clear();
  c.symbols = {builtInSymbols().begin(), builtInSymbols().end()};
}

}  // namespace halvoran::ui
