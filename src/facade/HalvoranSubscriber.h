#pragma once

#include <halvoran/HalvoranResult.h>

#include <functional>
#include <memory>
#include <mutex>

#include "core/state/app/AppState.h"
#include "platform/dispatch/Queue.h"
#include "platform/publisher/Cancellable.h"

namespace halvoran::core {
class DI;
}  // namespace halvoran::core

namespace halvoran {

// What the subscriber tells the facade.
class HalvoranSubscriberDelegate {
 public:
  virtual ~HalvoranSubscriberDelegate() = default;
  virtual void didReceiveSdkError(HalvoranResult result) = 0;
  virtual void didSignInUser() = 0;
};

// Completes the configuration from the main store's states, on the main queue: a new version of
// `sdkError` with a value reports it, and a user arriving after a state without one reports the
// sign-in. Each reaction runs once per version.
class HalvoranSubscriber : public std::enable_shared_from_this<HalvoranSubscriber> {
 public:
  void setDelegate(std::weak_ptr<HalvoranSubscriberDelegate> delegate);
  // Subscribes to the container's main store, its states delivered on `mainQueue`.
  void observeState(const core::DI& container, const platform::QueuePtr& mainQueue);
  void handle(const core::App::State& state);
  // Drops every subscription.
  void cancelAll();

 private:
  std::shared_ptr<HalvoranSubscriberDelegate> delegate() const;

  mutable std::mutex mutex_;
  std::weak_ptr<HalvoranSubscriberDelegate> delegate_;
  platform::CancellableSet cancellables_;
  std::shared_ptr<const core::App::State> prevState_;
};

// Two optional users are the same when both are absent, or both present with equal id and type.
bool currentUserEquals(const core::App::State::UserPtr& a, const core::App::State::UserPtr& b);

}  // namespace halvoran
