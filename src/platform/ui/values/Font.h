#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/values/Geometry.h"

namespace halvoran::ui {

enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };
std::string_view name(FontWeight weight);

enum class TextStyle { body };

// A font value. Metrics are deterministic stand-ins (no glyph tables here): the line height is
// 1.2 em, and a character advances 0.5 em (0.55 em at semibold and above, 1 em for wide
// characters such as CJK and emoji). Layout computed from them is stable across machines.
class Font {
 public:
  static constexpr std::string_view systemFamily = "System";
  static constexpr std::string_view monospacedFamily = "System Monospaced";

  static Font systemFont(CGFloat size, FontWeight weight = FontWeight::regular);
  static Font boldSystemFont(CGFloat size);
  // Bold italic text (in imported HTML) takes a heavier weight.
  static Font italicSystemFont(CGFloat size, FontWeight weight = FontWeight::regular);
  // The system's fixed-width face, for code.
  static Font monospacedSystemFont(CGFloat size, FontWeight weight = FontWeight::regular);
  // A named font; nothing until a font of that name has been registered.
  static std::optional<Font> named(std::string_view fontName, CGFloat size);
  // The font of a text style at the text size in force at the moment of the call (the current
  // traits, else the application's setting). Nothing is cached, so a font taken earlier keeps
  // its size.
  static Font preferredFont(TextStyle style);

  // Makes a font file's font known by name (at most once per name).
  static void registerFont(std::string fontName);
  static bool isRegistered(std::string_view fontName);
  static void unregisterFont(std::string_view fontName);

  const std::string& fontName() const { return fontName_; }
  const std::string& familyName() const { return familyName_; }
  CGFloat pointSize() const { return pointSize_; }
  FontWeight weight() const { return weight_; }
  bool isItalic() const { return italic_; }
  bool isBold() const { return weight_ >= FontWeight::semibold; }

  Font withSize(CGFloat size) const;

  CGFloat ascender() const { return pointSize_ * 0.95; }
  CGFloat descender() const { return pointSize_ * -0.25; }
  CGFloat lineHeight() const { return ascender() - descender(); }
  // Horizontal advance of UTF-8 `text` on one line, kerning excluded.
  CGFloat advance(std::string_view text) const;

  // "bold 14.4", "italic 12", "regular 17", "monospaced regular 13", or the font name and size for
  // a named font.
  std::string description() const;

  friend bool operator==(const Font&, const Font&) = default;

 private:
  Font(std::string fontName, std::string familyName, CGFloat size, FontWeight weight, bool italic);
  std::string fontName_;
  std::string familyName_;
  CGFloat pointSize_ = 0;
  FontWeight weight_ = FontWeight::regular;
  bool italic_ = false;
};

}  // namespace halvoran::ui
