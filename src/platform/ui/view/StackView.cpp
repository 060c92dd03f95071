/*
 * Keeps an ordered list of arranged views on top of the view's subviews, plus per-view spacing
 * overrides held weakly. Adding a view makes it a subview before arranging it, and the removal
 * hook keeps both lists in step when a subview leaves.
 */
#include "platform/ui/view/StackView.h"

#include <algorithm>
#include <array>

namespace halvoran::ui {

std::string_view name(StackAlignment alignment) {
  constexpr std::array<std::string_view, 6> names = {"fill",   "leading",  "firstBaseline",
                                                     "center", "trailing", "lastBaseline"};
  // Indexed by enum value, so this order follows the enumerators.
  return names[static_cast<std::size_t>(alignment)];
}

std::string_view name(StackDistribution distribution) {
  constexpr std::array<std::string_view, 5> names = {"fill", "fillEqually", "fillProportionally",
                                                     "equalSpacing", "equalCentering"};
  return names[static_cast<std::size_t>(distribution)];
}

std::shared_ptr<StackView> StackView::make(const std::vector<ViewPtr>& arrangedSubviews) {
  auto stack = std::make_shared<StackView>();
  for (const auto& v : arrangedSubviews) stack->addArrangedSubview(v);
  return stack;
}

std::vector<ViewPtr> StackView::visibleArrangedSubviews() const {
  std::vector<ViewPtr> out;
  std::copy_if(arranged_.begin(), arranged_.end(), std::back_inserter(out),
               [](const ViewPtr& v) { return !v->isHidden(); });
  return out;
}

void StackView::addArrangedSubview(const ViewPtr& view) {
  insertArrangedSubview(view, arranged_.size());
}

void StackView::insertArrangedSubview(const ViewPtr& view, std::size_t index) {
  // A view already in this stack skips addSubview. If adding fails, the view is not arranged.
  if (view->superview().get() != this && !addSubview(view)) return;
  // Erasing first moves an arranged view instead of duplicating it. The index is clamped after the
  // erase, so inserting a at 2 into [a, b, c] gives [b, c, a].
  std::erase(arranged_, view);
  arranged_.insert(
      arranged_.begin() + static_cast<std::ptrdiff_t>(std::min(index, arranged_.size())), view);
}

void StackView::removeArrangedSubview(const ViewPtr& view) {
  std::erase(arranged_, view);
  std::erase_if(customSpacings_, [&](const CustomSpacing& c) { return c.view.lock() == view; });
}

void StackView::willRemoveSubview(View& subview) {
  removeArrangedSubview(subview.sharedView());
}

void StackView::setCustomSpacing(CGFloat spacing, const View& after) {
  // Also drops entries whose view is gone, so the list does not keep dead views.
  std::erase_if(customSpacings_, [&](const CustomSpacing& c) {
    const auto v = c.view.lock();
    return !v || v.get() == &after;
  });
  customSpacings_.push_back({const_cast<View&>(after).sharedView(), spacing});
}

std::optional<CGFloat> StackView::customSpacing(const View& after) const {
  for (const auto& c : customSpacings_) {
    // An expired entry locks to null, which never matches.
    if (c.view.lock().get() == &after) return c.spacing;
  }
  return std::nullopt;
}

CGFloat StackView::spacingAfter(const View& view) const {
  return customSpacing(view).value_or(spacing_);
}

}  // namespace halvoran::ui
