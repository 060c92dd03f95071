/*
 * Maps each icon case to its code-point text in both directions through one table, and turns an
 * icon into drawable forms. iconString hands the code point to iconGlyphString, and iconImage
 * reads the font and colour back out of that string's first character to build a glyph image.
 * iconImage therefore depends on the attributes iconString sets, and falls back to defaults when
 * there are none.
 */
#include "net/RawValueTable.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/values/Utf16.h"
#include "uikit/theme/IconGlyph.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {
namespace {

using I = Styles::Icon;

// Both rawValue and icon look up this one table, so each case needs exactly one row here, and the
// row count must match kIconCount.
constexpr net::RawValueTable<I, Styles::kIconCount> kIconRawValues{{{
    {I::alarm, "E913"},
    {I::arrows, "E930"},
    {I::audioDisabled, "E979"},
    {I::audioEnabled, "E978"},
    {I::assigned, "E90E"},
    {I::backChevron, "E901"},
    {I::checkmark, "E90D"},
    {I::chevron, "E903"},
    {I::dashboard, "E94E"},
    {I::email, "E954"},
    {I::eye, "E921"},
    {I::eyeClosed, "E928"},
    {I::gender, "E961"},
    {I::home, "E91A"},
    {I::key, "E91D"},
    {I::message, "E90C"},
    {I::patientProfile, "E91C"},
    {I::patients, "E99A"},
    {I::person, "E92C"},
    {I::phone, "E90A"},
    {I::place, "E91F"},
    {I::plus, "E910"},
    {I::progressNote, "E94A"},
    {I::schedule, "E906"},
    {I::search, "E92F"},
    {I::send, "E950"},
    {I::settings, "E983"},
    {I::settingsFilled, "E9AC"},
    {I::shift, "E939"},
    {I::video, "E93B"},
}}};

}  // namespace

std::string_view Styles::rawValue(Icon icon) {
  return kIconRawValues.text(icon);
}

std::optional<Styles::Icon> Styles::icon(std::string_view rawValue) {
  return kIconRawValues.value(rawValue);
}

ui::AttributedString Styles::iconString(const ui::Color& color, Icon icon, ui::CGFloat size) {
  return iconGlyphString(color, rawValue(icon), size);
}

ui::Image Styles::iconImage(const ui::Color& color, Icon icon, ui::Size box, ui::CGFloat fontSize) {
  const auto text = iconString(color, icon, fontSize);
  // The attributes at index 0 belong to the glyph character. Text without attributes, such as the
  // "?" returned for an unreadable code, yields empty attributes.
  const auto attributes = text.attributes(0).value_or(ui::TextAttributes{});
  // Text without attributes draws in the default text style: 12-point system font, black.
  const ui::Font font = attributes.font.value_or(ui::Font::systemFont(12));
  std::size_t at = 0;
  ui::Glyph glyph;
  // Reads the first code point from `at`; for a glyph string this is the single character
  // iconString produced.
  glyph.codePoint = ui::decodeUtf8(text.string(), at);
  glyph.fontName = font.fontName();
  glyph.fontSize = font.pointSize();
  glyph.color = attributes.foregroundColor.value_or(ui::Color::black());
  glyph.box = box;
  return ui::Image::glyph(std::move(glyph));
}

}  // namespace halvoran::uikit
