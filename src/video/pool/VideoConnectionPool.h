#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/di/DI.h"
#include "core/di/Injectable.h"
#include "platform/dispatch/Queue.h"
#include "platform/publisher/Cancellable.h"
#include "video/meeting/VideoConnection.h"

namespace halvoran::core::App {
struct State;
}  // namespace halvoran::core::App

namespace halvoran::video {

// The process's owner of the live video connections. Once a new connection is made, the older
// ones are disconnected; a connection whose screen has gone stays held until it reports its end
// to the pool; and every connection is disconnected when the patient's access leaves
// authenticated (a log-out as soon as it is reduced, before the service has answered it).
//
// The pool watches the main store from its first connection on, through exactly one subscription.
// Every change of the connections and of the subscription happens on the main queue: call
// `makeConnection` there; reports that reach the pool elsewhere are carried there.
class VideoConnectionPool final : public ChimeDelegate,
                                  public core::Injectable,
                                  public std::enable_shared_from_this<VideoConnectionPool> {
 public:
  VideoConnectionPool(std::shared_ptr<const core::MainStoreHandle> mainStore,
                      platform::QueuePtr mainQueue);

  // Disconnects every kept connection (with the pool as its delegate), then makes, keeps and
  // returns a new one with no delegate: the caller makes itself the delegate.
  std::shared_ptr<VideoConnection> makeConnection(
      const std::string& meetingId, const std::string& attendeeId,
      const std::string& externalUserId, const std::string& joinToken,
      const model::VideoURLs& videoURLs, const VideoConnectionFactory& connectionType,
      const std::optional<model::Encounter>& encounter,
      const std::vector<model::VideoAttendee>& attendees);

  // The kept connections, in the order they were made.
  std::vector<std::shared_ptr<VideoConnection>> pool() const;
  // How many store subscriptions the pool holds (none before its first connection, then one).
  std::size_t subscriptionCount() const;

  // ---- ChimeDelegate: a connection's end removes it; the other reports mean nothing here.
  void didDisconnectFromSession(const std::shared_ptr<VideoConnection>& connection) override;
  void providerDidEndSession(const std::shared_ptr<VideoConnection>& connection) override;
  void didAddLocalVideo(const std::shared_ptr<ui::View>&, std::optional<double>) override {}
  void didAddRemoteVideo(const std::shared_ptr<ui::View>&) override {}
  void didRemoveRemoteVideo() override {}
  void didFail(const std::optional<platform::NSError>&, const std::string&) override {}
  void showMessage(const std::string&) override {}
  void didUpdateStatus(const std::string&) override {}
  void didChangeAspect(bool, double) override {}
  void audioDevicesDidChange() override {}

 private:
  void observeMainStore();
  void stateDidChange(const core::App::State& state);
  void disconnectAll();
  // On the main queue: drops the first kept entry that is `connection` itself, with an info line
  // naming `reporter`; nothing for a connection the pool does not hold.
  void removeConnection(const std::shared_ptr<VideoConnection>& connection,
                        std::string_view reporter);

  const std::shared_ptr<const core::MainStoreHandle> mainStore_;
  const platform::QueuePtr mainQueue_;
  mutable std::mutex mutex_;  // guards the two below; never held while a connection runs
  std::vector<std::shared_ptr<VideoConnection>> pool_;
  platform::CancellableSet cancellables_;
  // Whether the last access the pool saw was not `authenticated`; main queue only.
  std::optional<bool> signedOut_;
};

inline constexpr core::DI::Key<VideoConnectionPool> videoConnectionPoolKey{
    core::DI::Slot::videoConnectionPool};

// The container's pool, made from its context's main store handle and main queue.
core::DI::Registration videoConnectionPoolRegistration();

}  // namespace halvoran::video
