#pragma once

#include <memory>
#include <vector>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "net/ApiService.h"
#include "net/NetworkURLSession.h"
#include "support/Layers.h"

namespace halvoran::test_support {

// A container for effects under test: the given store and REST client, the runtime's clock, a
// secure store signed in to "https://api.example.test/" with the fixture credential, and `more`
// (services of the layers above, made with the store as the context's main store).
std::unique_ptr<DI> makeEffectContainer(const std::shared_ptr<platform::Runtime>& runtime,
                                        std::shared_ptr<AppStore> store,
                                        std::shared_ptr<net::ApiService> service,
                                        std::vector<DI::Registration> more = {});

// The real main store, starting from `state` on the runtime with `middleware`, and an effect
// container whose REST client sends through `session`, with `more` services.
struct StoreContainer {
  std::shared_ptr<AppStore> store;
  std::unique_ptr<DI> container;
};
StoreContainer makeStoreContainer(const std::shared_ptr<platform::Runtime>& runtime,
                                  App::State state, std::shared_ptr<net::NetworkURLSession> session,
                                  std::vector<MiddlewarePtr> middleware = {},
                                  std::vector<DI::Registration> more = {});

}  // namespace halvoran::test_support
