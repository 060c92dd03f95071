#pragma once

#include "platform/ui/controller/PageViewController.h"
#include "support/Layers.h"

namespace halvoran::ui::test_support {

// A user's swipe to the next page (forward) or the previous one; false when refused.
bool swipe(PageViewController& pages, PageViewController::Direction direction);

}  // namespace halvoran::ui::test_support
