#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/state/app/AppState.h"
#include "model/UserType.h"
#include "net/CError.h"
#include "platform/publisher/Cancellable.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::shell {

class GlobalStatusViewController;
class UnauthenticatedViewController;

// The root controller that the host receives, the first controller of the host's navigation
// controller. It holds the library's whole interface: one content child, the signed-out screens
// or the signed-in content (the home, or on a pad the split of the home and the conversation),
// chosen from the state's access and faded in, with the connection status strip above it. It
// applies the host's configuration to its navigation item, shows application-wide errors, asks for
// the profile again when the network comes back, rebuilds its content when the text size changes
// and, once per view load, brings the patient's stored language in line with the device's.
// On a pad the conversation screen, which has no bar of its own in the split layout, writes its
// title and info item into this controller's navigation item. Main thread only.
class SessionViewController : public ui::ViewController {
 public:
  using StatePtr = std::shared_ptr<const core::App::State>;
  static constexpr double kSwitchDuration = 0.25;

  SessionViewController() = default;
  ~SessionViewController() override;

  // The three slots are made on first use.
  const std::shared_ptr<GlobalStatusViewController>& statusController();
  const std::shared_ptr<UnauthenticatedViewController>& unauthenticatedVC();
  const ui::ViewControllerPtr& rootViewController();

  void viewDidLoad() override;
  ui::StatusBarStyle preferredStatusBarStyle() const override {
    return ui::StatusBarStyle::lightContent;
  }
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  // Pushes the settings onto the host's navigation controller; nothing without one.
  void presentSettings();
  // The signed-in content: the home on a phone, the split of the home and a conversation on a pad.
  ui::ViewControllerPtr makeRootViewController();
  // Switches to the content for `state`'s access; nothing while the application is inactive or
  // when that content already shows.
  void showChild(const core::App::State& state);
  void applyConfig(const core::App::State::ConfigPtr& config);
  // Asks for the profile unless the network is known to be down, no session token is held or a
  // user is already signed in.
  void reauthenticateIfNeeded(std::optional<bool> reachable);
  void presentErrorAlert(const net::CError& error);
  // Logs out, then tells the host.
  void signOut();
  // Replaces both contents and lets the store choose again, so the new text size shows.
  void systemFontDidChange();
  void detectPreferredLanguage();
  void sendPreferredLanguage(model::LanguageType language);
  void presentSpanishLanguagePrompt();

 private:
  std::shared_ptr<SessionViewController> self();
  void observeStore();
  void handle(const StatePtr& state);
  void switchChild(const ui::ViewControllerPtr& controller);
  // The content child: the last child that is not the strip; none before the first content.
  ui::ViewControllerPtr content() const;
  // The moment access leaves `authenticated`, whether or not the application is active: every
  // screen the library opened goes and the signed-in content is let go.
  void endSession();
  void closeLibraryScreens();
  void discardSignedInContent();
  // Whether `presented` is one of the library's screens: presented by the library itself, or from
  // one of `library`'s controllers (the root, what is pushed above it) or their descendants.
  static bool isLibraryScreen(const ui::ViewControllerPtr& presented,
                              const std::vector<ui::ViewControllerPtr>& library);

  std::shared_ptr<GlobalStatusViewController> statusController_;
  std::shared_ptr<UnauthenticatedViewController> unauthenticatedVC_;
  ui::ViewControllerPtr rootViewController_;
  platform::CancellableSet cancellables_;
  bool signedIn_ = false;  // access was `authenticated` at its last version
};

}  // namespace halvoran::shell
