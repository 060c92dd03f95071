/*
 * Builds the signature capture screen. The constructor styles CLEAR; viewDidLoad then adds the bar
 * buttons, the dark background, the box and the button, in that order. Accept renders the drawing
 * and passes it to the weakly held delegate, while Cancel only dismisses. The bar items and CLEAR
 * call back through weak pointers, so they never keep the screen alive. A size change rescales the
 * strokes by the ratio of the new height to the old one.
 */
#include "forms/signature/HLVSignatureVC.h"

#include "forms/signature/SignatureCanvas.h"
#include "platform/texts/FormTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/app/Accessibility.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/controller/TransitionCoordinator.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {

// Styles the button only; layOutClearButton adds it to the box later.
HLVSignatureVC::HLVSignatureVC(Tag) {
  btnClear_->setBackground(uikit::Styles::color(uikit::Styles::Color::error));
  btnClear_->setConfig(uikit::FancyButton::Config::normal);
  btnClear_->setMaxTextSize(kClearMaxTextSize);
  const auto clear = texts::localized(texts::SignatureStrings::clearButton, "CLEAR");
  btnClear_->setTitle(clear);
  btnClear_->setAccessibilityLabel(clear);
}

std::shared_ptr<HLVSignatureVC> HLVSignatureVC::make() {
  return std::make_shared<HLVSignatureVC>(Tag{});
}

// Valid only once make has put the screen under shared ownership.
std::shared_ptr<HLVSignatureVC> HLVSignatureVC::self() {
  return std::static_pointer_cast<HLVSignatureVC>(shared_from_this());
}

void HLVSignatureVC::viewDidLoad() {
  ViewController::viewDidLoad();
  setUpBarButtons();
  view()->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::backgroundDark));
  // The box must exist in the view first, because CLEAR is added to it and constrained against it.
  layOutBox();
  layOutClearButton();
}

void HLVSignatureVC::setUpBarButtons() {
  const auto weakSelf = std::weak_ptr(self());
  auto cancel = std::make_shared<ui::BarButtonItem>(
      texts::localized(texts::SharedStrings::cancelButtonTitle, "Cancel"),
      ui::BarButtonItemStyle::plain);
  cancel->setAction(weakSelf, &HLVSignatureVC::cancelButtonTapped);
  auto accept = std::make_shared<ui::BarButtonItem>(
      texts::localized(texts::SignatureStrings::acceptButton, "Accept"),
      ui::BarButtonItemStyle::done);
  accept->setAction(weakSelf, &HLVSignatureVC::saveButtonTapped);
  navigationItem()->setLeftBarButtonItem(std::move(cancel));
  navigationItem()->setRightBarButtonItems({std::move(accept)});
}

// Centred, three times as wide as high, at most 600 high, and as large as fits a point inside
// the safe area (the preferred sizes give way to the limits).
void HLVSignatureVC::layOutBox() {
  const auto& root = view();
  auto& box = *signatureView_;
  box.layer().cornerRadius = kCornerRadius;
  box.setClipsToBounds(true);
  box.setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(signatureView_);
  const auto safe = root->safeAreaLayoutGuide();
  // The fill wishes sit at defaultHigh, so they give way to the required 3:1 ratio, the 600 cap
  // and the insets. In a 390×800 safe area the width wish of 388 wins, the ratio makes the height
  // 129.3, and the box is 388×129.3.
  auto fullWidth = box.widthAnchor().constraintEqualTo(safe->widthAnchor(), -2 * kSafeInset);
  fullWidth->setPriority(ui::LayoutPriority::defaultHigh());
  auto fullHeight = box.heightAnchor().constraintEqualTo(safe->heightAnchor(), -2 * kSafeInset);
  fullHeight->setPriority(ui::LayoutPriority::defaultHigh());
  // Required: centred, width three times the height, at most 600 high, and every edge at least
  // kSafeInset inside the safe area.
  ui::LayoutConstraint::activate({
      box.centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      box.centerYAnchor().constraintEqualTo(root->centerYAnchor()),
      box.widthAnchor().constraintEqualTo(
          box.heightAnchor(), ui::Multiplier{signatureCanvasWidth / signatureCanvasHeight}),
      box.heightAnchor().constraintLessThanOrEqualToConstant(signatureCanvasHeight),
      box.topAnchor().constraintGreaterThanOrEqualTo(safe->topAnchor(), kSafeInset),
      box.bottomAnchor().constraintLessThanOrEqualTo(safe->bottomAnchor(), -kSafeInset),
      box.leadingAnchor().constraintGreaterThanOrEqualTo(safe->leadingAnchor(), kSafeInset),
      box.trailingAnchor().constraintLessThanOrEqualTo(safe->trailingAnchor(), -kSafeInset),
      fullWidth,
      fullHeight,
  });
}

void HLVSignatureVC::layOutClearButton() {
  auto& button = *btnClear_;
  button.addTarget(std::weak_ptr(self()), &HLVSignatureVC::clearButtonTapped, ui::touchUpInside);
  button.setTranslatesAutoresizingMaskIntoConstraints(false);
  signatureView_->addSubview(btnClear_);
  // Sits 5 points in from the box's bottom-trailing corner, at least 80 wide and exactly 30 high.
  ui::LayoutConstraint::activate({
      button.trailingAnchor().constraintEqualTo(signatureView_->trailingAnchor(), -kClearInset),
      button.bottomAnchor().constraintEqualTo(signatureView_->bottomAnchor(), -kClearInset),
      button.widthAnchor().constraintGreaterThanOrEqualToConstant(kClearMinWidth),
      button.heightAnchor().constraintEqualToConstant(kClearHeight),
  });
}

void HLVSignatureVC::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // An accessibility announcement is posted every time the screen appears.
  ui::Accessibility::post(
      ui::AccessibilityNotification::announcement,
      texts::localized(
          texts::SignatureStrings::signHereAccessibilityAnnouncement,
          "Sign on this screen with your finger, the signing location is centered on "
          "the screen filling the full width on iPhone and index card sized on iPad."));
}

void HLVSignatureVC::saveButtonTapped() {
  const auto& drawing = signatureView_->canvas()->drawing();
  // Empty bounds mean nothing was drawn; Accept then sends nothing and simply closes the screen,
  // just as Cancel does.
  if (!drawing.bounds().isEmpty()) {
    const auto image = signatureView_->renderedImage();
    const auto listener = delegate();
    // With no image or no delegate, nothing is sent.
    if (image && listener) listener->signatureCaptured(*image);
  }
  dismiss(uikit::transitionsAnimate());
}

void HLVSignatureVC::cancelButtonTapped() {
  dismiss(uikit::transitionsAnimate());
}

void HLVSignatureVC::clearButtonTapped() {
  // The delegate is not told that the drawing was cleared.
  signatureView_->canvas()->setDrawing(ui::Drawing());
}

void HLVSignatureVC::viewWillTransition(
    ui::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
  ViewController::viewWillTransition(size, coordinator);
  // Read before the transition starts; the block then runs while the box already has its new size,
  // so 600 shrinking to 300 halves the strokes. A screen that is gone by then is skipped.
  const auto oldHeight = signatureView_->bounds().height();
  coordinator->animateAlongside({}, [weakSelf = std::weak_ptr(self()), oldHeight] {
    const auto screen = weakSelf.lock();
    if (!screen) return;
    const auto& box = screen->signatureView_;
    box->rescaleDrawing(box->bounds().height(), oldHeight);
  });
}

}  // namespace halvoran::forms
