/*
 * Builds a signed-out message screen once, in `setupViews`. It first gives the panel its
 * configuration, then asks the installed host delegate for a view: for the error configuration
 * that is the view for the store's current SDK error, otherwise the logged-out view. A host view
 * is centred at its own frame size. Otherwise the library's panel shows the static `title` and
 * `message` for this screen's configuration and error, centred, capped in width and held to the
 * safe area's sides.
 */
#include "shell/unauthenticated/MessageViewController.h"

#include <halvoran/HalvoranDelegate.h>

#include "conversation/cells/MessageView.h"
#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "model/helpers/StringHelpers.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/values/Color.h"
#include "shell/unauthenticated/HostViews.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::shell {
namespace message_view_controller_detail {

// Each of the two screen configurations maps to the panel configuration of the same meaning.
conversation::MessageView::Config panelConfig(MessageViewController::Config config) {
  return config == MessageViewController::Config::error
             ? conversation::MessageView::Config::error
             : conversation::MessageView::Config::loggedOut;
}

// The host's view for the process's configuration error; null without a store.
std::shared_ptr<ui::View> hostViewForStateError(const std::shared_ptr<HalvoranDelegate>& delegate) {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  // Uses the store's state at the time of the call, so an error dispatched later is not reflected.
  return store ? hostErrorView(*store->state(), delegate) : nullptr;
}

}  // namespace message_view_controller_detail

std::string MessageViewController::title(Config config, const std::optional<net::CError>& error) {
  // The logged-out configuration ignores any error it was given. The error configuration with no
  // error gives an empty title.
  if (config == Config::loggedOut) {
    return model::uppercased(
        texts::localized(texts::UnauthenticatedStrings::loggedOutTitle, "Logged Out"));
  }
  return error ? error->title : std::string();
}

std::string MessageViewController::message(Config config, const std::optional<net::CError>& error) {
  if (config == Config::loggedOut) {
    return texts::localized(texts::UnauthenticatedStrings::loggedOutMessage,
                            "You have been logged out. Please log back in.");
  }
  return error ? error->message : std::string();
}

MessageViewController::MessageViewController(std::optional<net::CError> error, Config config)
    : error_(std::move(error)), config_(config), messageView_(conversation::MessageView::make()) {}

void MessageViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setupViews();
}

void MessageViewController::setupViews() {
  // White in the dark appearance too: the panel's pictures are drawn for it.
  view()->setBackgroundColor(ui::Color::white());
  // The panel is configured even when a host view ends up replacing it.
  messageView_->setConfig(message_view_controller_detail::panelConfig(config_));
  // When the host supplies a view, the panel is never added to the screen.
  if (const auto host = hostView()) {
    showHostView(host);
    return;
  }
  showMessageView();
}

std::shared_ptr<ui::View> MessageViewController::hostView() const {
  const auto delegate = installedHostDelegate();
  // Without a delegate the screen falls back to the library's panel.
  if (!delegate) return nullptr;
  // The host is asked about the process's configuration error, not about this screen's error.
  return config_ == Config::error ? message_view_controller_detail::hostViewForStateError(delegate)
                                  : delegate->viewForLoggedOut();
}

void MessageViewController::showHostView(const std::shared_ptr<ui::View>& host) {
  const auto& root = view();
  // The frame is read before the view is added. Its size becomes fixed width and height
  // constraints, so a host view with a zero frame shows at zero size.
  const auto frame = host->frame();
  root->addSubview(host);
  host->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      host->widthAnchor().constraintEqualToConstant(frame.width()),
      host->heightAnchor().constraintEqualToConstant(frame.height()),
      host->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      host->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
  });
}

void MessageViewController::showMessageView() {
  const auto& root = view();
  messageView_->setTitle(title(config_, error_));
  messageView_->setMessage(message(config_, error_));
  root->addSubview(messageView_);
  messageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  const auto safe = root->safeAreaLayoutGuide();
  // The sides follow the safe area below the required width cap. On a 768-point-wide safe area the
  // sides give way and the panel is 375 wide and centred; on 320 the sides hold and it is 320
  // wide.
  auto left = messageView_->leftAnchor().constraintEqualTo(safe->leftAnchor());
  auto right = messageView_->rightAnchor().constraintEqualTo(safe->rightAnchor());
  left->setPriority(kEdgePriority);
  right->setPriority(kEdgePriority);
  ui::LayoutConstraint::activate({
      std::move(left),
      std::move(right),
      messageView_->widthAnchor().constraintLessThanOrEqualToConstant(kMaximumMessageWidth),
      messageView_->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      messageView_->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
  });
}

}  // namespace halvoran::shell
