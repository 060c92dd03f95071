/*
 * Builds the main debug screen: four identifier labels and three action buttons in a vertical
 * stack inside a scroll view. The helpers in the anonymous namespace fetch the main store and the
 * secure store from the theme's dependency container. Each helper returns null or an empty value
 * when a piece is missing, so the screen fills in only what it can. updateLabels writes the labels
 * once on load. A long press reads the state again through handleLongPress and copies the label's
 * value, with a HUD notice. The buttons open the pinning screen, close the socket or dispatch a
 * test notification count.
 */
#include "shell/debug/DebugViewController.h"

#include <string>

#include "core/di/DI.h"
#include "core/effects/EffectPorts.h"
#include "core/session/RealtimeConnection.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/storage/HexTokenString.h"
#include "core/storage/SecStore.h"
#include "logging/Logger.h"
#include "model/Patient.h"
#include "net/HalvoranJWT.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/app/Pasteboard.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "shell/debug/DebugCertPinningViewController.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/theme/HexColor.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::shell {
namespace {

constexpr ui::CGFloat kDebugRowSpacing = 16;
constexpr ui::CGFloat kSideInset = 16;
constexpr ui::CGFloat kTopInset = 25;
// How long the HUD's copy notice stays up, in seconds.
constexpr double kCopiedMessageSeconds = 2;
// A close "without a status": the socket layer closes with no code, and the session reconnects.
constexpr int kAbnormalClosure = 1006;
constexpr int kTestNotificationCount = 99;
constexpr std::string_view kSignedOutTestUser = "1006928";
constexpr std::string_view kNotSet = "Not set.";

const core::DI& container() {
  return uikit::ThemeConfiguration::container();
}

// Null when the container has no main store; every caller then treats it as nothing to show or
// copy.
std::shared_ptr<const core::App::State> currentState() {
  const auto& store = container().resolve(core::DI::Name::mainStore);
  return store ? store->state() : nullptr;
}

std::shared_ptr<const net::HalvoranJWT> sessionToken() {
  const auto& secStore = container().resolve(core::DI::Name::secStore);
  return secStore ? secStore->jwt() : nullptr;
}

// Empty text for a signed-out session; for a user with id 42 it is "42".
std::string userIdText(const core::App::State& state) {
  const auto& user = state.currentUser.value();
  return user ? std::to_string(user->id) : std::string();
}

// Empty when no stream is active.
std::string channelIdText(const core::App::State& state) {
  const auto& stream = state.activeStream->stream.value();
  return stream ? stream->id : std::string();
}

std::optional<std::string> pushTokenText(const core::App::State& state) {
  const auto& registration = state.deviceTokenState.value();
  // Only a registered device yields a token, written as a hex string; any other registration state
  // gives nothing, which updateLabels shows as "Not set.".
  if (!registration.isRegister()) return std::nullopt;
  return core::hexTokenString(registration.token());
}

// Puts `text` on the general pasteboard and says so with the HUD's copy notice, from the main
// queue.
void copyWithMessage(std::string text, std::string message) {
  ui::Pasteboard::general().setString(std::move(text));
  // The pasteboard is written at once, but the notice is queued on the main queue; with no HUD
  // installed the copy still happens, without a notice.
  platform::Runtime::shared()->mainQueue()->async([message = std::move(message)] {
    if (const auto hud = uikit::installedHud()) {
      hud->showIconThemed(message, core::HudIcon::copy, true, kCopiedMessageSeconds);
    }
  });
}

}  // namespace

// The hex colour is parsed once here and later used as every button's title colour.
DebugViewController::DebugViewController() : quenorBlue_(uikit::colorFromHexString("#232ED1")) {}

std::shared_ptr<DebugViewController> DebugViewController::self() {
  return std::static_pointer_cast<DebugViewController>(shared_from_this());
}

void DebugViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setupViews();
}

void DebugViewController::setupViews() {
  setUpDoneItem();
  view()->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  setUpScrollView();
  setUpLabels();
  setUpButtons();
  // Without a store the labels are left with no text.
  if (const auto state = currentState()) updateLabels(*state);
}

void DebugViewController::setUpDoneItem() {
  if (!needsDoneItem(*this)) return;
  auto item = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::done);
  item->setAction(std::weak_ptr<DebugViewController>(self()), &DebugViewController::done);
  navigationItem()->setRightBarButtonItem(std::move(item));
}

void DebugViewController::setUpScrollView() {
  const auto& root = view();
  scrollView_->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  scrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(scrollView_);
  stackView_->setAxis(ui::LayoutAxis::vertical);
  stackView_->setSpacing(kDebugRowSpacing);
  stackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  scrollView_->addSubview(stackView_);
  const auto safeArea = scrollView_->safeAreaLayoutGuide();
  // The stack's sides follow the scroll view's safe area, 16 points in on each side. Its top and
  // bottom are pinned to the scroll view itself, which sets the scrollable height, and the top
  // leaves a 25-point gap.
  ui::LayoutConstraint::activate({
      scrollView_->topAnchor().constraintEqualTo(root->topAnchor()),
      scrollView_->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scrollView_->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      scrollView_->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      stackView_->leadingAnchor().constraintEqualTo(safeArea->leadingAnchor(), kSideInset),
      stackView_->trailingAnchor().constraintEqualTo(safeArea->trailingAnchor(), -kSideInset),
      stackView_->topAnchor().constraintEqualTo(scrollView_->topAnchor(), kTopInset),
      stackView_->bottomAnchor().constraintEqualTo(scrollView_->bottomAnchor()),
  });
}

