/*
 * Builds the FacadeRig: a store with the main reducers and a clock fixed at the fixture time, a
 * REST client over the fake session, and a container that hands out these same objects to the
 * facade. The facade is built last on the runtime's main queue, and teardown ends it before the
 * runtime stops.
 */
#include "FacadeFixture.h"

#include "core/storage/ArchiverStore.h"
#include "net/HalvoranJWT.h"
#include "net/SDKCredential.h"
#include "support/Layers.h"
#include "support/net/TokenFixtures.h"

namespace halvoran::testing_facade {

FacadeRig::FacadeRig(std::shared_ptr<platform::Runtime> runtime) : runtime_(std::move(runtime)) {
  // A fixed clock at fixtureNow keeps the expiry checks on fixture tokens the same on every run.
  const auto dates = std::make_shared<testing_net::FixedDateProvider>(testing_net::fixtureNow());
  store_ = std::make_shared<AppStore>(makeMainReducers(dates), App::State::initial(*dates),
                                      "halvoran.state.sync", std::vector<MiddlewarePtr>{}, false,
                                      runtime_);
  auto service = std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
      session_, runtime_->scheduler(), runtime_->globalQueue()));
  // Each registration captures the rig's own pointer, so whatever the container resolves is the
  // same object the tests inspect.
  container_ = std::make_unique<DI>(
      std::vector<DI::Registration>{
          DI::service(DI::Name::mainStore, [store = store_](const auto&) { return store; }),
          DI::service(DI::Name::apiService, [service](const auto&) { return service; }),
          DI::service<platform::DateProvider>(DI::Name::dateProvider,
                                              [dates](const auto&) { return dates; }),
          DI::service(DI::Name::secStore, [sec = secStore_](const auto&) { return sec; }),
      },
      DI::Context{runtime_, std::make_shared<ArchiverStore>()});
  // The facade is built last because it resolves its services from the finished container.
  facade_ = std::make_shared<Facade>(*container_, runtime_->mainQueue());
}

FacadeRig::~FacadeRig() {
  // The facade is ended while the runtime still runs, and only then is the runtime stopped.
  facade_->end();
  runtime_->stop();
}

void FacadeRig::preconfigure() {
  secStore_->setCredential(std::make_shared<const SDKCredential>(
      SDKCredential{testing_net::fixtureSharedSecret(), testing_net::signerCertificate()}));
  secStore_->setJwt(
      std::make_shared<const HalvoranJWT>(testing_net::tokenWithRoot("https://api.example.test/")));
}

std::vector<HalvoranResult> FacadeRig::configure(const std::string& token,
                                                 const std::string& secret) {
  // The results live behind a shared pointer owned by the completion, so a completion called after
  // this function returns still writes to live storage.
  auto heard = std::make_shared<std::vector<HalvoranResult>>();
  facade_->configureWithToken(token, secret, [heard](HalvoranResult r) { heard->push_back(r); });
  // Draining before returning makes sure that results arriving asynchronously are included.
  drain();
  return *heard;
}

}  // namespace halvoran::testing_facade
