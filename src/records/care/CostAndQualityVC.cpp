/*
 * Builds and runs the care-guidance page. `viewDidLoad` adds the back control, styles and fills
 * the logo, labels and buttons, and then stacks them in a centred column inside a scroll view. The
 * back control observes the store while the page is shown and stops when it disappears. A change
 * of traits restyles the labels. The two buttons lead to `didTapBtn`, which pushes an
 * authenticated web page, and to `didTapStartChat`, which activates the main stream and leaves the
 * page. Both report through `sendEvent`.
 */
#include "records/care/CostAndQualityVC.h"

#include <algorithm>
#include <utility>

#include "conversation/views/SmallBodySize.h"
#include "core/analytics/ServiceAnalyticsSender.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "records/goals/GoalActions.h"
#include "shell/web/HLVAuthWebView.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/images/ImageAddress.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::records {
namespace cost_and_quality_detail {

using texts::localized;
using uikit::Styles;

// Page and activity names sent with every care event.
constexpr const char* kPageName = "care_guidance_home";
constexpr const char* kActivityType = "cost_and_quality";

// Centred, multi-line, theme-coloured text that also follows content-size changes.
void styleLabel(ui::Label& label, ui::Font font) {
  label.setFont(std::move(font));
  label.setNumberOfLines(0);
  label.setAdjustsFontForContentSizeCategory(true);
  label.setTextAlignment(ui::TextAlignment::center);
  label.setTextColor(Styles::color(Styles::Color::text));
}

void label(ui::Label& label, std::string text, const char* identifier) {
  label.setText(std::move(text));
  label.setAccessibilityIdentifier(std::string(identifier));
}

// The title is copied for display first and only then moved into the accessibility label. In the
// reverse order the button would show a moved-from string.
void button(uikit::FancyButton& button, std::string title, const char* identifier) {
  button.setTitle(title);
  button.setAccessibilityLabel(std::move(title));
  button.setAccessibilityIdentifier(std::string(identifier));
}

}  // namespace cost_and_quality_detail

using uikit::Styles;

CostAndQualityVC::CostAndQualityVC(Tag, std::string pageTitle, std::string pageBody,
                                   std::string ssoURL, std::int64_t patientId,
                                   std::string mainStreamId,
                                   std::shared_ptr<core::AnalyticsSender> analytics)
    : pageTitle_(std::move(pageTitle)),
      pageBody_(std::move(pageBody)),
      ssoURL_(std::move(ssoURL)),
      patientId_(patientId),
      mainStreamId_(std::move(mainStreamId)),
      analytics_(std::move(analytics)) {}

std::shared_ptr<CostAndQualityVC> CostAndQualityVC::make(
    std::string pageTitle, std::string pageBody, std::string ssoURL, std::int64_t patientId,
    std::string mainStreamId, std::shared_ptr<core::AnalyticsSender> analytics) {
  // Shared ownership is required, because `self()` relies on `shared_from_this`.
  return std::make_shared<CostAndQualityVC>(Tag{}, std::move(pageTitle), std::move(pageBody),
                                            std::move(ssoURL), patientId, std::move(mainStreamId),
                                            std::move(analytics));
}

// Works only after the controller is owned by a shared pointer, which `make` ensures.
std::shared_ptr<CostAndQualityVC> CostAndQualityVC::self() {
  return std::static_pointer_cast<CostAndQualityVC>(shared_from_this());
}

// The column width is the view width less 88, capped at 375. For example, 320 gives 232, and 500
// gives 375 because 412 is over the cap.
ui::CGFloat CostAndQualityVC::columnWidth(ui::CGFloat viewWidth) {
  return std::min(kMaximumWidth, viewWidth - kWidthMargin);
}

void CostAndQualityVC::viewDidLoad() {
  ViewController::viewDidLoad();
  // The views are styled and filled before `layOut` arranges them in the stack.
  backButton_ = uikit::addCancelOrBackArrow(self());
  makeViews();
  layOut();
}

void CostAndQualityVC::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Observation starts again on every appearance and is cancelled in `viewDidDisappear`, so the
  // back control only reacts while the page is on screen.
  if (backButton_) backButton_->observeStore();
}

void CostAndQualityVC::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  if (backButton_) backButton_->cancellables().cancelAll();
}

void CostAndQualityVC::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  // Restyling rebuilds the fonts from the current small body size, so the text follows a change of
  // text size.
  styleLabels();
}

// The title is 1.5 times the small body size and both body labels are 1.2 times it. For example, a
// size of 14 gives 21 and 16.8.
void CostAndQualityVC::styleLabels() {
  const auto size = conversation::smallBodySize();
  cost_and_quality_detail::styleLabel(*titleLbl_, ui::Font::boldSystemFont(size * kTitleFactor));
  for (const auto& label : {bodyLbl_, startChatBodyLbl_}) {
    cost_and_quality_detail::styleLabel(*label, ui::Font::systemFont(size * kBodyFactor));
  }
}

