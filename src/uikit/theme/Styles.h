#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/values/AttributedString.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/values/Geometry.h"
#include "platform/ui/values/Image.h"

namespace halvoran::uikit {

// The theme: every colour a screen paints comes from `Styles::color`.
//
// Colours are built once and kept in a process-wide cache until it is emptied: when a new host
// configuration arrives (the root reducer, through `ThemeColourCacheHook`) and when the root
// controller sees the appearance change or rebuilds its content (`emptyColorCache`). Dynamic roles
// read the host colours and the appearance at every resolution, so they follow both. Static roles
// (the configuration-backed ones, `primaryDark`, `primaryLight`) keep the value they were built
// with until they are asked for again after a reset, even though the configuration has changed
// since.
class Styles {
 public:
  // 70 palette shades, then 34 roles. A palette shade's raw value is its colour ("#RRGGBB", written
  // as stored, "#F2fBEA" included); four roles carry a colour as raw value too; every other role's
  // raw value is its own name. The raw values are distinct, so comparing and hashing cases is
  // comparing and hashing raw values.
  enum class Color {
    // clang-format off
    coal_05, coal_10, coal_20, coal_30, coal_40, coal_50, coal_60, coal_70, coal_80, coal_90,
    ruby_05, ruby_10, ruby_20, ruby_30, ruby_40, ruby_50, ruby_60, ruby_70, ruby_80, ruby_90,
    citrine_05, citrine_10, citrine_20, citrine_30, citrine_40, citrine_50, citrine_60, citrine_70,
    citrine_80, citrine_90,
    peridot_05, peridot_10, peridot_20, peridot_30, peridot_40, peridot_50, peridot_60, peridot_70,
    peridot_80, peridot_90,
    emerald_05, emerald_10, emerald_20, emerald_30, emerald_40, emerald_50, emerald_60, emerald_70,
    emerald_80, emerald_90,
    saphire_05, saphire_10, saphire_20, saphire_30, saphire_40, saphire_50, saphire_60, saphire_70,
    saphire_80, saphire_90,
    aquamarine_05, aquamarine_10, aquamarine_20, aquamarine_30, aquamarine_40, aquamarine_50,
    aquamarine_60, aquamarine_70, aquamarine_80, aquamarine_90,
    primary, primaryDark, primaryLight, background, backgroundDark, backgroundLight,
    backgroundFlipped, backgroundBlob, quenorPrimary, quenorPrimarySubText, border, disabledButton,
    text, link, greyHighlight, greyBorder, healthCoachBorder, healthCoachBackground, goalBoarder,
    goalBackground, error, success, support, warning, offHours, unassigned, preAssigned, inactive,
    actionButtonGreen, formValidationRed, assigned, shadowColor, pinnedBannerModal,
    pinnedBannerInfo,
    // clang-format on
  };
  static constexpr std::size_t kColorCount = 104;

  static std::string_view rawValue(Color color);
  // The case whose raw value is exactly `text`; nothing for any other text.
  static std::optional<Color> color(std::string_view rawValue);

  // The colour of `color`: from the cache, else built and cached. Never fails.
  static ui::Color color(Color color);

  // Empties the colour cache; every colour is built again on its next request. Safe from any
  // thread: a colour that was being built from the old configuration while this runs is handed
  // out but not cached.
  static void emptyColorCache();

  // ---- icons and pictures
  // The glyphs of the icon font. A case's raw value is its code point, four upper-case hex digits.
  enum class Icon {
    // clang-format off
    alarm, arrows, audioDisabled, audioEnabled, assigned, backChevron, checkmark, chevron,
    dashboard, email, eye, eyeClosed, gender, home, key, message, patientProfile, patients, person,
    phone, place, plus, progressNote, schedule, search, send, settings, settingsFilled, shift, video,
    // clang-format on
  };
  static constexpr std::size_t kIconCount = 30;
  static constexpr std::string_view kIconFontName = "Halvoran-Icon-Font";

  static std::string_view rawValue(Icon icon);
  // The case whose raw value is exactly `text`; nothing for any other text.
  static std::optional<Icon> icon(std::string_view rawValue);

  // The glyph as one character of the icon font at `size` in `color`; "?" without attributes when
  // its code cannot be read. Without the icon font the character keeps the system font of that
  // size, and the first such call of the process logs a warning naming the font.
  static ui::AttributedString iconString(const ui::Color& color, Icon icon, ui::CGFloat size);
  // The glyph drawn from the top-left corner of a `box` image (not centred) at the main screen's
  // scale.
  static ui::Image iconImage(const ui::Color& color, Icon icon, ui::Size box, ui::CGFloat fontSize);

  // The bundle asset of that name; nothing when the bundle lacks it, and one error line names it,
  // so a caller adds none of its own.
  static std::optional<ui::Image> bundleImage(std::string_view name);
  // The system symbol of that name at regular weight, without fallback; nothing when the system
  // lacks it, and one error line names it.
  static std::optional<ui::Image> symbolImage(std::string_view name);
  // The bundle asset for the current appearance: `dark` in the dark style, else `light`. Nothing
  // when the bundle lacks it (one log line names it).
  static std::optional<ui::Image> image(std::string_view dark, std::string_view light);
  static std::optional<ui::Image> calendarIconImage();
  static std::optional<ui::Image> thumbsDownEmptyImage();
  static std::optional<ui::Image> thumbsDownFilledImage();
  static std::optional<ui::Image> thumbsUpEmptyImage();
  static std::optional<ui::Image> thumbsUpFilledImage();
  static std::optional<ui::Image> checkBoxUnselectedImage();
  static std::optional<ui::Image> checkBoxSelectedImage();
  static std::optional<ui::Image> radioButtonEmptyImage();
  static std::optional<ui::Image> radioButtonFilledImage();

  // System symbols at regular weight, each with a fallback symbol.
  static std::optional<ui::Image> chatSymbolImage();
  static std::optional<ui::Image> medicationSymbolImage();
  // The caption button's picture: at most 35 × 35 points, template rendering.
  static std::optional<ui::Image> closedCaptionImage();
  // Links inside text: the text colour, underlined once in the same colour.
  static ui::TextAttributes linkAttributes();
};

// Makes the bundle's icon font known to the font system. Each failing step ends it quietly for the
// caller with one log line naming the step; a repeated registration changes nothing.
void registerIconFont();
// Makes the bundle's pictures known to the image catalog, with their sizes from their files.
void registerBundleImages();

}  // namespace halvoran::uikit
