/*
 * Derives the survey's shared colour and fonts from the theme and from the system's preferred body
 * size, so each call reflects the current text size.
 */
#include "survey/SurveyLayout.h"

#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/theme/Styles.h"

namespace halvoran::survey {
namespace survey_layout {

constexpr ui::CGFloat kTitleFontFactor = 1.5;

ui::CGFloat bodySize() {
  // E.g. a 17-point body gives 15-point answers and 22.5-point titles.
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
}

}  // namespace survey_layout

ui::Color surveyTextColor() {
  return uikit::Styles::color(uikit::Styles::Color::text);
}

ui::Font surveyTitleFont() {
  return ui::Font::boldSystemFont(survey_layout::bodySize() * survey_layout::kTitleFontFactor);
}

ui::Font surveyAnswerFont() {
  return ui::Font::systemFont(survey_layout::bodySize());
}

}  // namespace halvoran::survey
