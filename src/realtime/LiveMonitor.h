#pragma once

#include <functional>
#include <memory>

#include "core/effects/EffectPorts.h"
#include "core/state/MainStore.h"
#include "realtime/RealtimeEffects.h"
#include "realtime/StoreLink.h"
#include "realtime/WebSocketMonitor.h"

namespace halvoran::core {
class DI;
}  // namespace halvoran::core

namespace halvoran::realtime {

// How the real-time pieces reach the store that `lock` gives: nothing is dispatched, and the
// initial state is read, while it gives none.
StoreLink storeLink(std::function<std::shared_ptr<core::AppStore>()> lock);
// The same for `store`, held weakly.
StoreLink storeLink(const std::shared_ptr<core::AppStore>& store);

// A monitor and its payload handler over `link` and `effects`, pinging on the runtime's ticker.
std::shared_ptr<WebSocketMonitor> makeWebSocketMonitor(
    const std::shared_ptr<platform::Runtime>& runtime, const StoreLink& link,
    std::shared_ptr<RealtimeEffects> effects, std::shared_ptr<WebSocketTransport> transport,
    WebSocketMonitor::Credentials credentials);

// The reloads of real-time events as the container's effects run them. The container and the
// effects' ports (the announcer and navigation the facade installs) are looked up at each use, so
// these may be made while the container is still being built and before the ports are installed.
class ContainerEffects final : public RealtimeEffects {
 public:
  using Container = std::function<const core::DI&()>;
  using Ports = std::function<core::EffectPorts()>;
  // `mainQueue` stands in for the ports' main queue where they give none.
  ContainerEffects(Container container, Ports ports, platform::QueuePtr mainQueue,
                   std::function<bool()> conversationInFront);

  void fetchEvents(Done done) override;
  void fetchActiveStream(Done done) override;
  void fetchStreamEvent(std::int64_t messageId, Done done) override;
  void fetchEncounter(const std::string& encounterId, Done done) override;
  void fetchEncounterForChannel(const std::string& encounterId, const std::string& channel,
                                Done done) override;
  void loadStream(Done done) override;
  void fetchNotificationCount(std::int64_t patientId, Done done) override;
  bool conversationInFront() override;

 private:
  core::EffectPorts ports() const;

  const Container container_;
  const Ports ports_;
  const platform::QueuePtr mainQueue_;
  const std::function<bool()> inFront_;
};

// The process's monitor: the real transport, pinned like the REST session (the certificates of
// the library's resource folder), its events on "com.halvoran.webSocketMonitor.
// URLSessionDelegateQueue", the main store of the context, and sockets signed with the secure
// store's token and secret at each connect. `container` is the container being built; `ports`
// gives the effects' ports at each use (none: the main queue alone).
std::shared_ptr<WebSocketMonitor> makeLiveWebSocketMonitor(
    const core::DI::Context& context, ContainerEffects::Container container,
    std::function<bool()> conversationInFront, ContainerEffects::Ports ports = nullptr);

// The container's registration of the process's monitor (made with makeLiveWebSocketMonitor over
// the process's container), which the session gateway also finds as its RealtimeConnection.
core::DI::Registration liveWebSocketMonitorRegistration(std::function<bool()> conversationInFront,
                                                        ContainerEffects::Ports ports = nullptr);

}  // namespace halvoran::realtime
