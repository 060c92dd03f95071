#pragma once

#include <vector>

#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/View.h"

namespace halvoran::shell {

// The fixed sizes of a stream card's leading parts.
struct StreamCardSizes {
  static constexpr ui::CGFloat leadingLine = 13;
  static constexpr ui::CGFloat leadingGap = 12;
  static constexpr ui::CGFloat leadingSquare = 52;
  static constexpr ui::CGFloat trailingGap = 8;

  // The width of the line and of the two spacers, and the square's width and height, not yet
  // active: the card activates them with the rest of its layout.
  static std::vector<ui::ConstraintPtr> constraints(ui::View& leadingLineView,
                                                    ui::View& leadingSpacerView,
                                                    ui::View& leadingView,
                                                    ui::View& trailingSpacerView);
};

// Lays `container` exactly over `tableView`: its four edges equal to the table's, active. The two
// must already share an ancestor (the container added once the table is in the view); otherwise
// the toolkit refuses each constraint loudly and they stay inactive.
std::vector<ui::ConstraintPtr> pinToTableEdges(ui::View& container, ui::View& tableView);

}  // namespace halvoran::shell
