/*
 * Implements the font value's factories, its registry of names and its width metric. Fonts are
 * plain copies; only the set of registered names is shared, process-wide, behind a mutex, and
 * named() consults it on each call. preferredFont reads the content size category at call time,
 * and advance sums a width per code point after UTF-8 decoding.
 */
#include "platform/ui/values/Font.h"

#include <array>
#include <cstdio>
#include <mutex>
#include <set>

#include "platform/ui/app/Screen.h"
#include "platform/ui/values/Traits.h"
#include "platform/ui/values/Utf16.h"

namespace halvoran::ui {
namespace {

// std::less<> makes the set transparent, so lookups with a string_view need no temporary string.
struct Registry {
  std::mutex mutex;
  std::set<std::string, std::less<>> names;
};

Registry& registry() {
  // A function-local static is built on first use, and the language makes that construction
  // thread-safe.
  static Registry r;
  return r;
}

bool isWide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
         (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFF60) || cp >= 0x1F000;
}

// %g drops trailing zeros, so 17 prints as "17" and 14.4 as "14.4".
std::string formatSize(CGFloat size) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%g", size);
  return text.data();
}

}  // namespace

std::string_view name(FontWeight weight) {
  // Indexed by the enumerator's value, so this order must match the FontWeight declaration.
  constexpr std::array<std::string_view, 9> names = {
      "ultraLight", "thin", "light", "regular", "medium", "semibold", "bold", "heavy", "black"};
  return names[static_cast<std::size_t>(weight)];
}

Font::Font(std::string fontName, std::string familyName, CGFloat size, FontWeight weight,
           bool italic)
    : fontName_(std::move(fontName)),
      familyName_(std::move(familyName)),
      pointSize_(size),
      weight_(weight),
      italic_(italic) {}

Font Font::systemFont(CGFloat size, FontWeight weight) {
  return Font(std::string(systemFamily), std::string(systemFamily), size, weight, false);
}

Font Font::boldSystemFont(CGFloat size) {
  return systemFont(size, FontWeight::bold);
}

Font Font::italicSystemFont(CGFloat size, FontWeight weight) {
  return Font(std::string(systemFamily), std::string(systemFamily), size, weight, true);
}

Font Font::monospacedSystemFont(CGFloat size, FontWeight weight) {
  return Font(std::string(monospacedFamily), std::string(monospacedFamily), size, weight, false);
}

std::optional<Font> Font::named(std::string_view fontName, CGFloat size) {
  if (!isRegistered(fontName)) return std::nullopt;
  // A named font uses its name as its family too, which sends description() to the name-and-size
  // branch.
  return Font(std::string(fontName), std::string(fontName), size, FontWeight::regular, false);
}

// The style parameter is unused; body is the only one.
Font Font::preferredFont(TextStyle) {
  auto category = TraitCollection::current().preferredContentSizeCategory;
  // Traits made current without a text size leave the application's setting in force.
  if (category == ContentSizeCategory::unspecified) {
    category = Screen::main().traitCollection().preferredContentSizeCategory;
  }
  return systemFont(BodySizeTable::pointSize(category));
}

void Font::registerFont(std::string fontName) {
  auto& r = registry();
  const std::lock_guard lock(r.mutex);
  r.names.insert(std::move(fontName));
}

bool Font::isRegistered(std::string_view fontName) {
  auto& r = registry();
  const std::lock_guard lock(r.mutex);
  return r.names.find(fontName) != r.names.end();
}

void Font::unregisterFont(std::string_view fontName) {
  auto& r = registry();
  const std::lock_guard lock(r.mutex);
  // Erases through the iterator from the transparent lookup, so no std::string is built; an
  // unknown name is ignored.
  if (const auto it = r.names.find(fontName); it != r.names.end()) r.names.erase(it);
}

Font Font::withSize(CGFloat size) const {
  Font f = *this;
  f.pointSize_ = size;
  return f;
}

CGFloat Font::advance(std::string_view text) const {
  // Semibold and heavier widen narrow characters by a tenth.
  const CGFloat narrow = pointSize_ * (isBold() ? 0.55 : 0.5);
  CGFloat total = 0;
  // The loop has no step of its own and relies on decodeUtf8 moving pos past each character. At 10
  // points, regular, "a中" gives 5 + 10 = 15.
  for (std::size_t pos = 0; pos < text.size();) {
    total += isWide(decodeUtf8(text, pos)) ? pointSize_ : narrow;
  }
  return total;
}

std::string Font::description() const {
  // Checked before the system family, since monospaced fonts carry their own family name.
  if (familyName_ == monospacedFamily) {
    return "monospaced " + std::string(name(weight_)) + " " + formatSize(pointSize_);
  }
  if (familyName_ != systemFamily) return fontName_ + " " + formatSize(pointSize_);
  // In the system family italic replaces the weight word, so an italic bold font reads "italic
  // 12".
  const std::string style = italic_ ? "italic" : std::string(name(weight_));
  return style + " " + formatSize(pointSize_);
}

}  // namespace halvoran::ui
