/*
 * Keeps the live video connections and tears them down. `makeConnection` renews the store
 * subscription, disconnects every held connection, then builds and stores the new one. A
 * connection's end reaches the pool through its ChimeDelegate overrides, and `removeConnection`
 * erases the entry on the main queue. Store changes arrive on the main queue, and leaving the
 * authenticated access disconnects everything. The mutex covers the list and the subscription set,
 * and it is released before any connection is called.
 */
#include "video/pool/VideoConnectionPool.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "core/state/MainStore.h"
#include "core/versions/DoWithVersion.h"
#include "logging/Logger.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/view/TypeName.h"
#include "video/meeting/MainQueueHop.h"

namespace halvoran::video {

VideoConnectionPool::VideoConnectionPool(std::shared_ptr<const core::MainStoreHandle> mainStore,
                                         platform::QueuePtr mainQueue)
    : mainStore_(std::move(mainStore)), mainQueue_(std::move(mainQueue)) {}

std::shared_ptr<VideoConnection> VideoConnectionPool::makeConnection(
    const std::string& meetingId, const std::string& attendeeId, const std::string& externalUserId,
    const std::string& joinToken, const model::VideoURLs& videoURLs,
    const VideoConnectionFactory& connectionType, const std::optional<model::Encounter>& encounter,
    const std::vector<model::VideoAttendee>& attendees) {
  // Each call replaces the previous subscription, so at most one is held.
  observeMainStore();
  // Older connections are told to stop before the factory runs, and the new connection is not in
  // `pool_` yet, so it is never disconnected here.
  disconnectAll();
  // A missing factory, or a factory that returns null, yields null, and nothing is kept.
  auto connection = connectionType ? connectionType(meetingId, attendeeId, externalUserId,
                                                    joinToken, videoURLs, encounter, attendees)
                                   : nullptr;
  if (connection) {
    const std::lock_guard lock(mutex_);
    pool_.push_back(connection);
  }
  return connection;
}

std::vector<std::shared_ptr<VideoConnection>> VideoConnectionPool::pool() const {
  const std::lock_guard lock(mutex_);
  // A copy is returned, so callers iterate without the lock while removals go on.
  return pool_;
}

std::size_t VideoConnectionPool::subscriptionCount() const {
  const std::lock_guard lock(mutex_);
  return cancellables_.size();
}

void VideoConnectionPool::observeMainStore() {
  platform::CancellableSet previous;
  {
    const std::lock_guard lock(mutex_);
    // The old set is swapped out under the lock and cancelled after the lock is released, so the
    // mutex is never held while cancellation runs.
    previous = std::exchange(cancellables_, {});
  }
  previous.cancelAll();
  const auto store = mainStore_ ? mainStore_->lock() : nullptr;
  // With no handle, or an expired store, the pool keeps no subscription and `subscriptionCount()`
  // stays 0.
  if (!store) return;
  auto subscription = store->publisher()
                          .receive(mainQueue_)
                          .sink([weak = weak_from_this()](const core::AppStore::StatePtr& state) {
                            if (const auto self = weak.lock()) self->stateDidChange(*state);
                          });
  const std::lock_guard lock(mutex_);
  cancellables_.insert(std::move(subscription));
}

// The camera and the microphone go off the moment the patient's access leaves `authenticated` (a
// log-out asked for, a deletion, a reset), not once the service has answered the log-out: no
// patient who signed out stays seen and heard for that round trip with no screen to say so. The
// reset that follows a log-out is the same end and disconnects nothing again.
void VideoConnectionPool::stateDidChange(const core::App::State& state) {
  core::DoWithVersion(shared_from_this(), state.access, [&] {
    const bool signedIn = state.access.value() == core::App::Access::authenticated;
    // Trace: the first state is authenticated, so `wasSignedOut` is false (the empty value counts
    // as false), nothing happens, and `signedOut_` becomes false. On log-out, signedIn is false
    // and `wasSignedOut` is false, so everything disconnects and `signedOut_` becomes true. On the
    // reset that follows, `wasSignedOut` is true, so nothing happens.
    const bool wasSignedOut = std::exchange(signedOut_, !signedIn).value_or(false);
    if (!signedIn && !wasSignedOut) disconnectAll();
  });
}

// Each disconnection reports back to the pool, which drops that connection meanwhile.
void VideoConnectionPool::disconnectAll() {
  const auto self = shared_from_this();
  for (const auto& connection : pool()) {
    // The pool replaces each screen's delegate, so that connection's disconnect reports come back
    // here and remove it.
    connection->setDelegate(self);
    connection->disconnect();
  }
}

void VideoConnectionPool::didDisconnectFromSession(
    const std::shared_ptr<VideoConnection>& connection) {
  removeConnection(connection, "didDisconnectFromSession(connection:)");
}

void VideoConnectionPool::providerDidEndSession(
    const std::shared_ptr<VideoConnection>& connection) {
  removeConnection(connection, "providerDidEndSession(connection:)");
}

void VideoConnectionPool::removeConnection(const std::shared_ptr<VideoConnection>& connection,
                                           std::string_view reporter) {
  if (!connection) return;
  // On the main queue this runs inline, so a connection that reports during `disconnect()` there
  // is erased before the call returns. From any other thread the task is posted, holding the
  // connection until it runs.
  onMainQueue(mainQueue_, [weak = weak_from_this(), connection, reporter = std::string(reporter)] {
    const auto self = weak.lock();
    if (!self) return;
    {
      const std::lock_guard lock(self->mutex_);
      const auto found = std::find(self->pool_.begin(), self->pool_.end(), connection);
      // A second report for the same connection finds nothing and logs nothing, so
      // `didDisconnectFromSession` and `providerDidEndSession` can both arrive safely.
      if (found == self->pool_.end()) return;
      self->pool_.erase(found);
    }
    // `typeid` on the reference gives the connection's dynamic type, so the log names the concrete
    // class.
    const VideoConnection& removed = *connection;
    logging::Logger::log(
        [&] {
          return reporter + ": removing video connection " +
                 ui::qualifiedTypeName(typeid(removed)) + " from connection pool";
        },
        logging::LogType::info, logging::LogCategory::none, "removeConnection(_:)");
  });
}

core::DI::Registration videoConnectionPoolRegistration() {
  return core::DI::service(videoConnectionPoolKey, [](const core::DI::Context& context) {
    // The pool gets the container's main store handle and the runtime's main queue, the queue
    // every pool change runs on.
    return std::make_shared<VideoConnectionPool>(context.mainStoreHandle,
                                                 context.runtime->mainQueue());
  });
}

}  // namespace halvoran::video
