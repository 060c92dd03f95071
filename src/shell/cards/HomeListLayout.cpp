/*
 * Builds the fixed-size constraints for a stream card's leading parts, and pins a container over a
 * table view. Both functions turn off autoresizing-mask translation on every view they tie. The
 * card sizes come back inactive, while the table edges are activated here.
 */
#include "shell/cards/HomeListLayout.h"

namespace halvoran::shell {

std::vector<ui::ConstraintPtr> StreamCardSizes::constraints(ui::View& leadingLineView,
                                                            ui::View& leadingSpacerView,
                                                            ui::View& leadingView,
                                                            ui::View& trailingSpacerView) {
  // With translation on, the autoresizing mask would add constraints of its own beside the fixed
  // sizes below.
  for (ui::View* view : {&leadingLineView, &leadingSpacerView, &leadingView, &trailingSpacerView}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  // The five constraints come in this order: line width 13, spacer width 12, square 52 wide and 52
  // high, trailing spacer width 8.
  return {leadingLineView.widthAnchor().constraintEqualToConstant(leadingLine),
          leadingSpacerView.widthAnchor().constraintEqualToConstant(leadingGap),
          leadingView.widthAnchor().constraintEqualToConstant(leadingSquare),
          leadingView.heightAnchor().constraintEqualToConstant(leadingSquare),
          trailingSpacerView.widthAnchor().constraintEqualToConstant(trailingGap)};
}

std::vector<ui::ConstraintPtr> pinToTableEdges(ui::View& container, ui::View& tableView) {
  container.setTranslatesAutoresizingMaskIntoConstraints(false);
  std::vector<ui::ConstraintPtr> edges{
      container.topAnchor().constraintEqualTo(tableView.topAnchor()),
      container.bottomAnchor().constraintEqualTo(tableView.bottomAnchor()),
      container.leadingAnchor().constraintEqualTo(tableView.leadingAnchor()),
      container.trailingAnchor().constraintEqualTo(tableView.trailingAnchor())};
  // The four edges are activated together, and the same pointers are returned to the caller.
  ui::LayoutConstraint::activate(edges);
  return edges;
}

}  // namespace halvoran::shell
