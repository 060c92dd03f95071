/*
 * Shows one signed-out child at a time and swaps it with a cross-fade. While on screen, the
 * controller follows the store's unauthenticated state through `showContent`, and `childFor` picks
 * the logged-out panel, the loading screen or the error panel. When the secure store is not
 * configured at appearance, a delayed check runs after `kCredentialsCheckDelay`. If the store is
 * still unconfigured then, it dispatches `accessDenied` with a generic error. The store
 * subscription lives from each appearance to the next disappearance.
 */
#include "shell/unauthenticated/UnauthenticatedViewController.h"

#include <chrono>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/app/AppState.h"
#include "core/storage/SecStore.h"
#include "core/versions/DoWithVersion.h"
#include "net/CError.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/SharedTexts.h"
#include "shell/unauthenticated/LoadingViewController.h"
#include "shell/unauthenticated/MessageViewController.h"
#include "uikit/helpers/ViewHelpers.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::shell {
namespace unauthenticated_view_controller_detail {

using State = core::App::UnauthenticatedState;

// The child for `state`; none when the current child stays.
ui::ViewControllerPtr childFor(const State& state) {
  // Being logged out takes precedence over any sign-in status.
  if (state.isLoggedOut()) {
    return std::make_shared<MessageViewController>(std::nullopt,
                                                   MessageViewController::Config::loggedOut);
  }
  // When not logged out, a sign-in status is expected and is dereferenced without a check.
  const auto& status = *state.logInStatus();
  if (status.is<State::Status::None>()) return std::make_shared<LoadingViewController>();
  if (const auto* error = status.failure()) {
    return std::make_shared<MessageViewController>(*error, MessageViewController::Config::error);
  }
  // Any other status, such as one in progress, keeps the current child.
  return nullptr;
}

bool isConfigured() {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::secStore);
  // No secure store registered counts as not configured.
  return store && store->isConfigured();
}

}  // namespace unauthenticated_view_controller_detail

std::shared_ptr<UnauthenticatedViewController> UnauthenticatedViewController::self() {
  return std::static_pointer_cast<UnauthenticatedViewController>(shared_from_this());
}

void UnauthenticatedViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  // The subscription is made on each appearance and cancelled on disappearance, so only a visible
  // screen reacts to the store.
  observeStore();
  if (!unauthenticated_view_controller_detail::isConfigured()) armCredentialsCheck();
}

void UnauthenticatedViewController::viewDidDisappear(bool animated) {
  ui::ViewController::viewDidDisappear(animated);
  cancellables_.cancelAll();
}

void UnauthenticatedViewController::observeStore() {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  if (!store) return;
  cancellables_.insert(store->publisher()
                           .receive(platform::Runtime::shared()->mainQueue())
                           .sink([weak = std::weak_ptr(self())](const auto& state) {
                             const auto screen = weak.lock();
                             if (!screen) return;
                             const auto& progress = state->unauthenticatedState;
                             // The child is rebuilt through `DoWithVersion` on the
                             // unauthenticated-state field, not on every state the store delivers.
                             core::DoWithVersion(screen, progress,
                                                 [&] { screen->showContent(progress.value()); });
                           }));
}

// One check at a time: a new appearance within the 10 seconds starts the wait again instead of
// reporting twice.
void UnauthenticatedViewController::armCredentialsCheck() {
  const auto delay = std::chrono::duration_cast<platform::Duration>(
      std::chrono::duration<double>(kCredentialsCheckDelay));
  const auto& runtime = platform::Runtime::shared();
  // The callback captures the controller weakly, so a pending check does not keep it alive.
  timer_ = runtime->scheduler()->after(delay, runtime->mainQueue(), [weak = std::weak_ptr(self())] {
    if (const auto screen = weak.lock()) screen->checkForCredentials();
  });
}

void UnauthenticatedViewController::checkForCredentials() {
  timer_.cancel();
  // The configuration is checked again when the delay ends; if the store became configured in the
  // meantime, nothing is reported.
  if (unauthenticated_view_controller_detail::isConfigured()) return;
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  if (!store) return;
  net::CError error;
  error.title = texts::localized(texts::SharedStrings::errorAlertTitle, "Error");
  // The error has an unknown HTTP status and localised generic texts.
  error.httpStatus = net::HTTPStatus::unknown;
  error.message =
      texts::localized(texts::SharedStrings::somethingWentWrontTitle, "Something went wrong");
  store->dispatch(core::App::Action::accessDenied(std::move(error)));
}

void UnauthenticatedViewController::showContent(const core::App::UnauthenticatedState& state) {
  // A null result from `childFor` leaves the current child in place.
  if (auto child = unauthenticated_view_controller_detail::childFor(state)) switchChild(child);
}

// The new child fades in over the old one, which leaves once the fade has finished.
void UnauthenticatedViewController::switchChild(const ui::ViewControllerPtr& child) {
  const auto& root = view();
  const auto& incoming = child->view();
  // The incoming view starts transparent and is pinned and laid out before the animation, so only
  // its alpha animates.
  incoming->setAlpha(0);
  root->addSubview(incoming);
  uikit::pinToEdges(*incoming, *root);
  root->layoutIfNeeded();
  const auto& current = children();
  // The first child is taken as the one that leaves.
  const ui::ViewControllerPtr old = current.empty() ? nullptr : current.front();
  // The containment calls follow the required order: `willMove(nullptr)` on the old child,
  // `addChild` for the new one, and `didMove` for the new one once the fade completes.
  if (old) old->willMove(nullptr);
  addChild(child);
  // The old view is used only if it is already loaded, so the fade never forces it to load.
  const auto outgoing = old && old->isViewLoaded() ? old->view() : nullptr;
  ui::View::animate(
      kCrossFadeDuration,
      [outgoing, incoming] {
        if (outgoing) outgoing->setAlpha(0);
        incoming->setAlpha(1);
      },
      [weak = std::weak_ptr(self()), old, outgoing, child](bool) {
        if (outgoing) outgoing->removeFromSuperview();
        if (old) old->removeFromParent();
        if (const auto screen = weak.lock()) child->didMove(screen);
      });
}

}  // namespace halvoran::shell
