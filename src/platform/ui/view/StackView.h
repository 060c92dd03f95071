#pragma once

#include <optional>
#include <vector>

#include "platform/ui/view/View.h"

namespace halvoran::ui {

enum class StackAlignment { fill, leading, firstBaseline, center, trailing, lastBaseline };
inline constexpr StackAlignment stackAlignmentTop = StackAlignment::leading;
inline constexpr StackAlignment stackAlignmentBottom = StackAlignment::trailing;
enum class StackDistribution {
  fill,
  fillEqually,
  fillProportionally,
  equalSpacing,
  equalCentering
};
std::string_view name(StackAlignment alignment);
std::string_view name(StackDistribution distribution);

// A row or column of arranged views. Arranged views are also subviews; removing one from its
// superview removes it from the arrangement too. Hidden arranged views take no place.
class StackView : public View {
 public:
  using View::View;
  static std::shared_ptr<StackView> make(const std::vector<ViewPtr>& arrangedSubviews);

  LayoutAxis axis() const { return axis_; }
  void setAxis(LayoutAxis axis) { axis_ = axis; }
  StackAlignment alignment() const { return alignment_; }
  void setAlignment(StackAlignment alignment) { alignment_ = alignment; }
  StackDistribution distribution() const { return distribution_; }
  void setDistribution(StackDistribution distribution) { distribution_ = distribution; }
  CGFloat spacing() const { return spacing_; }
  void setSpacing(CGFloat spacing) { spacing_ = spacing; }

  const std::vector<ViewPtr>& arrangedSubviews() const { return arranged_; }
  // The arranged views that take a place: those not hidden.
  std::vector<ViewPtr> visibleArrangedSubviews() const;
  void addArrangedSubview(const ViewPtr& view);
  void insertArrangedSubview(const ViewPtr& view, std::size_t index);
  // Leaves the view a subview, as the platform does; callers remove it from the superview too.
  void removeArrangedSubview(const ViewPtr& view);

  // Spacing after `view` in place of `spacing`; nothing when none was set for it.
  void setCustomSpacing(CGFloat spacing, const View& after);
  std::optional<CGFloat> customSpacing(const View& after) const;
  // The space between `view` and the next visible arranged view.
  CGFloat spacingAfter(const View& view) const;

 protected:
  void willRemoveSubview(View& subview) override;

 private:
  struct CustomSpacing {
    std::weak_ptr<View> view;
    CGFloat spacing;
  };
  LayoutAxis axis_ = LayoutAxis::horizontal;
  StackAlignment alignment_ = StackAlignment::fill;
  StackDistribution distribution_ = StackDistribution::fill;
  CGFloat spacing_ = 0;
  std::vector<ViewPtr> arranged_;
  std::vector<CustomSpacing> customSpacings_;
};

}  // namespace halvoran::ui
