/*
 * Builds the certificate-pinning debug screen: a scroll view holding one vertical stack of
 * headings, switches and certificate lists. setupViews lays the views out once on load, and
 * updateUI then copies the shared pinning handler's flags and certificate lists into them. Each
 * switch reports to valueChanged, which writes the handler and calls updateUI again, so what the
 * screen shows is always read back from the handler. needsDoneItem, which the other debug screen
 * also uses, decides whether a Done button closes it.
 */
#include "shell/debug/DebugCertPinningViewController.h"

#include "net/CertPinningHandler.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "shell/debug/CertificateList.h"
#include "uikit/theme/Styles.h"

namespace halvoran::shell {
namespace {

constexpr ui::CGFloat kScrollInset = 16;
constexpr ui::CGFloat kPinningRowSpacing = 16;
constexpr ui::CGFloat kListFontSize = 12;

}  // namespace

bool needsDoneItem(const ui::ViewController& screen) {
  const auto navigation = screen.navigationController();
  return !navigation || !navigation->navigationBar()->backItem();
}

// shared_from_this works only once a shared_ptr owns the controller, as make_shared in
// DebugViewController::certPinning provides; the cast narrows the pointer it returns to this
// class.
std::shared_ptr<DebugCertPinningViewController> DebugCertPinningViewController::self() {
  return std::static_pointer_cast<DebugCertPinningViewController>(shared_from_this());
}

// Views are built before the first refresh, so updateUI always finds the switches and list labels
// already in the stack.
void DebugCertPinningViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setupViews();
  updateUI();
}

void DebugCertPinningViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  updateUI();
}

void DebugCertPinningViewController::setupViews() {
  setUpDoneItem();
  view()->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  setUpScrollView();
  setUpRows();
}

void DebugCertPinningViewController::setUpDoneItem() {
  if (!needsDoneItem(*this)) return;
  auto item = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::done);
  // The item holds the controller only weakly; the controller owns the item through its navigation
  // item, so a strong reference would keep both alive.
  item->setAction(std::weak_ptr<DebugCertPinningViewController>(self()),
                  &DebugCertPinningViewController::done);
  navigationItem()->setRightBarButtonItem(std::move(item));
}

// The stack is as wide as the root view, so its content reaches 32 points past the scroll view's
// inset frame.
void DebugCertPinningViewController::setUpScrollView() {
  const auto& root = view();
  root->addSubview(scrollView_);
  scrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  stackView_->setAxis(ui::LayoutAxis::vertical);
  stackView_->setSpacing(kPinningRowSpacing);
  stackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  scrollView_->addSubview(stackView_);
  // Pinning the stack's four edges to the scroll view gives the scroll view its content size, and
  // the width constraint fixes that size across, so only the height grows with the rows.
  ui::LayoutConstraint::activate({
      scrollView_->topAnchor().constraintEqualTo(root->topAnchor(), kScrollInset),
      scrollView_->leadingAnchor().constraintEqualTo(root->leadingAnchor(), kScrollInset),
      scrollView_->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -kScrollInset),
      scrollView_->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -kScrollInset),
      stackView_->topAnchor().constraintEqualTo(scrollView_->topAnchor()),
      stackView_->leadingAnchor().constraintEqualTo(scrollView_->leadingAnchor()),
      stackView_->trailingAnchor().constraintEqualTo(scrollView_->trailingAnchor()),
      stackView_->bottomAnchor().constraintEqualTo(scrollView_->bottomAnchor()),
      stackView_->widthAnchor().constraintEqualTo(root->widthAnchor()),
  });
}

void DebugCertPinningViewController::setUpRows() {
  certPinningLabel_->setText("SSL Pinning Enabled:");
  invalidateBakedInLabel_->setText("Invalidate Baked In Certs:");
  autoRecoveryLabel_->setText("Auto-Recovery Enabled:");
  mainBundleCertsLabel_->setText("Main Bundle Certificates:");
  sdkBundleCertsLabel_->setText("SDK Bundle Certificates:");
  const std::weak_ptr<DebugCertPinningViewController> weak = self();
  // All three switches share one action and a weak target; valueChanged tells them apart by
  // address.
  for (const auto& control : {certPinningSwitch_, invalidateBakedInSwitch_, autoRecoverySwitch_}) {
    control->addTarget(weak, &DebugCertPinningViewController::valueChanged, ui::valueChanged);
  }
  for (const auto& list : {mainBundleCertificateListLabel_, sdkBundleCertificateListLabel_}) {
    // Zero lines lets each certificate list wrap onto as many lines as it needs.
    list->setNumberOfLines(0);
    list->setFont(ui::Font::systemFont(kListFontSize));
  }
  // Each heading sits directly above its switch or list, ten views in all, in the order given
  // here.
  for (const ui::ViewPtr& row : std::initializer_list<ui::ViewPtr>{
           certPinningLabel_, certPinningSwitch_, invalidateBakedInLabel_, invalidateBakedInSwitch_,
           autoRecoveryLabel_, autoRecoverySwitch_, mainBundleCertsLabel_,
           mainBundleCertificateListLabel_, sdkBundleCertsLabel_, sdkBundleCertificateListLabel_}) {
    stackView_->addArrangedSubview(row);
  }
}

void DebugCertPinningViewController::updateUI() {
  const auto& handler = net::CertPinningHandler::shared();
  certPinningSwitch_->setOn(handler.certPinningEnabled(), false);
  invalidateBakedInSwitch_->setOn(handler.invalidateBakedInCerts(), false);
  autoRecoverySwitch_->setOn(handler.autoRecoveryEnabled(), false);
  // Both lists are rebuilt from the handler on every refresh, so they follow any change a switch
  // has just made.
  mainBundleCertificateListLabel_->setText(mainBundleCertificateList(handler));
  sdkBundleCertificateListLabel_->setText(sdkBundleCertificateList(handler));
}

void DebugCertPinningViewController::valueChanged(ui::Control& sender) {
  auto& handler = net::CertPinningHandler::shared();
  // The sender is matched by address against the three owned switches, and the new flag is read
  // from the switch itself.
  if (&sender == certPinningSwitch_.get()) {
    handler.setCertPinningEnabled(certPinningSwitch_->isOn());
  } else if (&sender == invalidateBakedInSwitch_.get()) {
    handler.setInvalidateBakedInCerts(invalidateBakedInSwitch_->isOn());
  } else if (&sender == autoRecoverySwitch_.get()) {
    handler.setAutoRecoveryEnabled(autoRecoverySwitch_->isOn());
  }
  // Refreshing after the write makes the switches show what the handler now holds.
  updateUI();
}

void DebugCertPinningViewController::done() {
  dismiss(true);
}

}  // namespace halvoran::shell
