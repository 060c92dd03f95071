/*
 * Looks up bundle pictures and system symbols for the theme, and logs one error line through
 * `missing` for each lookup that finds nothing. It also builds the closed-caption button's picture
 * and the attributes for link text. Every dark/light getter goes through `image`, which picks a
 * name from the current trait collection's style and passes it to bundleImage, so the result
 * follows the appearance at the moment of the call. Callers get nothing back on failure and need
 * not log it themselves.
 */
#include <string>

#include "logging/Logger.h"
#include "platform/ui/values/Traits.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {
namespace {

// The side, in points, of the square the caption picture is resized to.
constexpr ui::CGFloat kClosedCaptionSide = 35;

// The message is built inside the closure, and the text is moved into it so the closure owns its
// own copy.
void missing(std::string what) {
  logging::Logger::log([what = std::move(what)] { return "Missing image " + what; },
                       logging::LogType::error, logging::LogCategory::none, "Styles");
}

// Regular weight with no point size, shared by every symbol lookup in this file.
const ui::SymbolConfiguration kRegular{ui::FontWeight::regular, std::nullopt};

// Tries `name` and then `fallback`; it logs only when both are missing, and that single line names
// both.
std::optional<ui::Image> symbol(std::string_view name, std::string_view fallback) {
  if (auto image = ui::Image::systemNamed(name, kRegular)) return image;
  if (auto image = ui::Image::systemNamed(fallback, kRegular)) return image;
  missing("symbol \"" + std::string(name) + "\" and its fallback \"" + std::string(fallback) +
          "\"");
  return std::nullopt;
}

}  // namespace

std::optional<ui::Image> Styles::bundleImage(std::string_view name) {
  auto image = ui::Image::named(name);
  if (!image) missing("\"" + std::string(name) + "\"");
  return image;
}

std::optional<ui::Image> Styles::symbolImage(std::string_view name) {
  auto image = ui::Image::systemNamed(name, kRegular);
  if (!image) missing("symbol \"" + std::string(name) + "\"");
  return image;
}

std::optional<ui::Image> Styles::image(std::string_view dark, std::string_view light) {
  // Reads the trait collection current at the time of the call, so the chosen asset depends on the
  // caller's context.
  const bool isDark =
      ui::TraitCollection::current().userInterfaceStyle == ui::UserInterfaceStyle::dark;
  return bundleImage(isDark ? dark : light);
}

std::optional<ui::Image> Styles::calendarIconImage() {
  return image("calendarIconDarkMode", "calendarIcon");
}
std::optional<ui::Image> Styles::thumbsDownEmptyImage() {
  return image("thumbsDownEmptyDarkMode", "thumbsDownEmpty");
}
std::optional<ui::Image> Styles::thumbsDownFilledImage() {
  return image("thumbsDownFilledDarkMode", "thumbsDownFilled");
}
std::optional<ui::Image> Styles::thumbsUpEmptyImage() {
  return image("thumbsUpEmptyDarkMode", "thumbsUpEmpty");
}
std::optional<ui::Image> Styles::thumbsUpFilledImage() {
  return image("thumbsUpFilledDarkMode", "thumbsUpFilled");
}
std::optional<ui::Image> Styles::checkBoxUnselectedImage() {
  return image("checkBoxUnselectedDarkMode", "checkBoxUnselected");
}
std::optional<ui::Image> Styles::checkBoxSelectedImage() {
  return image("checkBoxSelectedDarkMode", "checkBoxSelected");
}
std::optional<ui::Image> Styles::radioButtonEmptyImage() {
  return image("radioButtonEmptyDarkMode", "radioButtonEmpty");
}
std::optional<ui::Image> Styles::radioButtonFilledImage() {
  return image("radioButtonFilledDarkMode", "radioButtonFilled");
}

std::optional<ui::Image> Styles::chatSymbolImage() {
  return symbol("person.bubble", "bubble.left.and.bubble.right");
}
std::optional<ui::Image> Styles::medicationSymbolImage() {
  return symbol("pill", "staroflife");
}

std::optional<ui::Image> Styles::closedCaptionImage() {
  const auto picture = bundleImage("closedCaption");
  if (!picture) return std::nullopt;
  // A failed resize returns nothing with no log line of its own; only a missing asset is logged,
  // by bundleImage.
  const auto fitted = picture->resized(kClosedCaptionSide, kClosedCaptionSide, 0);
  if (!fitted) return std::nullopt;
  return fitted->withRenderingMode(ui::RenderingMode::alwaysTemplate);
}

ui::TextAttributes Styles::linkAttributes() {
  ui::TextAttributes attributes;
  // Resolved through the colour cache when called, so attributes built before a cache reset keep
  // the older colour.
  attributes.foregroundColor = color(Color::text);
  attributes.underlineColor = color(Color::text);
  attributes.underlineStyle = ui::UnderlineStyle::single;
  return attributes;
}

}  // namespace halvoran::uikit
