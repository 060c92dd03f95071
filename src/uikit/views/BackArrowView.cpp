/*
 * Builds the back item's content: a chevron tinted like the host's bar on the left, a round
 * error-coloured dot on the right that starts hidden, and a transparent button stretched over the
 * whole view. make() constructs the view and then runs setUp(), which adds the three parts and
 * pins them with constraints. setShowRedDot stores the flag and updateRedDot applies it, toggling
 * the dot and swapping the button's accessibility label between the plain and the red-dot text.
 */
#include "uikit/views/BackArrowView.h"

#include "platform/texts/SharedTexts.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "uikit/HostNavigation.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {
namespace {

constexpr ui::CGFloat kArrowSide = 25;
constexpr ui::CGFloat kArrowFontSize = 22;
constexpr ui::CGFloat kDotSide = 10;

std::string backText() {
  return texts::localized(texts::SharedStrings::backButtonTitle, "Back");
}

// The chevron follows the tint of the host's bar so that it matches the host's own back items.
ui::Color chevronColor() {
  if (const auto navigation = hostNavigationController()) {
    if (const auto& bar = navigation->navigationBar()) {
      if (const auto& tint = bar->explicitTintColor()) return *tint;
    }
  }
  // Reached when there is no host navigation controller, no bar, or a bar without an explicit
  // tint.
  return ui::Color::white();
}

}  // namespace

// The chevron's colour is read once here, so a later change of the bar's tint does not reach an
// existing view.
BackArrowView::BackArrowView(Tag)
    : button_(ui::Button::make()),
      arrow_(std::make_shared<ui::ImageView>(Styles::iconImage(
          chevronColor(), Styles::Icon::backChevron, {kArrowSide, kArrowSide}, kArrowFontSize))),
      redDot_(std::make_shared<ui::View>()) {
  button_->setAccessibilityLabel(backText());
  redDot_->setBackgroundColor(Styles::color(Styles::Color::error));
  redDot_->setClipsToBounds(true);
  // Hidden from the start, in step with showRedDot_ being false.
  redDot_->setHidden(true);
}

// The constructor alone leaves the parts unattached; make adds and constrains them through setUp.
std::shared_ptr<BackArrowView> BackArrowView::make() {
  auto view = std::make_shared<BackArrowView>(Tag{});
  view->setUp();
  return view;
}

void BackArrowView::setUp() {
  addSubview(arrow_);
  addSubview(redDot_);
  // Added last, so the button lies above the arrow and the dot and receives the touches.
  addSubview(button_);
  for (const auto& part : {arrow_->sharedView(), redDot_, button_->sharedView()}) {
    part->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  // Half of the 10-point side turns the 10 × 10 dot into a circle.
  redDot_->layer().cornerRadius = kDotSide / 2;
  redDot_->layer().cornerCurve = ui::CornerCurve::circular;
  // The arrow sits 5 points past the left edge (constant -5), the dot 10 inside the right edge,
  // both centred vertically; the button covers the whole view.
  ui::LayoutConstraint::activate({
      arrow_->widthAnchor().constraintEqualToConstant(kArrowSide),
      arrow_->heightAnchor().constraintEqualToConstant(kArrowSide),
      arrow_->leftAnchor().constraintEqualTo(leftAnchor(), -5),
      arrow_->centerYAnchor().constraintEqualTo(centerYAnchor()),
      redDot_->widthAnchor().constraintEqualToConstant(kDotSide),
      redDot_->heightAnchor().constraintEqualToConstant(kDotSide),
      redDot_->rightAnchor().constraintEqualTo(rightAnchor(), -10),
      redDot_->centerYAnchor().constraintEqualTo(centerYAnchor()),
      button_->leftAnchor().constraintEqualTo(leftAnchor()),
      button_->rightAnchor().constraintEqualTo(rightAnchor()),
      button_->topAnchor().constraintEqualTo(topAnchor()),
      button_->bottomAnchor().constraintEqualTo(bottomAnchor()),
  });
}

void BackArrowView::setShowRedDot(bool show) {
  showRedDot_ = show;
  updateRedDot();
}

// The label and the dot both follow showRedDot_, so what is spoken always matches what is shown.
void BackArrowView::updateRedDot() {
  button_->setAccessibilityLabel(
      showRedDot_
          ? texts::localized(texts::SharedStrings::redDotBackButtonTitle, "Back, red dot shown")
          : backText());
  redDot_->setHidden(!showRedDot_);
}

}  // namespace halvoran::uikit
