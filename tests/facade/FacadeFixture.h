#pragma once

#include <memory>
#include <vector>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/storage/SecStore.h"
#include "facade/Facade.h"
#include "net/ApiService.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"
#include "support/net/FakeURLSession.h"

namespace halvoran::testing_facade {

// A facade over a container of fakes on one manual runtime: the main store, the REST client over a
// scripted session, an empty secure store and a clock at which the fixture tokens are valid.
struct FacadeRig {
  FacadeRig() : FacadeRig(platform::Runtime::makeManual()) {}
  // On `runtime` (a threaded one is stopped when the rig goes).
  explicit FacadeRig(std::shared_ptr<platform::Runtime> runtime);
  ~FacadeRig();
  FacadeRig(const FacadeRig&) = delete;
  FacadeRig& operator=(const FacadeRig&) = delete;

  // A signed-in secure store: the fixture credential and a verified token.
  void preconfigure();
  // Configures with `token` and `secret`, runs until nothing is left to do, and returns every
  // result the completion heard.
  std::vector<HalvoranResult> configure(const std::string& token, const std::string& secret);
  void drain() { runtime_->runUntilIdle(); }
  const App::State& state() const { return *store_->state(); }

  std::shared_ptr<platform::Runtime> runtime_;
  std::shared_ptr<testing_net::FakeURLSession> session_ =
      std::make_shared<testing_net::FakeURLSession>(runtime_);
  std::shared_ptr<AppStore> store_;
  std::shared_ptr<SecStore> secStore_ = std::make_shared<SecStore>();
  std::unique_ptr<DI> container_;
  std::shared_ptr<Facade> facade_;
};

}  // namespace halvoran::testing_facade
