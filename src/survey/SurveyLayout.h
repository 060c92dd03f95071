#pragma once

#include "platform/ui/values/Color.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/View.h"
#include "uikit/helpers/ViewHelpers.h"

namespace halvoran::survey {

using uikit::pinToEdges;
// The theme's text colour, which titles, answers, pictures and lines of the survey share.
ui::Color surveyTextColor();
// The bold title of every question page, half as large again as the body text (less 2 points).
ui::Font surveyTitleFont();
// The regular font of options and typed answers: the body text size less 2 points.
ui::Font surveyAnswerFont();

}  // namespace halvoran::survey
