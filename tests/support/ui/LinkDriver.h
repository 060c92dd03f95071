#pragma once

#include <string_view>

#include "platform/ui/view/TextView.h"
#include "support/Layers.h"

namespace halvoran::ui::test_support {

// A tap on the middle of the first occurrence of `shown` in the view's text; false when the text
// does not hold it or nothing there opens.
bool tapLink(TextView& view, std::string_view shown);

}  // namespace halvoran::ui::test_support
