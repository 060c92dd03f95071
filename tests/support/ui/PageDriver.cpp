/*
 * Forwards a test's swipe to the page controller's user-swipe path and answers whether it was
 * taken.
 */
#include "support/ui/PageDriver.h"

#include "support/Layers.h"

namespace halvoran::ui::test_support {

bool swipe(PageViewController& pages, PageViewController::Direction direction) {
  return pages.userSwipe(direction);
}

}  // namespace halvoran::ui::test_support
