/*
 * Turns a glyph's raw hexadecimal text into a single character drawn in the icon font.
 * iconCodePoint parses and checks the number; utf8 encodes it; iconGlyphString puts the encoded
 * character together with the icon font (or the system font as a fallback) and the colour.
 * Unreadable text gives a bare "?".
 */
#include "uikit/theme/IconGlyph.h"

#include <atomic>
#include <cstdint>
#include <string>

#include "logging/Logger.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {
namespace {

// The highest Unicode scalar value; anything larger is rejected.
constexpr std::uint64_t kMaxScalar = 0x10FFFF;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Encodes one code point as UTF-8 in 1 to 4 bytes, e.g. 0xE900 becomes EE A4 80.
std::string utf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return out;
}

// The icon font, or the system font of that size when it was never registered; the first miss of
// the process is logged, since every glyph then shows in the wrong face.
ui::Font iconFont(ui::CGFloat size) {
  if (auto font = ui::Font::named(Styles::kIconFontName, size)) return *font;
  // exchange returns the previous value, so only the first caller in the process logs, even when
  // several threads miss at once.
  static std::atomic<bool> warned{false};
  if (!warned.exchange(true)) {
    logging::Logger::log(
        [] { return "The font " + std::string(Styles::kIconFontName) + " is not registered"; },
        logging::LogType::error, logging::LogCategory::none, "iconString(_:size:)");
  }
  return ui::Font::systemFont(size);
}

}  // namespace

std::optional<char32_t> iconCodePoint(std::string_view rawValue) {
  bool negative = false;
  if (!rawValue.empty() && (rawValue.front() == '+' || rawValue.front() == '-')) {
    negative = rawValue.front() == '-';
    rawValue.remove_prefix(1);
  }
  if (rawValue.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : rawValue) {
    const int digit = hexValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    // Checking after every digit rejects a value as soon as it passes the limit, before it can
    // grow further, so "110000" fails on its last digit.
    if (value > kMaxScalar) return std::nullopt;
  }
  // "-0" is accepted and gives 0.
  if (negative && value != 0) return std::nullopt;
  // Surrogate code points are no scalar values and cannot be encoded.
  if (value >= 0xD800 && value <= 0xDFFF) return std::nullopt;
  return static_cast<char32_t>(value);
}

ui::AttributedString iconGlyphString(const ui::Color& color, std::string_view rawValue,
                                     ui::CGFloat size) {
  const auto codePoint = iconCodePoint(rawValue);
  // The fallback "?" carries no icon font or colour.
  if (!codePoint) return ui::AttributedString("?");
  ui::TextAttributes attributes;
  attributes.font = iconFont(size);
  attributes.foregroundColor = color;
  return ui::AttributedString(utf8(*codePoint), attributes);
}

}  // namespace halvoran::uikit
