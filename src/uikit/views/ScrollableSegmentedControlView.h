#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/control/SegmentedControl.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/View.h"

namespace halvoran::uikit {

// A segmented control that lets a drag starting on it move the scroll view around it.
class ScrollableSegmentedControl : public ui::SegmentedControl {
 public:
  using ui::SegmentedControl::SegmentedControl;
  bool gestureRecognizerShouldBegin() override { return true; }
};

// A segmented control inside a horizontal scroll view: segments that fit are stretched to the full
// width, wider ones scroll sideways. The owner makes the view, sets `segmentedControl` to a
// `ScrollableSegmentedControl` holding its segments, then calls `setupViews()` once; until then
// the view shows nothing.
class ScrollableSegmentedControlView : public ui::View {
  struct Tag {};

 public:
  ScrollableSegmentedControlView(Tag, ui::Rect frame);
  static std::shared_ptr<ScrollableSegmentedControlView> make(ui::Rect frame = {});

  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::SegmentedControl>& segmentedControl() const { return segmented_; }
  void setSegmentedControl(std::shared_ptr<ui::SegmentedControl> control) {
    segmented_ = std::move(control);
  }

  void setupViews();
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  // The segment titles' font follows the text size, in the normal and the selected state.
  void applySegmentFonts();

  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::SegmentedControl> segmented_;
};

}  // namespace halvoran::uikit
