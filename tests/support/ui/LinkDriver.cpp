/*
 * Taps the character index in the middle of the match: location 10 and length 5 give 12.
 */
#include "support/ui/LinkDriver.h"

namespace halvoran::ui::test_support {

bool tapLink(TextView& view, std::string_view shown) {
  const auto range = view.displayedText().rangeOf(shown);
  if (range.isNotFound()) return false;
  return view.tapLink(range.location + range.length / 2);
}

}  // namespace halvoran::ui::test_support
