#include "support/ui/PageDriver.h"

#include "support/Layers.h"

namespace halvoran::ui::testing {

bool swipe(PageViewController& pages, PageViewController::Direction direction) {
  return pages.userSwipe(direction);
}

}  // namespace halvoran::ui::testing
