/*
 * Turns "#RRGGBB" text into an opaque colour, and scales a colour's brightness. colorFromHexString
 * first strips one "#", checks the remaining length in characters rather than bytes, then reads
 * the hex number and splits it into three bytes. Each byte, divided by 255, becomes one colour
 * component.
 */
#include "uikit/theme/HexColor.h"

#include <cstdint>
#include <string>

#include "logging/Logger.h"

namespace halvoran::uikit {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isSkippedSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Characters, not bytes: a UTF-8 continuation byte does not start one.
std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so "é" (two bytes) counts once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// The hexadecimal number at the start of `text`, as far as it can be read; 0 when none can.
std::uint64_t scanHex(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && isSkippedSpace(text[at])) ++at;
  // "0x" is skipped only when a digit follows; otherwise the leading "0" is read alone and the
  // scan stops at the "x", giving 0.
  if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
      hexDigit(text[at + 2]) >= 0) {
    at += 2;
  }
  std::uint64_t value = 0;
  for (; at < text.size() && hexDigit(text[at]) >= 0; ++at) {
    // With at most six characters, the value stays at or below 0xFFFFFF.
    value = value * 16 + static_cast<std::uint64_t>(hexDigit(text[at]));
  }
  return value;
}

}  // namespace

ui::Color colorFromHexString(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (characterCount(text) != 6) {
    logging::Logger::log(
        [text = std::string(text)] { return "Not a six-digit colour: \"" + text + "\""; },
        logging::LogType::debug, logging::LogCategory::none, "colorFromHexString(_:)");
    return ui::Color::black();
  }
  const std::uint64_t value = scanHex(text);
  const auto component = [value](int shift) {
    // For 0x12A456, the shift of 16 gives 0x12, which is 18, so the red component is 18/255, about
    // 0.07.
    return static_cast<double>((value >> shift) & 0xFF) / 255.0;
  };
  return {component(16), component(8), component(0), 1.0};
}

ui::Color adjustedBrightness(const ui::Color& color, float factor) {
  const auto hsba = color.getHue();
  // A colour whose hue components cannot be read is returned unchanged.
  if (!hsba) return color;
  return ui::Color::hsba(hsba->hue, hsba->saturation,
                         hsba->brightness * static_cast<double>(factor), hsba->alpha);
}

}  // namespace halvoran::uikit
