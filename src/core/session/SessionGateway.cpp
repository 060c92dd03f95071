#include "core/session/SessionGateway.h"

#include <algorithm>

#include "core/effects/SessionEffects.h"
#include "core/images/HalvoranImageCache.h"
#include "core/session/RealtimeConnection.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/storage/ArchiverStore.h"
#include "core/storage/DataCache.h"
#include "core/storage/HexTokenString.h"
#include "core/storage/SecStore.h"
#include "core/versions/DoWithVersion.h"
#include "logging/Logger.h"
#include "net/HalvoranJWT.h"
#include "net/SDKCredential.h"
#include "platform/dispatch/Runtime.h"

namespace halvoran::core {

SessionGateway::SessionGateway(std::shared_ptr<platform::Runtime> runtime,
                               std::shared_ptr<ArchiverStore> archiverStore)
    : runtime_(std::move(runtime)), archiverStore_(std::move(archiverStore)) {}

const DI* SessionGateway::container() const {
  const std::lock_guard lock(mutex_);
  return container_;
}

EffectPorts SessionGateway::ports() const {
  const std::lock_guard lock(mutex_);
  return ports_;
}

void SessionGateway::observeState(const DI& container, EffectPorts ports) {
  const auto& store = container.resolve(DI::Name::mainStore);
  auto handle = store->publisher()
                    .receive(runtime_->mainQueue())
                    .dropFirst()
                    .sink([weak = weak_from_this()](const std::shared_ptr<const App::State>& s) {
                      if (auto self = weak.lock()) self->handle(*s);
                    });
  const std::lock_guard lock(mutex_);
  container_ = &container;
  ports_ = std::move(ports);
  cancellables_.insert(std::move(handle));
}

void SessionGateway::handle(const App::State& state) {
  const auto self = shared_from_this();
  const auto changes = [&] { processChanges(state.appActiveState.value(), state.access.value()); };
  DoWithVersion(self, state.access, changes);
  DoWithVersion(self, state.appActiveState, changes);
  DoWithVersion(self, state.deviceTokenState, [&] { registerDeviceTokenIfNeeded(state); });
}

void SessionGateway::processChanges(App::AppActiveState appActive, App::Access access) {
  logging::Logger::log(
      [&] {
        return "processChanges: " + std::string(name(appActive)) + ", " + std::string(name(access));
      },
      logging::LogType::debug, logging::LogCategory::none, "processChanges");
  switch (access) {
    case App::Access::authenticated:
      if (appActive == App::AppActiveState::active) {
        connectWebSocket(runtime_->dateProvider()->now());
      } else {
        disconnectAndPurgeCaches();
      }
      return;
    case App::Access::unauthenticated:
      return disconnectAndPurgeCaches();
    case App::Access::loggedOut:
      return logOutSequence();
  }
}

void SessionGateway::connectWebSocket(platform::Date offlineSince) {
  const auto* di = container();
  const auto jwt = di ? di->resolve(DI::Name::secStore)->jwt() : nullptr;
  if (!jwt) return;
  if (const auto& socket = di->resolve(kRealtimeConnection)) {
    socket->connect(offlineSince, jwt->webSocketURL());
  }
}

void SessionGateway::disconnectAndPurgeCaches() {
  const auto* di = container();
  if (!di) return;
  if (const auto& images = di->resolve(DI::Name::imageCache)) {
    // Memory now; the disk off the caller's queue through the purge that also sweeps whatever a
    // read racing it brought back from a file not yet removed.
    images->cache()->clearMemory();
    runtime_->globalQueue()->async([cache = images->cache()] { cache->clear(); });
  }
  if (const auto& socket = di->resolve(kRealtimeConnection)) socket->disconnect(kCloseCode);
  if (const auto& documents = di->resolve(DI::Name::pdfCache)) {
    runtime_->mainQueue()->async([documents] { documents->removeAll(); });
  }
}

void SessionGateway::logOutSequence() {
  disconnectAndPurgeCaches();
  // The answers of the ended session's requests never come to take their progress down.
  if (const auto& hud = ports().hud) hud->dismissThemed();
  const auto* di = container();
  // A signed-out patient's phone must stop receiving their notices: the saved token is
  // deregistered, signed with the session's token while it is still held, before it is forgotten.
  unregisterDeviceToken(*di);
  // The session is ended while the token is still held, so the request is still signed; only
  // that token and credential are forgotten.
  const auto& secStore = di->resolve(DI::Name::secStore);
  destroySession(*di, ports(),
                 [secStore, jwt = secStore->jwt(), credential = secStore->credential()] {
                   secStore->forget(jwt, credential);
                 });
}

void SessionGateway::registerDeviceTokenIfNeeded(const App::State& state) {
  const auto& registration = state.deviceTokenState.value();
  if (!registration.isRegister() || !state.currentUser.value()) return;
  const auto& token = registration.token();
  if (archiverStore_->data(kDeviceTokenKey) == token) return;
  archiverStore_->setData(token, kDeviceTokenKey);
  // A token the service refused is forgotten, so the next hand-over of it tries again.
  registerDeviceToken(*container(), ports(), hexTokenString(token),
                      [weak = weak_from_this(), token](bool registered) {
                        if (auto self = weak.lock(); self && !registered) {
                          self->forgetSavedTokenIf(token);
                        }
                      });
}

void SessionGateway::forgetSavedTokenIf(const std::vector<std::uint8_t>& token) {
  if (archiverStore_->data(kDeviceTokenKey) == token) archiverStore_->removeData(kDeviceTokenKey);
}

void SessionGateway::unregisterDeviceToken(const DI& container) {
  const auto saved = archiverStore_->data(kDeviceTokenKey);
  if (!saved) return;
  archiverStore_->removeData(kDeviceTokenKey);
  const auto& secStore = container.resolve(DI::Name::secStore);
  const auto jwt = secStore->jwt();
  const auto credential = secStore->credential();
  if (!jwt || !credential) return;
  deregisterDeviceToken(container, ports(), hexTokenString(*saved), *jwt, credential->sharedSecret);
}

}  // namespace halvoran::core
