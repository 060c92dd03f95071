#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/di/Ticker.h"
#include "core/session/RealtimeConnection.h"
#include "core/state/app/AppState.h"
#include "platform/dispatch/Runtime.h"
#include "platform/publisher/Cancellable.h"
#include "platform/publisher/Publisher.h"
#include "realtime/RealtimeEffects.h"
#include "realtime/StoreLink.h"
#include "realtime/WebSocketPayload.h"
#include "realtime/WebSocketPayloadHandler.h"
#include "realtime/WebSocketTransport.h"

namespace halvoran::model {
struct MembershipStream;
}  // namespace halvoran::model

namespace halvoran::realtime {

// What a connect signs its opening request with, read when it connects. None without a stored
// token; an empty bearer token when there is a stored token but nothing to sign with.
struct SocketCredentials {
  std::string bearerToken;  // a request token for the moment of connecting
  std::string userAgent;
  std::string webSocketURL;  // the stored token's socket root, for reconnects
};

// The library's one real-time socket: opens it when asked, hands every text frame to the payload
// handler, sends subscribe and publish frames, pings it, closes it when it goes quiet and
// reconnects after each drop with growing delays while the patient is signed in and active.
class WebSocketMonitor final : public core::RealtimeConnection,
                               public std::enable_shared_from_this<WebSocketMonitor> {
 public:
  using Credentials = std::function<std::optional<SocketCredentials>(platform::Date now)>;

  struct Parts {
    std::shared_ptr<platform::Runtime> runtime;
    StoreLink store;
    std::shared_ptr<WebSocketPayloadHandler> payloadHandler;
    std::shared_ptr<RealtimeEffects> effects;  // the refresh after each opening
    std::shared_ptr<WebSocketTransport> transport;
    std::shared_ptr<core::Ticker> ticker;
    Credentials credentials;
  };

  explicit WebSocketMonitor(Parts parts);

  // Follows the main store's published states (the first one skipped) on the main queue.
  void observeState(const platform::AnyPublisher<std::shared_ptr<const core::App::State>>& states);
  void updateState(const std::shared_ptr<const core::App::State>& previous,
                   const core::App::State& current);

  void connect(platform::Date offlineSince, const std::string& webSocketURL) override;
  void disconnect(int closeCode) override;
  // The patient's typing notice for the stream as a publish frame; false when none can be built.
  bool publishTyping(const std::string& streamId, const std::string& name) override;
  void publish(const WebSocketPayload& payload);
  void subscribe(const std::vector<model::MembershipStream>& streams);
  void subscribeToChannels(const std::vector<std::string>& channels);

  bool isConnected() const;

  // The back-off before reconnect attempt `retryAttempt` (none below 1).
  static std::optional<std::chrono::seconds> backoff(int retryAttempt);

 private:
  SocketEvents eventsFor(std::uint64_t serial, std::string url);
  bool isCurrent(std::uint64_t serial) const;
  void forget(std::uint64_t serial);
  // Sends one text frame; `summary` names it in the log lines in place of its text.
  void sendMessage(const std::string& text, std::string summary);
  void authenticated(bool value, const core::App::State& state);
  void ping();
  void sendPing();
  void tick();
  void checkTimestamp();
  void reconnectWithBackoff(int retryAttempt, platform::Date offlineSince);
  void newDependents(const core::App::State* previous, const core::App::State& current);

  const Parts parts_;
  mutable std::mutex mutex_;
  std::shared_ptr<WebSocketConnection> connection_;
  std::uint64_t serial_ = 0;
  std::shared_ptr<const core::App::State> prevState_;  // main queue only
  platform::CancellableSet subscriptions_;
  platform::CancellableSet reconnects_;  // main queue only; they run even when the state moved on
};

// The monitor's key in the container.
inline constexpr core::DI::Key<WebSocketMonitor> webSocketMonitorKey{
    core::DI::Slot::webSocketMonitor};

// "yyyy-MM-dd'T'HH:mm:ssX" in UTC: whole seconds, ending in "Z".
std::string offlineSinceText(platform::Date date);

// The opening request: root + "/v2" with only "offline_since" as its query; none when the text
// is not a URL.
std::optional<OpeningRequest> openingRequest(const std::string& webSocketURL,
                                             platform::Date offlineSince,
                                             const SocketCredentials& credentials);

}  // namespace halvoran::realtime
