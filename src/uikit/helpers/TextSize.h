#pragma once

#include "platform/ui/view/TraitEnvironment.h"

namespace halvoran::uikit {

// Whether the receiver's text size is one of the five accessibility sizes.
bool isAccessibilityCategory(const ui::TraitEnvironment& environment);
// Whether a row that is horizontal normally should stack vertically: never on a pad; on a phone
// for an accessibility text size while the device is not held sideways or lies face down. Callers
// ask again on every trait change.
bool isLargeContentSize(const ui::TraitEnvironment& environment);

}  // namespace halvoran::uikit
