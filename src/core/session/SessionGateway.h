#pragma once

#include <memory>
#include <mutex>

#include "core/di/DI.h"
#include "core/di/Injectable.h"
#include "core/effects/EffectPorts.h"
#include "core/state/app/AppAccess.h"
#include "core/state/app/AppActiveState.h"
#include "platform/publisher/Cancellable.h"
#include "platform/time/DateProvider.h"

namespace halvoran::core {

// Turns changes of the application state into the session's side effects: the real-time socket
// open only while the patient is signed in and the application active (closed otherwise, with the
// caches of personal data emptied), the log-out (which deregisters the saved push device token
// before forgetting it), and the push device token saved and registered once a patient is signed
// in. It never changes the state itself; the effects it starts do.
class SessionGateway final : public Injectable,
                             public std::enable_shared_from_this<SessionGateway> {
 public:
  // The name under which the push device token is saved.
  static constexpr const char* kDeviceTokenKey = "kAPNKey";
  static constexpr int kCloseCode = 1000;

  SessionGateway(std::shared_ptr<platform::Runtime> runtime,
                 std::shared_ptr<ArchiverStore> archiverStore);

  // Subscribes to the container's main store; the state current now gets no reaction. The
  // container outlives the gateway's work.
  void observeState(const DI& container, EffectPorts ports);
  // The reactions to one published state, each for a version of its field not handled before.
  void handle(const App::State& state);
  // Deletes the saved device token and deregisters it with the service.
  void unregisterDeviceToken(const DI& container);

 private:
  void processChanges(App::AppActiveState appActive, App::Access access);
  void connectWebSocket(platform::Date offlineSince);
  void disconnectAndPurgeCaches();
  void logOutSequence();
  void registerDeviceTokenIfNeeded(const App::State& state);
  void forgetSavedTokenIf(const std::vector<std::uint8_t>& token);
  const DI* container() const;
  EffectPorts ports() const;

  const std::shared_ptr<platform::Runtime> runtime_;
  const std::shared_ptr<ArchiverStore> archiverStore_;
  mutable std::mutex mutex_;
  const DI* container_ = nullptr;
  EffectPorts ports_;
  platform::CancellableSet cancellables_;
};

inline constexpr DI::Key<SessionGateway> kSessionGateway{DI::Slot::sessionGateway};

}  // namespace halvoran::core