void DebugViewController::setUpLabels() {
  const std::weak_ptr<DebugViewController> weak = self();
  // Each of the four labels gets its own long-press recognizer; all of them call longPressedLabel,
  // which finds the label through the recognizer's view.
  for (const auto& label : {patientIdLabel_, selectedChannelLabel_, pushTokenLabel_, jwtLabel_}) {
    label->setNumberOfLines(0);
    // Enables touches on the label so that the recognizer attached below can fire.
    label->setUserInteractionEnabled(true);
    auto press = std::make_shared<ui::LongPressGestureRecognizer>();
    press->addTarget(weak, &DebugViewController::longPressedLabel);
    label->addGestureRecognizer(press);
    stackView_->addArrangedSubview(label);
  }
}

void DebugViewController::setUpButtons() {
  using Action = void (DebugViewController::*)();
  const std::weak_ptr<DebugViewController> weak = self();
  // Raw pointers are enough here because the members own the buttons for the controller's
  // lifetime; the list order becomes the stack order, below the four labels.
  const std::initializer_list<std::tuple<ui::Button*, const char*, Action>> buttons{
      {certPinningButton_.get(), "Cert Pinning >", &DebugViewController::certPinning},
      {webSocketErrorButton_.get(), "Simulate WebSocket Error",
       &DebugViewController::simulateWebSocketError},
      {btnTestAPIEndpoint_.get(), "Test Get API Endpoint",
       &DebugViewController::testGetAPIEndpointNow},
  };
  for (const auto& [button, title, action] : buttons) {
    button->setTitle(title, ui::controlStateNormal);
    button->setTitleColor(quenorBlue_, ui::controlStateNormal);
    button->addTarget(weak, action, ui::touchUpInside);
    stackView_->addArrangedSubview(button->sharedView());
  }
}

void DebugViewController::updateLabels(const core::App::State& state) {
  // The id is computed only when a user is signed in; otherwise the label reads "Patient ID: 0".
  // With no open channel, the channel label ends after its colon.
  patientIdLabel_->setText("Patient ID: " + (state.currentUser.value() ? userIdText(state) : "0"));
  selectedChannelLabel_->setText("Selected Channel ID: " + channelIdText(state));
  pushTokenLabel_->setText("Push Token: " + pushTokenText(state).value_or(std::string(kNotSet)));
  const auto token = sessionToken();
  jwtLabel_->setText("Session Token: " + (token ? token->token() : std::string(kNotSet)));
}

void DebugViewController::longPressedLabel(ui::GestureRecognizer& sender) {
  // The recognizer's view is the label it was added to in setUpLabels.
  handleLongPress(sender.view());
}

void DebugViewController::handleLongPress(const std::shared_ptr<ui::View>& on) {
  const auto state = currentState();
  // The state is read again here rather than taken from the labels, so the value copied is the
  // current one, not the one shown at load.
  if (!on || !state) return;
  // Views are matched by pointer identity against the four labels.
  if (on == patientIdLabel_) {
    if (state->currentUser.value()) {
      copyWithMessage(userIdText(*state), "Patient ID Copied to Clipboard!");
    }
  } else if (on == selectedChannelLabel_) {
    if (auto id = channelIdText(*state); !id.empty()) {
      copyWithMessage(std::move(id), "Channel ID Copied to Clipboard!");
    }
  } else if (on == pushTokenLabel_) {
    // For the push-token label, the label is rewritten with the current token and the pasteboard
    // is left as it is.
    if (const auto token = pushTokenText(*state)) pushTokenLabel_->setText("Push Token: " + *token);
  } else if (on == jwtLabel_) {
    if (const auto token = sessionToken()) {
      copyWithMessage(token->token(), "Session Token Copied to Clipboard!");
    }
  }
}

void DebugViewController::valueChanged(ui::Control& sender) {
  (void)sender;
  if (const auto state = currentState()) updateLabels(*state);
}

void DebugViewController::certPinning() {
  // A new screen is made each time. When pushed, it has a back item and gets no Done button; when
  // presented inside a new navigation controller, it is the root and needsDoneItem gives it one.
  auto screen = std::make_shared<DebugCertPinningViewController>();
  if (const auto navigation = navigationController()) {
    navigation->pushViewController(screen, true);
    return;
  }
  present(ui::NavigationController::make(std::move(screen)), uikit::transitionsAnimate());
}

void DebugViewController::simulateWebSocketError() {
  if (const auto& connection = container().resolve(core::kRealtimeConnection)) {
    connection->disconnect(kAbnormalClosure);
  }
}

void DebugViewController::testGetAPIEndpointNow() {
  // Logged as a debug entry with no category before the store is looked up.
  logging::Logger::log([] { return std::string("testGetAPIEndpointNow()"); },
                       logging::LogType::debug, logging::LogCategory::none,
                       "testGetAPIEndpointNow()");
  const auto& store = container().resolve(core::DI::Name::mainStore);
  if (!store) return;
  const auto state = store->state();
  // For a signed-in user with id 42, the action carries a count of 99 under "42"; when signed out,
  // it uses the fixed test id instead.
  const auto user =
      state->currentUser.value() ? userIdText(*state) : std::string(kSignedOutTestUser);
  store->dispatch(core::App::Action::updateNotificationCount({{user, kTestNotificationCount}}));
}

void DebugViewController::done() {
  dismiss(true);
}

}  // namespace halvoran::shell
