/*
 * Builds the delete-account confirmation screen and runs the deletion. viewDidLoad creates every
 * view through setupViews, which reads the customer from the main store. Only when a customer is
 * present does layOut fill a vertical stack inside a scroll view with the bold question, the
 * customer's legal text and a row holding DELETE and CANCEL. Both buttons call back through a weak
 * pointer to the screen. The back arrow added after setup follows the store only between
 * viewWillAppear and viewDidDisappear.
 */
#include "settings/support/DeleteMyAccountViewController.h"

#include "core/di/DI.h"
#include "core/effects/SessionEffects.h"
#include "core/state/MainStore.h"
#include "model/Customer.h"
#include "platform/foundation/TestSuite.h"
#include "platform/texts/AccountTexts.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/values/Font.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::settings {

namespace delete_account_detail {
// Taken off the body size before the scale factors. With a 17-point body this gives 15, so the
// header is 15 × 1.5 = 22.5 points and the legal text 15 × 1.1 = 16.5.
constexpr ui::CGFloat kTextSizeDrop = 2;

// Read from the user's current body text style on each call, so a label made later follows a
// changed text size.
ui::CGFloat deleteScreenBodySize() {
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize() - kTextSizeDrop;
}

// Setting numberOfLines to 0 with word wrapping lets long legal text grow to any height inside the
// stack.
std::shared_ptr<ui::Label> deleteScreenLabel(std::string text, ui::Font font) {
  auto label = std::make_shared<ui::Label>();
  label->setText(std::move(text));
  label->setFont(std::move(font));
  label->setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  label->setTextAlignment(ui::TextAlignment::left);
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  return label;
}
}  // namespace delete_account_detail

std::shared_ptr<DeleteMyAccountViewController> DeleteMyAccountViewController::make() {
  return std::make_shared<DeleteMyAccountViewController>();
}

void DeleteMyAccountViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setupViews();
  // Added after setupViews returns, so the back arrow is there even when no customer was found.
  backButton_ = uikit::addBackArrow(shared_from_this());
}

void DeleteMyAccountViewController::setupViews() {
  using namespace delete_account_detail;
  // Every view is created before the customer check, so the getters return objects even when the
  // screen stays blank.
  stackView_ = std::make_shared<ui::StackView>();
  headerLabal_ =
      deleteScreenLabel(texts::localized(texts::DeleteMyAccountStrings::headerLabelTitle,
                                         "Are you sure you want to delete your account?"),
                        ui::Font::boldSystemFont(deleteScreenBodySize() * 1.5));
  bodyLabel_ = std::make_shared<ui::Label>();
  buttonStackView_ = std::make_shared<ui::StackView>();
  deleteButton_ = uikit::FancyButton::make();
  cancelButton_ = uikit::FancyButton::make();
  // With no store or no customer the function returns here. layOut, the only place views enter the
  // hierarchy and the title is set, never runs.
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  const auto& customer = store ? store->state()->customer.value() : nullptr;
  if (!customer) return;
  layOut(customer->deleteAccountLegalText);
}

