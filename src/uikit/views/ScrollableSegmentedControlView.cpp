/*
 * Places a segmented control inside a scroll view that fills this view. The control is the scroll
 * view's content: pinned to its edges and height, and at least as wide as it, so narrow segments
 * stretch and wide ones scroll. setupViews has to run after setSegmentedControl, since it adds and
 * constrains whichever control is set then. Segment titles use the system font at the body size
 * less 2, applied at setup and again on each trait change.
 */
#include "uikit/views/ScrollableSegmentedControlView.h"

#include "platform/ui/values/Font.h"

namespace halvoran::uikit {
namespace {

// Pins all four edges of `inner` to those of `outer` and gives it `outer`'s height.
std::vector<ui::ConstraintPtr> filling(ui::View& inner, ui::View& outer) {
  // The height constraint keeps the content as tall as the scroll view, so scrolling can only be
  // sideways.
  return {
      inner.leadingAnchor().constraintEqualTo(outer.leadingAnchor()),
      inner.trailingAnchor().constraintEqualTo(outer.trailingAnchor()),
      inner.topAnchor().constraintEqualTo(outer.topAnchor()),
      inner.bottomAnchor().constraintEqualTo(outer.bottomAnchor()),
      inner.heightAnchor().constraintEqualTo(outer.heightAnchor()),
  };
}

}  // namespace

ScrollableSegmentedControlView::ScrollableSegmentedControlView(Tag, ui::Rect frame)
    : ui::View(frame),
      scrollView_(std::make_shared<ui::ScrollView>()),
      segmented_(std::make_shared<ui::SegmentedControl>()) {}

std::shared_ptr<ScrollableSegmentedControlView> ScrollableSegmentedControlView::make(
    ui::Rect frame) {
  return std::make_shared<ScrollableSegmentedControlView>(Tag{}, frame);
}

void ScrollableSegmentedControlView::setupViews() {
  scrollView_->setAlwaysBounceHorizontal(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(scrollView_);
  ui::LayoutConstraint::activate(filling(*scrollView_, *this));

  // Required horizontal resistance keeps the segments at their natural width, so a wide control
  // scrolls instead of being squeezed.
  segmented_->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                      ui::LayoutAxis::horizontal);
  applySegmentFonts();

  segmented_->setTranslatesAutoresizingMaskIntoConstraints(false);
  scrollView_->addSubview(segmented_);
  auto rules = filling(*segmented_, *scrollView_);
  // Greater-or-equal stretches a narrow control: 200 points of segments in a 320-point scroll view
  // become 320 wide.
  rules.push_back(
      segmented_->widthAnchor().constraintGreaterThanOrEqualTo(scrollView_->widthAnchor()));
  ui::LayoutConstraint::activate(rules);
}

void ScrollableSegmentedControlView::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ui::View::traitCollectionDidChange(previous);
  // Reapplied so the titles follow a change of text size.
  applySegmentFonts();
}

void ScrollableSegmentedControlView::applySegmentFonts() {
  ui::TextAttributes attributes;
  attributes.font =
      ui::Font::systemFont(ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2);
  segmented_->setTitleTextAttributes(attributes, ui::controlStateNormal);
  segmented_->setTitleTextAttributes(attributes, ui::controlStateSelected);
}

}  // namespace halvoran::uikit
