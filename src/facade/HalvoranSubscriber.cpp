/*
 * Connects the main store's stream of states to a delegate that is held weakly. observeState
 * subscribes on the main queue and keeps the subscription handle until cancelAll runs. Each state
 * it receives goes to handle, which reacts to new versions of the SDK error and of the current
 * user, then keeps a copy of the state to compare against next time. The mutex guards the
 * delegate, the handles and the previous state, and every delegate call in handle is made after
 * that lock is released.
 */
#include "facade/HalvoranSubscriber.h"

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/versions/DoWithVersion.h"
#include "model/Patient.h"

namespace halvoran {

bool currentUserEquals(const core::App::State::UserPtr& a, const core::App::State::UserPtr& b) {
  // Equal when both are absent; one absent and one present, e.g. (null, a user), gives false.
  if (!a || !b) return !a && !b;
  return a->id == b->id && a->type == b->type;
}

void HalvoranSubscriber::setDelegate(std::weak_ptr<HalvoranSubscriberDelegate> delegate) {
  const std::lock_guard lock(mutex_);
  delegate_ = std::move(delegate);
}

std::shared_ptr<HalvoranSubscriberDelegate> HalvoranSubscriber::delegate() const {
  const std::lock_guard lock(mutex_);
  return delegate_.lock();
}

void HalvoranSubscriber::observeState(const core::DI& container,
                                      const platform::QueuePtr& mainQueue) {
  const auto& store = container.resolve<core::AppStore>(core::DI::Name::mainStore);
  auto handle = store->publisher().receive(mainQueue).sink(
      [weak = weak_from_this()](const std::shared_ptr<const core::App::State>& state) {
        if (auto self = weak.lock()) self->handle(*state);
      });
  const std::lock_guard lock(mutex_);
  cancellables_.insert(std::move(handle));
}

void HalvoranSubscriber::handle(const core::App::State& state) {
  // Requires the subscriber to be owned by a shared_ptr whenever a state arrives.
  const auto self = shared_from_this();
  DoWithVersion(self, state.sdkError, [&] {
    const auto& error = state.sdkError.value();
    if (auto d = delegate(); error && d) d->didReceiveSdkError(*error);
  });
  DoWithVersion(self, state.currentUser, [&] {
    std::shared_ptr<const core::App::State> previous;
    {
      const std::lock_guard lock(mutex_);
      previous = prevState_;
    }
    // With no previous state, as on the first delivery, the earlier user counts as absent, so a
    // first state that already holds a user reports a sign-in.
    const auto before = previous ? previous->currentUser.value() : nullptr;
    if (currentUserEquals(before, nullptr) && state.currentUser.value()) {
      if (auto d = delegate()) d->didSignInUser();
    }
  });
  const std::lock_guard lock(mutex_);
  // Stored after both reactions, so each one compares against the state before this one.
  prevState_ = std::make_shared<const core::App::State>(state);
}

void HalvoranSubscriber::cancelAll() {
  platform::CancellableSet handles;
  {
    const std::lock_guard lock(mutex_);
    std::swap(handles, cancellables_);
  }
  // The set is swapped out under the lock and cancelled outside it, so the mutex is not held while
  // the handles cancel.
  handles.cancelAll();
}

}  // namespace halvoran