void DeleteMyAccountViewController::layOut(const std::string& legalText) {
  using namespace delete_account_detail;
  navigationItem()->setTitle(texts::localized(texts::DeleteMyAccountStrings::navTitle, "Delete"));
  const auto& root = view();
  root->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  root->addSubview(scrollView_);
  scrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto content = std::make_shared<ui::View>();
  scrollView_->addSubview(content);
  content->setTranslatesAutoresizingMaskIntoConstraints(false);
  content->addSubview(stackView_);
  stackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The content's width equals the scroll view's, so the content never scrolls sideways. The
  // stack's bottom pinned to the content's bottom sets the scrollable height, so long legal text
  // scrolls. The stack sits 30 points from the top and 20 from each side.
  ui::LayoutConstraint::activate({
      scrollView_->topAnchor().constraintEqualTo(root->topAnchor()),
      scrollView_->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scrollView_->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      scrollView_->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      content->topAnchor().constraintEqualTo(scrollView_->topAnchor()),
      content->leadingAnchor().constraintEqualTo(scrollView_->leadingAnchor()),
      content->trailingAnchor().constraintEqualTo(scrollView_->trailingAnchor()),
      content->bottomAnchor().constraintEqualTo(scrollView_->bottomAnchor()),
      content->widthAnchor().constraintEqualTo(scrollView_->widthAnchor()),
      stackView_->topAnchor().constraintEqualTo(content->topAnchor(), 30),
      stackView_->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 20),
      stackView_->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -20),
      stackView_->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
  });
  stackView_->setAxis(ui::LayoutAxis::vertical);
  stackView_->setAlignment(ui::StackAlignment::fill);
  stackView_->setDistribution(ui::StackDistribution::fill);
  stackView_->setSpacing(18);

  stackView_->addArrangedSubview(headerLabal_);
  const auto body =
      deleteScreenLabel(legalText, ui::Font::systemFont(deleteScreenBodySize() * 1.1));
  // The placeholder label from setupViews is replaced by the one carrying the legal text.
  bodyLabel_ = body;
  stackView_->addArrangedSubview(bodyLabel_);
  // Sets 15 points between the legal text and the button row, instead of the stack's usual 18.
  stackView_->setCustomSpacing(15, *bodyLabel_);

  buttonStackView_->setAxis(ui::LayoutAxis::horizontal);
  // With fillEqually both buttons get one width, so DELETE's 100-point minimum below sets CANCEL's
  // width too.
  buttonStackView_->setDistribution(ui::StackDistribution::fillEqually);
  buttonStackView_->setAlignment(ui::StackAlignment::center);
  buttonStackView_->setSpacing(15);
  stackView_->addArrangedSubview(buttonStackView_);

  // Held weakly by both button targets, so the buttons do not keep the screen alive.
  const auto self = std::weak_ptr<DeleteMyAccountViewController>(
      std::static_pointer_cast<DeleteMyAccountViewController>(shared_from_this()));
  deleteButton_->setConfig(uikit::FancyButton::Config::normal);
  deleteButton_->setTitle(
      texts::localized(texts::DeleteMyAccountStrings::deleteButtonTitle, "DELETE"));
  deleteButton_->widthAnchor().constraintGreaterThanOrEqualToConstant(100)->setActive(true);
  deleteButton_->addTarget(self, &DeleteMyAccountViewController::deleteButtonTapped,
                           ui::touchUpInside);
  buttonStackView_->addArrangedSubview(deleteButton_);

  cancelButton_->setBackground(uikit::Styles::color(uikit::Styles::Color::text));
  cancelButton_->setConfig(uikit::FancyButton::Config::outline);
  cancelButton_->setTitle(
      texts::localized(texts::DeleteMyAccountStrings::cancelButtonTitle, "CANCEL"));
  cancelButton_->addTarget(self, &DeleteMyAccountViewController::cancelButtonTapped,
                           ui::touchUpInside);
  buttonStackView_->addArrangedSubview(cancelButton_);
}

// Deletes at once; taps are ignored while the request runs, and a failure lets DELETE try again.
void DeleteMyAccountViewController::deleteButtonTapped(ui::Control&) {
  // The loading flag is the only guard against a second request: a tap while one runs returns
  // here.
  if (deleteButton_->loading()) return;
  deleteButton_->setLoading(true);
  // The completion takes no result, so loading stops the same way after success or failure. It is
  // moved to the main queue before touching the button, and does nothing if the button is gone.
  const auto button = std::weak_ptr<uikit::FancyButton>(deleteButton_);
  core::deleteAccount(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(),
                      [button] {
                        uikit::runOnMain([button] {
                          if (const auto b = button.lock()) b->setLoading(false);
                        });
                      });
}

void DeleteMyAccountViewController::cancelButtonTapped(ui::Control&) {
  if (const auto navigation = navigationController()) {
    // Animated except under the test suite.
    navigation->popViewController(!platform::isRunningTestSuite());
  }
}

void DeleteMyAccountViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // observeStore runs on each appearance and cancelAll on each disappearance, so the arrow's
  // subscription lives only while the screen is visible.
  if (backButton_) backButton_->observeStore();
}

void DeleteMyAccountViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  if (backButton_) backButton_->cancellables().cancelAll();
}

}  // namespace halvoran::settings
