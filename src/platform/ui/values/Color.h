#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "TraitCollection.h"

namespace halvoran::ui {

// A colour as it is painted: extended sRGB components (a brightness step may leave them above 1).
struct ResolvedColor {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 0;

  // "#RRGGBB", components clamped to 0…1; alpha is not part of the text.
  std::string hexString() const;
  friend bool operator==(const ResolvedColor&, const ResolvedColor&) = default;
};

struct Hsba {
  double hue = 0;
  double saturation = 0;
  double brightness = 0;
  double alpha = 0;
};

// A colour value: fixed components, or a provider that picks a colour from a trait collection
// each time it is resolved. Copies share the provider, and two provider colours are equal only
// when they share it (as two colour objects are equal only when they are the same object).
class Color {
 public:
  using Provider = std::function<Color(const TraitCollection&)>;

  // Clear.
  Color() = default;
  Color(double red, double green, double blue, double alpha = 1.0);
  explicit Color(const ResolvedColor& components);

  static Color white(double white, double alpha);
  static Color hsba(double hue, double saturation, double brightness, double alpha);
  static Color dynamic(Provider provider);
  // Six hexadecimal digits, with or without a leading "#", in either case; nothing otherwise.
  static std::optional<Color> fromHex(std::string_view text);

  static Color white();
  static Color black();
  static Color clear();
  static Color lightGray();
  static Color gray();
  static Color darkText();
  static Color systemGray();
  static Color systemGreen();
  static Color systemRed();
  static Color label();
  static Color systemBackground();

  bool isDynamic() const;
  // The fixed colour shown under `traits` (a fixed colour resolves to itself).
  Color resolvedColor(const TraitCollection& traits) const;
  ResolvedColor resolve(const TraitCollection& traits) const;
  // A snapshot resolved against the current traits, as layer colours keep it.
  ResolvedColor cgColor() const;
  // A provider colour keeps following the traits and applies the alpha after resolving.
  Color withAlphaComponent(double alpha) const;
  // Hue, saturation, brightness and alpha of the colour resolved now; nothing when the components
  // cannot be read (not finite).
  std::optional<Hsba> getHue() const;
  // "#RRGGBB" of the colour resolved now.
  std::string hexString() const;

  // Equal colours hash alike.
  std::size_t hash() const;

  friend bool operator==(const Color& a, const Color& b);

 private:
  using SharedProvider = std::shared_ptr<const Provider>;
  std::variant<ResolvedColor, SharedProvider> value_;
};

}  // namespace halvoran::ui
