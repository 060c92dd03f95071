/*
 * Builds the process's WebSocket monitor and the pieces it is wired from. storeLink turns a store
 * getter into a state reader and a dispatcher that both tolerate a missing store.
 * makeWebSocketMonitor joins a payload handler, the real-time effects, a transport and a ticker
 * into one monitor. ContainerEffects forwards each reload to the core effects, resolving the
 * container and ports at every call. makeLiveWebSocketMonitor and its registration combine these
 * with the pinned transport and credentials read from the secure store at each connect.
 */
#include "realtime/LiveMonitor.h"

#include "core/di/DI.h"
#include "core/di/LiveServices.h"
#include "core/effects/EncounterEffects.h"
#include "core/effects/EventStreamEffects.h"
#include "core/effects/SessionEffects.h"
#include "core/effects/VideoEffects.h"
#include "net/CertPinningHandler.h"
#include "net/HalvoranJWT.h"
#include "net/SDKCredential.h"
#include "net/UserAgent.h"
#include "platform/dispatch/Runtime.h"
#include "realtime/BeastWebSocketTransport.h"

namespace halvoran::realtime {

// The lock is called afresh on every read and dispatch, so the link follows the store as it comes
// and goes.
StoreLink storeLink(std::function<std::shared_ptr<core::AppStore>()> lock) {
  return StoreLink{[lock]() -> std::shared_ptr<const core::App::State> {
                     // A state as fresh as the store's first one, where there is no store.
                     const auto store = lock();
                     // With no store, each read builds a new default state stamped with a default
                     // Date, so readers never get null.
                     return store ? store->state()
                                  : std::make_shared<const core::App::State>(platform::Date{});
                   },
                   [lock](core::Action action) {
                     // A dispatch while no store exists is dropped silently.
                     if (const auto store = lock()) store->dispatch(std::move(action));
                   }};
}

StoreLink storeLink(const std::shared_ptr<core::AppStore>& store) {
  // Held weakly so the link does not keep the store alive; once the store is destroyed the link
  // acts as if there were none.
  return storeLink([weak = std::weak_ptr<core::AppStore>(store)] { return weak.lock(); });
}

std::shared_ptr<WebSocketMonitor> makeWebSocketMonitor(
    const std::shared_ptr<platform::Runtime>& runtime, const StoreLink& link,
    std::shared_ptr<RealtimeEffects> effects, std::shared_ptr<WebSocketTransport> transport,
    WebSocketMonitor::Credentials credentials) {
  // The handler and the monitor share the same link and effects object.
  auto handler = std::make_shared<WebSocketPayloadHandler>(link, effects, runtime->mainQueue());
  return std::make_shared<WebSocketMonitor>(WebSocketMonitor::Parts{
      runtime, link, std::move(handler), std::move(effects), std::move(transport),
      core::Ticker::make(*runtime), std::move(credentials)});
}

ContainerEffects::ContainerEffects(Container container, Ports ports, platform::QueuePtr mainQueue,
                                   std::function<bool()> conversationInFront)
    : container_(std::move(container)),
      ports_(std::move(ports)),
      mainQueue_(std::move(mainQueue)),
      inFront_(std::move(conversationInFront)) {}

core::EffectPorts ContainerEffects::ports() const {
  // A missing ports getter yields default ports; when the ports carry no main queue the
  // constructor's queue is filled in, so the core effects always receive one.
  auto ports = ports_ ? ports_() : core::EffectPorts{};
  if (!ports.mainQueue) ports.mainQueue = mainQueue_;
  return ports;
}

void ContainerEffects::fetchEvents(Done done) {
  // container_() is called per reload, not cached, which is what lets this object exist before the
  // container is complete.
  core::fetchEvents(container_(), ports(), std::move(done));
}
void ContainerEffects::fetchActiveStream(Done done) {
  core::fetchActiveStream(container_(), ports(), std::move(done));
}
void ContainerEffects::fetchStreamEvent(std::int64_t messageId, Done done) {
  core::fetchStreamEvent(container_(), ports(), messageId, std::move(done));
}
void ContainerEffects::fetchEncounter(const std::string& encounterId, Done done) {
  // The encounter fetches take no ports, unlike the other reloads.
  core::fetchEncounterEffect(container_(), encounterId, std::move(done));
}
void ContainerEffects::fetchEncounterForChannel(const std::string& encounterId,
                                                const std::string& channel, Done done) {
  core::fetchEncounterForChannelEffect(container_(), encounterId, channel, std::move(done));
}
void ContainerEffects::loadStream(Done done) {
  core::loadStream(container_(), ports(), std::move(done));
}
void ContainerEffects::fetchNotificationCount(std::int64_t patientId, Done done) {
  core::fetchNotificationCount(container_(), ports(), patientId, std::move(done));
}
bool ContainerEffects::conversationInFront() {
  // Without a callback the conversation never counts as in front.
  return inFront_ && inFront_();
}

namespace {

// A socket is signed as a REST request is: a request token from the stored token and secret, and
// the identification string with the configured prefix. A stored token without a secret gives
// its socket root and no request token.
std::optional<SocketCredentials> liveCredentials(const core::DI& container, platform::Date now) {
  const auto environment = core::liveRequestEnvironment(container);
  const auto jwt = environment.secStore ? environment.secStore->jwt() : nullptr;
  // No stored JWT means nothing to sign with: no credentials at all.
  if (!jwt) return std::nullopt;
  const auto credential = environment.secStore->credential();
  auto token = credential
                   ? net::HalvoranJWT::jwtForRequest(jwt->token(), credential->sharedSecret, now)
                   : std::nullopt;
  // An empty token string stands for "no request token"; the URL and identification string come
  // from the JWT either way.
  return SocketCredentials{
      token.value_or(std::string()),
      net::userAgentString(environment.userAgentPrefix, jwt->sdkID(), environment.facts),
      jwt->webSocketURL()};
}

}  // namespace

std::shared_ptr<WebSocketMonitor> makeLiveWebSocketMonitor(
    const core::DI::Context& context, ContainerEffects::Container container,
    std::function<bool()> conversationInFront, ContainerEffects::Ports ports) {
  // A serial queue of its own keeps each socket's events in the order the transport reports them.
  auto transport = std::make_shared<BeastWebSocketTransport>(
      core::livePinning(),
      context.runtime->makeSerialQueue("com.halvoran.webSocketMonitor.URLSessionDelegateQueue"));
  // The store is reached through the context's main-store handle on each read or dispatch.
  const auto link = storeLink([handle = context.mainStoreHandle] { return handle->lock(); });
  return makeWebSocketMonitor(
      context.runtime, link,
      std::make_shared<ContainerEffects>(container, std::move(ports), context.runtime->mainQueue(),
                                         std::move(conversationInFront)),
      std::move(transport),
      [container](platform::Date now) { return liveCredentials(container(), now); });
}

core::DI::Registration liveWebSocketMonitorRegistration(std::function<bool()> conversationInFront,
                                                        ContainerEffects::Ports ports) {
  return core::DI::service(webSocketMonitorKey, core::kRealtimeConnection,
                           [inFront = std::move(conversationInFront),
                            ports = std::move(ports)](const core::DI::Context& context) {
                             // The container is reached through DI::shared() when used, not
                             // through the context passed in.
                             return makeLiveWebSocketMonitor(
                                 context, []() -> const core::DI& { return core::DI::shared(); },
                                 inFront, ports);
                           });
}

}  // namespace halvoran::realtime
