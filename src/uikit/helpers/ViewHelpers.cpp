/*
 * Small Auto Layout helpers: filling an effect view's content view, nesting a stack in a
 * vertically scrolling content view, pinning one view to another's edges, and clearing a table's
 * selection. Each view these helpers constrain first has autoresizing-mask translation turned off,
 * so the constraints added here are the only ones that place it.
 */
#include "uikit/helpers/ViewHelpers.h"

#include "platform/ui/view/LayoutConstraint.h"

namespace halvoran::uikit {

void pinToContentView(ui::VisualEffectView& effectView, const std::shared_ptr<ui::View>& view) {
  const auto content = effectView.contentView();
  // Without this, the view's autoresizing mask would add its own constraints, which would clash
  // with the four edge constraints below.
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      view->topAnchor().constraintEqualTo(content->topAnchor()),
      view->leftAnchor().constraintEqualTo(content->leftAnchor()),
      view->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
      view->rightAnchor().constraintEqualTo(content->rightAnchor()),
  });
}

std::shared_ptr<ui::View> layOutScrollingStack(const std::shared_ptr<ui::View>& root,
                                               const std::shared_ptr<ui::ScrollView>& scrollView,
                                               const std::shared_ptr<ui::StackView>& stack,
                                               ui::CGFloat top, ui::CGFloat inset,
                                               ui::CGFloat bottom, StackBounds bounds) {
  root->addSubview(scrollView);
  scrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The content view is made here and returned, so the caller can hang further views or
  // constraints on it.
  auto content = std::make_shared<ui::View>();
  scrollView->addSubview(content);
  content->setTranslatesAutoresizingMaskIntoConstraints(false);
  content->addSubview(stack);
  stack->setTranslatesAutoresizingMaskIntoConstraints(false);
  const auto guide = content->safeAreaLayoutGuide();
  // With safeArea, only the stack's four edges follow the content view's safe-area guide; the
  // scroll view and the content view always follow plain edges.
  const bool safe = bounds == StackBounds::safeArea;
  // Trailing and bottom constants are negated because they are measured inward. For example, inset
  // 16 puts the stack's trailing edge 16 points left of the reference edge. Making the content
  // view as wide as the scroll view leaves only the height free to scroll.
  ui::LayoutConstraint::activate({
      scrollView->topAnchor().constraintEqualTo(root->topAnchor()),
      scrollView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scrollView->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      scrollView->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      content->topAnchor().constraintEqualTo(scrollView->topAnchor()),
      content->leadingAnchor().constraintEqualTo(scrollView->leadingAnchor()),
      content->trailingAnchor().constraintEqualTo(scrollView->trailingAnchor()),
      content->bottomAnchor().constraintEqualTo(scrollView->bottomAnchor()),
      content->widthAnchor().constraintEqualTo(scrollView->widthAnchor()),
      stack->topAnchor().constraintEqualTo(safe ? guide->topAnchor() : content->topAnchor(), top),
      stack->leadingAnchor().constraintEqualTo(
          safe ? guide->leadingAnchor() : content->leadingAnchor(), inset),
      stack->trailingAnchor().constraintEqualTo(
          safe ? guide->trailingAnchor() : content->trailingAnchor(), -inset),
      stack->bottomAnchor().constraintEqualTo(
          safe ? guide->bottomAnchor() : content->bottomAnchor(), -bottom),
  });
  return content;
}

void pinToEdges(ui::View& inner, ui::View& outer) {
  inner.setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      inner.topAnchor().constraintEqualTo(outer.topAnchor()),
      inner.bottomAnchor().constraintEqualTo(outer.bottomAnchor()),
      inner.leadingAnchor().constraintEqualTo(outer.leadingAnchor()),
      inner.trailingAnchor().constraintEqualTo(outer.trailingAnchor()),
  });
}

void deselectSelectedRow(ui::TableView& table, bool animated) {
  // Nothing happens when no row is selected.
  if (const auto selected = table.indexPathForSelectedRow()) table.deselectRow(*selected, animated);
}

}  // namespace halvoran::uikit
