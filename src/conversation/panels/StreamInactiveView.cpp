/*
 * Builds and sizes the panel shown for an inactive membership: make creates the view, then lays
 * out a top bar, a scroll view, a container and a stack holding one text view. All sizing goes
 * through heightConstraint_. configure sets it to the expanded height, backgroundTapped animates
 * it between the collapsed strip and that height, and scrollViewDidScroll changes it while the
 * text is pulled. The static window helpers read the application's first window on every call, so
 * sizes follow that window's current frame and insets.
 */
#include "conversation/panels/StreamInactiveView.h"

#include <algorithm>
#include <numbers>

#include "conversation/panels/PanelText.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Window.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace inactive_view_detail {

// Shared by bottomInset and usableHeight; nullptr when the application has no windows, which both
// turn into their fallbacks.
std::shared_ptr<ui::Window> firstWindow() {
  const auto windows = ui::Application::shared().windows();
  return windows.empty() ? nullptr : windows.front();
}

void turnChevron(StreamInfoTopBarView& bar, bool collapsed) {
  bar.chevronView()->setTransform(collapsed ? ui::AffineTransform::rotation(std::numbers::pi)
                                            : ui::AffineTransform::identity());
}

}  // namespace inactive_view_detail

std::shared_ptr<StreamInactiveView> StreamInactiveView::make() {
  // Setup runs only once the shared_ptr exists, because it hands weak pointers built from
  // sharedView() to the scroll view and the tap recognizer.
  auto panel = std::make_shared<StreamInactiveView>(Tag{});
  panel->setupView();
  return panel;
}

ui::CGFloat StreamInactiveView::bottomInset() {
  const auto window = inactive_view_detail::firstWindow();
  const auto inset = window ? window->safeAreaInsets().bottom : 0;
  // A window reporting 34 gives 34; one reporting 0, or no window at all, gives 14.
  return inset == 0 ? kDefaultBottomInset : inset;
}

ui::CGFloat StreamInactiveView::usableHeight() {
  const auto window = inactive_view_detail::firstWindow();
  if (!window) return 0;
  const auto insets = window->safeAreaInsets();
  // Example: a frame 844 high with insets of 47 and 34 gives 763, so the 70 % cap is about 534.
  return window->frame().size.height - insets.top - insets.bottom;
}

void StreamInactiveView::setupView() {
  setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::inactive));
  setTranslatesAutoresizingMaskIntoConstraints(false);
  // The panel's height lives only in heightConstraint_, which height() reads back; it starts at
  // kStartHeight, and configure, the tap and pulls change only its constant.
  setContentCompressionResistancePriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  heightConstraint_ = heightAnchor().constraintEqualToConstant(kStartHeight);
  heightConstraint_->setActive(true);

  topBarView_->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                       ui::LayoutAxis::vertical);
  topBarView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(topBarView_);
  const auto safe = safeAreaLayoutGuide();
  ui::LayoutConstraint::activate({
      topBarView_->topAnchor().constraintEqualTo(safe->topAnchor()),
      topBarView_->leadingAnchor().constraintEqualTo(safe->leadingAnchor()),
      topBarView_->trailingAnchor().constraintEqualTo(safe->trailingAnchor()),
  });
  setupScrollView();
  setupStack();

  tapRecognizer_ = std::make_shared<ui::TapGestureRecognizer>();
  tapRecognizer_->addTarget(
      std::weak_ptr(std::static_pointer_cast<StreamInactiveView>(sharedView())),
      &StreamInactiveView::backgroundTapped);
  topBarView_->addGestureRecognizer(tapRecognizer_);
}

void StreamInactiveView::setupScrollView() {
  scrollView_->setScrollEnabled(true);
  scrollView_->setUserInteractionEnabled(true);
  scrollView_->setScrollDelegate(
      std::weak_ptr(std::static_pointer_cast<StreamInactiveView>(sharedView())));
  scrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  stackViewContainer_->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(scrollView_);
  scrollView_->addSubview(stackViewContainer_);
  const auto safe = safeAreaLayoutGuide();
  // Measured from the panel's own top, not the bar's: kTextTop (40) leaves room for the bar, and
  // configure drops it to kShortTextTop (5) when the bar is hidden.
  textTopConstraint_ = scrollView_->topAnchor().constraintEqualTo(topAnchor(), kTextTop);
  ui::LayoutConstraint::activate({
      textTopConstraint_,
      scrollView_->leadingAnchor().constraintEqualTo(safe->leadingAnchor()),
      scrollView_->trailingAnchor().constraintEqualTo(safe->trailingAnchor()),
      scrollView_->bottomAnchor().constraintEqualTo(safe->bottomAnchor()),
      stackViewContainer_->topAnchor().constraintEqualTo(scrollView_->topAnchor()),
      stackViewContainer_->leftAnchor().constraintEqualTo(scrollView_->leftAnchor()),
      stackViewContainer_->rightAnchor().constraintEqualTo(scrollView_->rightAnchor()),
      stackViewContainer_->widthAnchor().constraintEqualTo(scrollView_->widthAnchor()),
  });
}