void CostAndQualityVC::makeViews() {
  using texts::localized;
  view()->setBackgroundColor(Styles::color(Styles::Color::background));
  const auto primary = Styles::color(Styles::Color::primary);
  // The logo is set only when the bundle image is found, but the tint and the accessibility setup
  // still apply.
  if (auto logo = Styles::bundleImage("findCareClipboardIcon")) {
    logoView_->setImage(logo->withTintColor(primary, ui::RenderingMode::alwaysTemplate));
  }
  logoView_->setTintColor(primary);
  logoView_->setIsAccessibilityElement(true);
  logoView_->setAccessibilityTraits(ui::accessibilityTraitNone);
  logoView_->setAccessibilityLabel(localized(
      texts::CareGuidanceStrings::careGuidanceLogoAccessibilityLabel, "Care Guidance Logo"));
  styleLabels();
  cost_and_quality_detail::label(*titleLbl_, pageTitle_, "title_label_identifier");
  cost_and_quality_detail::label(*bodyLbl_, pageBody_, "body_label_identifier");
  cost_and_quality_detail::label(
      *startChatBodyLbl_,
      localized(texts::CareGuidanceStrings::chatWithProviderBodyLabel,
                "Connect with a board certified physician in 60 seconds or less."),
      "start_chat_body_label_identifier");
  careGuidanceBtn_->setConfig(uikit::FancyButton::Config::outline);
  cost_and_quality_detail::button(
      *careGuidanceBtn_,
      localized(texts::CareGuidanceStrings::findLocalCareTitleLabel, "Find Local Care"),
      "care_guidance_button");
  // The button keeps only a weak reference to its target, so the controller's own button does not
  // keep the controller alive.
  careGuidanceBtn_->addTarget(std::weak_ptr(self()), &CostAndQualityVC::didTapBtn,
                              ui::touchUpInside);
  startChatBtn_->setBackground(Styles::color(Styles::Color::success));
  cost_and_quality_detail::button(
      *startChatBtn_, localized(texts::PatientStreamStrings::chatButtonTitle, "START CHAT"),
      "start_chat_button");
  startChatBtn_->addTarget(std::weak_ptr(self()), &CostAndQualityVC::didTapStartChat,
                           ui::touchUpInside);
}

// The column is centred in the scroll view, at most 375 points wide.
void CostAndQualityVC::layOut() {
  const auto& root = view();
  // A horizontal row that holds only the care-guidance button.
  const auto buttonRow = std::make_shared<ui::StackView>();
  buttonRow->setAxis(ui::LayoutAxis::horizontal);
  buttonRow->setSpacing(0);
  buttonRow->addArrangedSubview(careGuidanceBtn_);
  stack_->setAxis(ui::LayoutAxis::vertical);
  stack_->setSpacing(kStackSpacing);
  stack_->setAlignment(ui::StackAlignment::center);
  for (const ui::ViewPtr& part :
       {ui::ViewPtr(logoView_), ui::ViewPtr(titleLbl_), ui::ViewPtr(bodyLbl_),
        ui::ViewPtr(buttonRow), ui::ViewPtr(startChatBodyLbl_), ui::ViewPtr(startChatBtn_)}) {
    stack_->addArrangedSubview(part);
  }
  for (const ui::ViewPtr& v : {ui::ViewPtr(scrollView_), ui::ViewPtr(stack_)}) {
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  root->addSubview(scrollView_);
  scrollView_->addSubview(stack_);
  ui::LayoutConstraint::activate({
      scrollView_->topAnchor().constraintEqualTo(root->topAnchor()),
      scrollView_->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      scrollView_->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scrollView_->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      logoView_->widthAnchor().constraintEqualToConstant(kLogoSide),
      logoView_->heightAnchor().constraintEqualToConstant(kLogoSide),
      stack_->centerXAnchor().constraintEqualTo(scrollView_->centerXAnchor()),
      stack_->topAnchor().constraintEqualTo(scrollView_->topAnchor(), kStackTop),
      stack_->bottomAnchor().constraintEqualTo(scrollView_->bottomAnchor(), -kStackBottom),
      stack_->widthAnchor().constraintEqualToConstant(columnWidth(root->bounds().size.width)),
  });
}

void CostAndQualityVC::didTapBtn() {
  using texts::localized;
  // The page is loaded with the patient's token, so it opens only over https.
  if (!uikit::isSecureImageAddress(ssoURL_)) {
    uikit::alertBuilder()
        ->init(self(), localized(texts::SharedStrings::errorAlertTitle, "Error"),
               localized(texts::SharedStrings::somethingWentWrontTitle, "Something went wrong"),
               ui::AlertControllerStyle::alert)
        ->present();
    // Leaves before `sendEvent`, so a rejected address records no event.
    return;
  }
  // The web page is created on the first tap and pushed again on later taps.
  if (!webView_) {
    webView_ = shell::HLVAuthWebView::make(ssoURL_);
    webView_->setTitle(
        localized(texts::CareGuidanceStrings::findLocalCareTitleLabel, "Find Local Care"));
  }
  // Without a navigation controller nothing is pushed, but the event is still sent.
  if (const auto navigation = navigationController()) {
    navigation->pushViewController(webView_, uikit::transitionsAnimate());
  }
  sendEvent("care_guidance");
}

void CostAndQualityVC::didTapStartChat() {
  activateStream(mainStreamId_);
  // On a pad the page is dismissed, and elsewhere it is popped from the navigation stack. The
  // stream is activated and the event is sent either way.
  if (traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad) {
    dismiss(uikit::transitionsAnimate());
  } else if (const auto navigation = navigationController()) {
    navigation->popViewController(uikit::transitionsAnimate());
  }
  sendEvent("start_chat");
}

void CostAndQualityVC::sendEvent(std::string buttonType) {
  const auto payload =
      patientCarePayload(cost_and_quality_detail::kPageName, cost_and_quality_detail::kActivityType,
                         std::move(buttonType), std::nullopt, patientId_);
  // A sender given to `make` takes precedence. Otherwise a service sender is built from the theme
  // container on each call.
  if (analytics_) return trackPatientCare(payload, *analytics_);
  core::ServiceAnalyticsSender service(uikit::ThemeConfiguration::container());
  trackPatientCare(payload, service);
}

}  // namespace halvoran::records
