/*
 * Builds colour values that hold either fixed components or a shared provider in one variant, and
 * resolves them against trait collections. Named colours come from rgb255 or white for fixed
 * values, and from lightDark for a provider that picks one of two fixed colours by interface
 * style. Every reading that needs numbers (hexString, getHue, cgColor) goes through resolve, which
 * runs providers at the moment of the call. Equality and hashing compare fixed colours by
 * component and provider colours by the identity of the shared provider, so copies of one dynamic
 * colour match but two built from equal lambdas do not.
 */
#include "platform/ui/values/Color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace halvoran::ui {
namespace {

// Clamps to 0…1 before scaling, so extended components above 1 print as FF; lround rounds halves
// away from zero, so 0.5 gives 127.5 and then 128.
int byteOf(double component) {
  return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}

// Returns -1 for anything that is not a hexadecimal digit; fromHex rejects the whole text on it.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color rgb255(int r, int g, int b) {
  return {r / 255.0, g / 255.0, b / 255.0, 1.0};
}

Color lightDark(Color light, Color dark) {
  // Any style other than dark, unspecified included, takes the light colour.
  return Color::dynamic([light, dark](const TraitCollection& t) {
    return t.userInterfaceStyle == UserInterfaceStyle::dark ? dark : light;
  });
}

// Maps hue, saturation and brightness to red, green and blue through six sectors of the colour
// wheel. The double fmod wraps any hue into 0…1, negative ones too: hue -0.25 becomes 0.75, sector
// 4.5, case 4 with f 0.5. Hue 1/3 at full saturation and brightness lands in sector 2 with f 0 and
// gives {0, 1, 0}.
std::array<double, 3> hsbToRgb(double h, double s, double v) {
  // With no saturation every channel equals the brightness, whatever the hue.
  if (s <= 0) return {v, v, v};
  const double sector = std::fmod(std::fmod(h, 1.0) + 1.0, 1.0) * 6.0;
  const int i = static_cast<int>(std::floor(sector)) % 6;
  const double f = sector - std::floor(sector);
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p};
    case 1:
      return {q, v, p};
    case 2:
      return {p, v, t};
    case 3:
      return {p, q, v};
    case 4:
      return {t, p, v};
    default:
      return {v, p, q};
  }
}

}  // namespace

std::string ResolvedColor::hexString() const {
  // Eight bytes hold the "#", six digits and the terminating null.
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%02X%02X%02X", byteOf(red), byteOf(green),
                byteOf(blue));
  return text.data();
}

Color::Color(double red, double green, double blue, double alpha)
    : value_(ResolvedColor{red, green, blue, alpha}) {}

Color::Color(const ResolvedColor& components) : value_(components) {}

Color Color::white(double white, double alpha) {
  return {white, white, white, alpha};
}

Color Color::hsba(double hue, double saturation, double brightness, double alpha) {
  const auto [r, g, b] = hsbToRgb(hue, saturation, brightness);
  return {r, g, b, alpha};
}

Color Color::dynamic(Provider provider) {
  Color c;
  // Held through a shared pointer to a const provider so that copies of the colour share one
  // provider and equality can compare the pointer.
  c.value_ = std::make_shared<const Provider>(std::move(provider));
  return c;
}

std::optional<Color> Color::fromHex(std::string_view text) {
  // Only one leading "#" is dropped; text of any other length, empty text included, yields
  // nothing.
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    const int d = hexDigit(c);
    if (d < 0) return std::nullopt;
    // Six digits accumulate into 24 bits: "#FF8000" gives 0xFF8000, split into red 255, green 128,
    // blue 0.
    value = value * 16 + d;
  }
  return rgb255((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

Color Color::white() {
  return white(1, 1);
}
Color Color::black() {
  return white(0, 1);
}
Color Color::clear() {
  return white(0, 0);
}
Color Color::lightGray() {
  return white(2.0 / 3.0, 1);
}
Color Color::gray() {
  return white(0.5, 1);
}
Color Color::darkText() {
  return black();
}
Color Color::systemGray() {
  return rgb255(142, 142, 147);
}
Color Color::systemGreen() {
  return lightDark(rgb255(52, 199, 89), rgb255(48, 209, 88));
}
Color Color::systemRed() {
  return lightDark(rgb255(255, 59, 48), rgb255(255, 69, 58));
}
Color Color::label() {
  return lightDark(black(), white());
}
Color Color::systemBackground() {
  return lightDark(white(), black());
}

bool Color::isDynamic() const {
  return std::holds_alternative<SharedProvider>(value_);
}

Color Color::resolvedColor(const TraitCollection& traits) const {
  return Color(resolve(traits));
}

ResolvedColor Color::resolve(const TraitCollection& traits) const {
  if (const auto* fixed = std::get_if<ResolvedColor>(&value_)) return *fixed;
  // A provider may itself hand out a provider colour.
  return (*std::get<SharedProvider>(value_))(traits).resolve(traits);
}

ResolvedColor Color::cgColor() const {
  return resolve(TraitCollection::current());
}

Color Color::withAlphaComponent(double alpha) const {
  if (const auto* fixed = std::get_if<ResolvedColor>(&value_)) {
    return {fixed->red, fixed->green, fixed->blue, alpha};
  }
  // The copy shares the provider, so the new provider keeps following whatever this colour
  // resolves to; the result is itself a new provider and so never equals the original.
  const Color base = *this;
  return dynamic([base, alpha](const TraitCollection& t) {
    return base.resolvedColor(t).withAlphaComponent(alpha);
  });
}

std::optional<Hsba> Color::getHue() const {
  const ResolvedColor c = cgColor();
  if (!std::isfinite(c.red) || !std::isfinite(c.green) || !std::isfinite(c.blue) ||
      !std::isfinite(c.alpha)) {
    return std::nullopt;
  }
  const double mx = std::max({c.red, c.green, c.blue});
  const double mn = std::min({c.red, c.green, c.blue});
  const double delta = mx - mn;
  // Saturation stays 0 when the maximum is 0, which avoids dividing by zero for black.
  Hsba out{0, mx > 0 ? delta / mx : 0, mx, c.alpha};
  if (delta > 0) {
    double h = 0;
    // When red is largest, fmod can give a negative value, and adding 1 before the final fmod
    // wraps it: red 1, green 0, blue 0.5 gives -0.5, then hue 11/12.
    if (mx == c.red)
      h = std::fmod((c.green - c.blue) / delta, 6.0);
    else if (mx == c.green)
      h = (c.blue - c.red) / delta + 2;
    else
      h = (c.red - c.green) / delta + 4;
    out.hue = std::fmod(h / 6.0 + 1.0, 1.0);
  }
  return out;
}

std::string Color::hexString() const {
  return cgColor().hexString();
}

std::size_t Color::hash() const {
  if (const auto* provider = std::get_if<SharedProvider>(&value_)) {
    // Hashes the provider's address, matching operator==, which compares providers by pointer.
    return std::hash<const void*>{}(provider->get());
  }
  const auto& c = std::get<ResolvedColor>(value_);
  std::size_t seed = 0;
  // Folds each component's hash in with a factor of 31, so equal components give equal hashes.
  for (const double component : {c.red, c.green, c.blue, c.alpha}) {
    seed = seed * 31 + std::hash<double>{}(component);
  }
  return seed;
}

bool operator==(const Color& a, const Color& b) {
  return a.value_ == b.value_;
}

}  // namespace halvoran::ui