void StreamInactiveView::setupStack() {
  auto& stack = *stackView_;
  stack.setBackgroundColor(ui::Color::clear());
  stack.setAxis(ui::LayoutAxis::vertical);
  stack.setAlignment(traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad
                         ? ui::StackAlignment::center
                         : ui::StackAlignment::fill);
  stack.setDistribution(ui::StackDistribution::fill);
  stack.setSpacing(kSpacing);
  stack.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                ui::LayoutAxis::vertical);
  stack.setTranslatesAutoresizingMaskIntoConstraints(false);
  stackViewContainer_->addSubview(stackView_);
  // The stack's top meets the container's top and its bottom sits 14 above the container's bottom,
  // so the container height that configure and expandedHeight read is the text height plus kInset.
  ui::LayoutConstraint::activate({
      stackView_->topAnchor().constraintEqualTo(stackViewContainer_->topAnchor()),
      stackView_->leftAnchor().constraintEqualTo(stackViewContainer_->leftAnchor(), kInset),
      stackView_->rightAnchor().constraintEqualTo(stackViewContainer_->rightAnchor(), -kInset),
      stackView_->bottomAnchor().constraintEqualTo(stackViewContainer_->bottomAnchor(), -kInset),
  });
  stylePanelText(*body_);
  stack.addArrangedSubview(body_);
}

ui::CGFloat StreamInactiveView::expandedHeight() const {
  // Example with a usable height of 763 and a bottom inset of 34: content 200 gives 234, and
  // content 600 gives the cap of about 534.
  return std::min(kMaximumShare * usableHeight(),
                  stackViewContainer_->frame().size.height + bottomInset());
}

void StreamInactiveView::configure(const model::MembershipStream& stream) {
  streamId_ = stream.id;
  body_->setFont(panelTextFont());
  body_->setText(stream.plan.config.inactiveMessage);
  // With a usable height of 763, content plus inset under about 229 counts as short, so the bar
  // hides and the text moves up to 5 below the panel's top.
  const auto content = stackViewContainer_->frame().size.height + bottomInset();
  const bool isShort = content < kTopBarShare * usableHeight();
  topBarView_->setHidden(isShort);
  textTopConstraint_->setConstant(isShort ? kShortTextTop : kTextTop);
  heightConstraint_->setConstant(expandedHeight());
  scrollView_->setContentSize(
      {scrollView_->contentSize().width, stackViewContainer_->frame().size.height});
}

void StreamInactiveView::backgroundTapped() {
  const auto collapsed = collapsedHeight();
  // Any height other than exactly the collapsed one counts as expanded, so a panel shrunk part-way
  // by a pull collapses on the next tap.
  const bool collapse = height() != collapsed;
  const auto screen = delegate();
  const auto controller = screen ? screen->presentingController() : nullptr;
  // The screen's view is laid out inside the animation so the views around the panel follow it.
  // Without a delegate, controller or view, the constraint still changes, but no layout pass
  // happens here.
  const auto screenView = controller ? controller->view() : nullptr;
  ui::View::animate(kSpringDuration, 0, kSpringDamping, 0, ui::animationBeginFromCurrentState, [&] {
    heightConstraint_->setConstant(collapse ? collapsed : expandedHeight());
    inactive_view_detail::turnChevron(*topBarView_, collapse);
    if (screenView) screenView->layoutIfNeeded();
  });
}

void StreamInactiveView::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const auto y = scrollView.contentOffset().y;
  // Pulls are ignored while the bar is hidden, which configure does for short text, and once the
  // text is scrolled 5 or more.
  if (topBarView_->isHidden() || y >= kPullZone) return;
  const auto grown = y + height();
  const auto minimum = collapsedHeight();
  if (grown < minimum) inactive_view_detail::turnChevron(*topBarView_, true);
  // Small offsets repeat while the finger moves: each grows the panel, so it stops at the cap
  // that configure and the tap use (the strip wins where the cap is below it).
  const auto cap = std::max(kMaximumShare * usableHeight(), minimum);
  // Pulling down gives a negative offset. With a strip of 114, a cap of 534 and a height of 400,
  // an offset of -20 sets 380. A request of 80 stops at 114, and one of 600 stops at 534.
  ui::View::performWithoutAnimation(
      [&] { heightConstraint_->setConstant(std::clamp(grown, minimum, cap)); });
}

}  // namespace halvoran::conversation
