#pragma once

#include <memory>

#include "platform/time/DateProvider.h"
#include "platform/ui/control/TextField.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"

// What the titled input stacks share: a bold wrapping title, a borderless field, a 1-point
// underline in the text colour, and the fonts they take again when the text size changes.
namespace halvoran::forms::form_input {

inline constexpr double kTitleFontFactor = 0.87;
inline constexpr ui::CGFloat kFieldMinimumHeight = 40;
inline constexpr ui::CGFloat kUnderlineHeight = 1;

// The point size of the preferred body font, read now.
ui::CGFloat bodySize();
// Bold, (body size − 2) × 0.87.
ui::Font titleFont();
// Regular, body size − 2.
ui::Font fieldFont();

std::shared_ptr<ui::Label> makeTitleLabel();
std::shared_ptr<ui::TextField> makeTextField();
std::shared_ptr<ui::View> makeUnderline();
// Vertical, fill, fill, no spacing.
void applyStackSettings(ui::StackView& stack);
void refreshFonts(ui::Label& title, ui::TextField& field);
// "Now" by the service container's clock (so tests can fix it), else by the system's.
platform::Date currentMoment();

}  // namespace halvoran::forms::form_input
