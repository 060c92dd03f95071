/*
 * Keeps segment titles and optional per-segment actions in parallel vectors of equal length, with
 * a selected index or noSegment and title attributes per control state. userSelectSegment runs the
 * segment's action before valueChanged. The intrinsic size comes from the widest title.
 */
#include "platform/ui/control/SegmentedControl.h"

#include <algorithm>

namespace halvoran::ui {

void SegmentedControl::insertSegment(std::string title, std::size_t index) {
  index = std::min(index, titles_.size());
  titles_.insert(titles_.begin() + std::ptrdiff_t(index), std::move(title));
  actions_.insert(actions_.begin() + std::ptrdiff_t(index), std::nullopt);
  // Inserting at or before the selection shifts it so the same segment stays selected: with 2
  // selected, inserting at 1 gives 3. noSegment (-1) never passes this test.
  if (selected_ >= int(index)) ++selected_;
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
  selected_ = index >= 0 && std::size_t(index) < titles_.size() ? index : noSegment;
}

std::optional<TextAttributes> SegmentedControl::titleTextAttributes(unsigned state) const {
  const auto found = attributes_.find(state);
  if (found == attributes_.end()) return std::nullopt;
  return found->second;
}

void SegmentedControl::setAction(Action action, std::size_t index) {
  if (index >= titles_.size()) return;
  titles_[index] = action.title;
  actions_[index] = std::move(action);
}

bool SegmentedControl::userSelectSegment(std::size_t index) {
  if (!acceptsTouches() || index >= titles_.size() || !gestureRecognizerShouldBegin()) return false;
  if (selected_ == int(index)) return false;
  selected_ = int(index);
  if (actions_[index]) actions_[index]->perform();
  sendActions(valueChanged);
  return true;
}

Size SegmentedControl::intrinsicContentSize() const {
  constexpr CGFloat kSegmentPadding = 12;
  constexpr CGFloat kMinimumHeight = 32;
  const auto normal = titleTextAttributes(controlStateNormal);
  const Font font = normal && normal->font ? *normal->font : Font::systemFont(13);
  CGFloat widest = 0;
  // With 3 titles and a widest of 40 points, the width is 3 × (40 + 24) = 192, and the height is
  // the larger of 32 and the line height plus 12.
  for (const auto& title : titles_) widest = std::max(widest, font.advance(title));
  return {CGFloat(titles_.size()) * (widest + 2 * kSegmentPadding),
          std::max(kMinimumHeight, font.lineHeight() + kSegmentPadding)};
}

}  // namespace halvoran::ui
