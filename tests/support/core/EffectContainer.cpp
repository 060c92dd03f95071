/*
 * makeEffectContainer builds a DI container for effects. It registers the given main store and API
 * service, the runtime's date provider and a fresh SecStore already holding a test token and
 * credential, then adds the caller's registrations. The store is also set on the context's
 * main-store handle. makeStoreContainer builds an AppStore with the main reducers and an
 * ApiService over a NetworkApiGateway on the given session, wraps them in such a container and
 * returns the store and container together.
 */
#include "support/core/EffectContainer.h"

#include <iterator>

#include "core/storage/ArchiverStore.h"
#include "core/storage/SecStore.h"
#include "net/NetworkApiGateway.h"
#include "support/Layers.h"
#include "support/net/TokenFixtures.h"

namespace halvoran::test_support {

std::unique_ptr<DI> makeEffectContainer(const std::shared_ptr<platform::Runtime>& runtime,
                                        std::shared_ptr<AppStore> store,
                                        std::shared_ptr<net::ApiService> service,
                                        std::vector<DI::Registration> more) {
  auto secStore = std::make_shared<SecStore>();
  // Each container gets its own SecStore, already holding a token and a credential, so effects
  // that read them find values without a sign-in.
  secStore->setJwt(
      std::make_shared<const HalvoranJWT>(testing_net::tokenWithRoot("https://api.example.test/")));
  secStore->setCredential(std::make_shared<const SDKCredential>(
      SDKCredential{testing_net::fixtureSharedSecret(), testing_net::signerCertificate()}));
  std::vector<DI::Registration> registrations{
      DI::service<AppStore>(DI::Name::mainStore, [store](const auto&) { return store; }),
      DI::service<net::ApiService>(DI::Name::apiService,
                                   [service](const auto&) { return service; }),
      DI::service<platform::DateProvider>(DI::Name::dateProvider,
                                          [](const auto& c) { return c.runtime->dateProvider(); }),
      DI::service<SecStore>(DI::Name::secStore, [secStore](const auto&) { return secStore; }),
  };
  // The caller's registrations are moved in after the four defaults.
  registrations.insert(registrations.end(), std::make_move_iterator(more.begin()),
                       std::make_move_iterator(more.end()));
  DI::Context context{runtime, std::make_shared<ArchiverStore>()};
  // The store is reachable both as a registered service and through the context's handle.
  context.mainStoreHandle->set(store);
  return std::make_unique<DI>(registrations, std::move(context));
}

StoreContainer makeStoreContainer(const std::shared_ptr<platform::Runtime>& runtime,
                                  App::State state, std::shared_ptr<net::NetworkURLSession> session,
                                  std::vector<MiddlewarePtr> middleware,
                                  std::vector<DI::Registration> more) {
  // The store is built with logging off.
  auto store =
      std::make_shared<AppStore>(makeMainReducers(runtime->dateProvider()), std::move(state),
                                 "halvoran.state.sync", std::move(middleware), false, runtime);
  auto service = std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
      std::move(session), runtime->scheduler(), runtime->globalQueue()));
  auto container = makeEffectContainer(runtime, store, std::move(service), std::move(more));
  return {std::move(store), std::move(container)};
}

}  // namespace halvoran::test_support
