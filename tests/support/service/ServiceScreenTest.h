#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/di/DI.h"
#include "core/effects/EffectPorts.h"
#include "facade/Facade.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/core/StateWaiter.h"
#include "support/core/TemporaryDirectory.h"
#include "support/service/LocalService.h"
#include "support/ui/RecordingHud.h"

namespace halvoran::testing_service {

// The library's own store, transport and dispatcher on a threaded runtime against the local
// service (started with `serviceOptions()`), the facade's effect ports and a recording HUD
// installed, and the resource bundle of the source tree; the screens run on the runtime's main
// thread.
class ServiceScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  virtual LocalService::Options serviceOptions() const { return {}; }

  // Runs `work` on the main thread and waits for it.
  void onMain(const std::function<void()>& work);
  // Asks `check` on the main thread until it holds or ten seconds pass.
  bool eventually(const std::function<bool()>& check);
  // Signs the service's patient in and makes `streamId` the open conversation.
  void signInAndOpen(test_support::StateWaiter& waiter, const std::string& streamId);
  AppStore& store() const { return *container_->resolve(DI::Name::mainStore); }

  std::optional<LocalService> service_;
  test_support::TemporaryDirectory resources_;
  test_support::TemporaryDirectory archive_;
  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeThreaded(2);
  std::shared_ptr<platform::Runtime> previousRuntime_;
  std::unique_ptr<DI> container_;
  std::shared_ptr<Facade> facade_;
  core::EffectPorts previousPorts_;
  std::optional<ui::test_support::InstalledRecordingHud> hud_;
  // Made and dropped on the main thread.
  std::shared_ptr<ui::Window> window_;
};

}  // namespace halvoran::testing_service
