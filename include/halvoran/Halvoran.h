#pragma once

#include <halvoran/HalvoranCertificates.h>
#include <halvoran/HalvoranChannel.h>
#include <halvoran/HalvoranConfig.h>
#include <halvoran/HalvoranDelegate.h>
#include <halvoran/HalvoranResult.h>
#include <halvoran/HalvoranTokenState.h>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/UserNotifications.h"

namespace halvoran {

namespace ui {
class ViewController;
}

// The one object through which a host drives the library. Every call returns at once; what it
// starts lands in the library's state later, once the store has processed it.
class Halvoran {
 public:
  using Completion = std::function<void(HalvoranResult)>;

  // The one instance, made on first use (also when threads race for it).
  static Halvoran& singleton();

  Halvoran(const Halvoran&) = delete;
  Halvoran& operator=(const Halvoran&) = delete;

  // Signs the host's patient in with the SDK token and the secret. Failures found at once reach
  // `completion` on the caller's thread before this returns; the outcome of the sign-in arrives
  // later on the main queue. The completion stays stored: it is called again on later sign-ins
  // (`success`) and refusals (`invalidToken`) until another configuration call replaces it.
  void configureWithToken(const std::string& token, const std::string& secret,
                          Completion completion);

  // Where the host's token stands: `valid` once a patient signed in, `invalid` once a token was
  // refused. Log-out leaves it as it was.
  HalvoranTokenState tokenState() const;

  // ---- push notifications
  // A payload (`userInfo`) is the notification's JSON text as the host received it.

  // Hands over the push device token. The library saves it and registers it with the service once
  // a patient is signed in, so a token handed over before sign-in is registered after it.
  void registerForRemoteNotifications(const std::vector<std::uint8_t>& deviceToken);
  // Deletes the saved device token and deregisters it with the service. Log-out does the same
  // before it forgets the session, so a signed-out patient's device receives no more notices.
  void unregisterForRemoteNotifications();

  // For a notification received while the application is in the foreground: whether to show it.
  // False only when it names the conversation open on the library's visible screen; a payload
  // that is not the library's is shown. The event type is not consulted.
  bool shouldPresentNotification(const platform::UNNotification& notification);
  bool shouldPresentNotification(const std::string& userInfo);
  bool shouldPresentNotification(const std::string& streamId, const std::string& eventType);

  // For a notification the user opened: true when the library took it ("message:new",
  // "video:now", "labs:new" and "in_app_notification"). Its conversation, video visit or screen
  // opens once the application is active and the token valid. The centre is not used, and the
  // library never calls `completionHandler`: the host calls it itself.
  bool didReceiveNotification(const platform::UNUserNotificationCenter& center,
                              const platform::UNNotificationResponse& response,
                              const std::function<void()>& completionHandler);
  bool didReceiveNotification(const std::string& userInfo);
  bool didReceiveNotification(const std::string& streamId, const std::string& eventType);

  // The conversation channels of the signed-in patient and of each dependent, as the state holds
  // them now (actions still queued are not seen). New objects at every call.
  std::vector<HalvoranChannel> channels() const;

  // Ends the session: the saved device token is deregistered, the state is reset and the stored
  // credentials forgotten, after which a new configuration is possible. The host's token state and
  // completion stay as they were.
  void logOut();

  // ---- start-up, configuration, the delegate, navigation and the root controller

  // The host's launch options: launch-option key to any value.
  using LaunchOptions = std::map<std::string, std::any>;

  // Hands the launch options to the library (kept as given, none included).
  void startSDK(std::optional<LaunchOptions> launchOptions);

  // Hands the appearance and feature configuration to the library, which keeps this very object.
  // Refused with `sdkAlreadyConfiguredMustCallLogout` while a patient is configured, and with
  // `noSecretProvided` when no configuration is given (the state keeps the one it holds); may be
  // called any number of times before, the last call processed wins. `config()` read right after
  // may still give the previous configuration.
  HalvoranResult setSDKConfiguration(std::shared_ptr<HalvoranConfig> config);
  // The configuration in the library's current state.
  std::shared_ptr<const HalvoranConfig> config() const;

  // The library holds the delegate weakly: the host keeps it alive. Its methods are called on
  // whatever thread the library's work runs on (`userLoggedIn` on an effect's thread), not
  // necessarily the main thread.
  void setDelegate(std::shared_ptr<HalvoranDelegate> delegate);
  std::shared_ptr<HalvoranDelegate> delegate() const;

  // Opens the conversation of every stream whose channel id is `id` (the last one wins); nothing
  // happens, and nothing is said, when no channel has that id.
  void navigateToChannel(const std::string& id);

  // The root controller that holds the library's whole user interface: made on first use, the
  // same object for the life of the process. Use it on the main thread.
  std::shared_ptr<ui::ViewController> viewController();

  // An orderly end for hosts to call before they exit, from the host's own thread: no further
  // completion is called, no subscription of the library's state stays open, and the library's
  // threads and timers are stopped. The library is not used again in this process afterwards.
  void shutdown();

 private:
  Halvoran();
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace halvoran
