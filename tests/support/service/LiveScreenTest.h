#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/di/DI.h"
#include "core/effects/EffectPorts.h"
#include "facade/Facade.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/core/StateWaiter.h"
#include "support/service/LibraryOnService.h"
#include "support/service/LocalService.h"
#include "support/ui/RecordingHud.h"

namespace halvoran::testing_service {

// The library's own store, transport and facade on a threaded runtime against the local service,
// with the facade's effect ports installed for the screens and a recording HUD; the screens run on
// the runtime's main thread. A test calls start() (with the service's options) before anything.
class LiveScreenTest : public ::testing::Test {
 protected:
  void start(LocalService::Options options = {},
             LibraryOnService::Socket socket = LibraryOnService::Socket::none);
  void TearDown() override;

  // Signs the service's patient in and waits until the streams arrived.
  void signIn();
  // Runs `work` on the main thread and waits for it.
  void onMain(const std::function<void()>& work);
  // Asks `check` on the main thread until it holds or ten seconds pass.
  bool eventually(const std::function<bool()>& check);

  AppStore& store() const { return *container_->resolve(DI::Name::mainStore); }
  test_support::StateWaiter& waiter() { return *waiter_; }

  std::optional<LibraryOnService> library_;
  // Parts of the library above, set by start().
  LocalService* service_ = nullptr;
  DI* container_ = nullptr;
  std::shared_ptr<Facade> facade_;
  std::shared_ptr<platform::Runtime> runtime_;
  core::EffectPorts previousPorts_;
  std::optional<ui::test_support::InstalledRecordingHud> hud_;
  std::optional<test_support::StateWaiter> waiter_;
  std::shared_ptr<ui::Window> window_;
};

}  // namespace halvoran::testing_service
