/*
 * Lays out up to two child columns in the view. The primary column sits at the leading edge at
 * primaryColumnWidth, and the secondary fills the rest. Each setter stores its value and then lays
 * out again. Layout does nothing until the view loads; loadView and each layout pass repeat it.
 */
#include "platform/ui/controller/SplitViewController.h"

#include <algorithm>

#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/ChildReplacement.h"

namespace halvoran::ui {

void SplitViewController::setViewControllers(std::vector<ViewControllerPtr> controllers) {
  // Controllers past the second are cut before replacement, so there are at most two children.
  if (controllers.size() > 2) controllers.resize(2);
  replaceChildren(*this, controllers, [this](const ViewControllerPtr& controller) {
    // Views are added here only when the view is loaded; otherwise loadView adds them.
    if (const auto& root = viewIfLoaded()) root->addSubview(controller->view());
  });
  layoutColumns();
}

void SplitViewController::setPreferredDisplayMode(DisplayMode mode) {
  displayMode_ = mode;
  layoutColumns();
}

void SplitViewController::setMinimumPrimaryColumnWidth(std::optional<CGFloat> width) {
  minimumWidth_ = width;
  layoutColumns();
}

void SplitViewController::setMaximumPrimaryColumnWidth(std::optional<CGFloat> width) {
  maximumWidth_ = width;
  layoutColumns();
}

CGFloat SplitViewController::primaryColumnWidth() const {
  if (displayMode_ == DisplayMode::secondaryOnly) return 0;
  CGFloat width = kDefaultPrimaryColumnWidth;
  // The maximum is applied last and wins over the minimum: a minimum of 400 and a maximum of 300
  // give 400, then 300.
  if (minimumWidth_) width = std::max(width, *minimumWidth_);
  if (maximumWidth_) width = std::min(width, *maximumWidth_);
  const auto& root = viewIfLoaded();
  // Before the view loads, the screen's width is used.
  const CGFloat available = root ? root->bounds().width() : Screen::main().bounds().width();
  // Never wider than the space: a width of 320 in a view 250 wide gives 250.
  return std::clamp(width, CGFloat{0}, available);
}

void SplitViewController::loadView() {
  setView(std::make_shared<View>(Screen::main().bounds()));
  for (const auto& child : children()) viewIfLoaded()->addSubview(child->view());
  layoutColumns();
}

void SplitViewController::viewDidLayoutSubviews() {
  layoutColumns();
}

void SplitViewController::layoutColumns() {
  const auto& root = viewIfLoaded();
  if (!root) return;
  const Rect bounds = root->bounds();
  const CGFloat primary = primaryColumnWidth();
  const auto& columns = children();
  if (!columns.empty()) {
    // A zero width, from secondaryOnly or from bounds that reach 0, hides the primary column.
    columns[0]->view()->setHidden(primary == 0);
    columns[0]->view()->setFrame({bounds.origin, {primary, bounds.height()}});
  }
  if (columns.size() > 1) {
    columns[1]->view()->setFrame({{bounds.origin.x + primary, bounds.origin.y},
                                  {bounds.width() - primary, bounds.height()}});
  }
}

}  // namespace halvoran::ui
