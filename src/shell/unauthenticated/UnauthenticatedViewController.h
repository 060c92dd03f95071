#pragma once

#include <memory>
#include <optional>

#include "core/state/app/AppUnauthenticatedState.h"
#include "platform/publisher/Cancellable.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::shell {

// The content shown while the patient is not signed in. It follows the log-in progress in the
// state and shows one child: the loading screen while signing in, the message screen with the
// failure, or the logged-out notice. Each new version of that progress brings a new child, faded in
// over the old one; progress that changes nothing on screen (success, an unrecoverable failure)
// keeps the child. It follows the state only while shown, and catches up at its next appearance.
//
// It also notices a host that never configures the library: when the token or the credential is
// missing at an appearance, one check 10 seconds later reports access as denied if they are still
// missing. The check outlives a disappearance.
class UnauthenticatedViewController : public ui::ViewController {
 public:
  static constexpr double kCrossFadeDuration = 0.25;
  static constexpr double kCredentialsCheckDelay = 10.0;

  // True while a credentials check is armed.
  bool hasPendingCredentialsCheck() const { return timer_.isActive(); }

  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // Reports access as denied unless the token and the credential are both held now.
  void checkForCredentials();
  // Shows the child for `state`; nothing for a state that keeps the current child.
  void showContent(const core::App::UnauthenticatedState& state);

 private:
  std::shared_ptr<UnauthenticatedViewController> self();
  void observeStore();
  void armCredentialsCheck();
  void switchChild(const ui::ViewControllerPtr& child);

  platform::Cancellable timer_;
  platform::CancellableSet cancellables_;
};

}  // namespace halvoran::shell
