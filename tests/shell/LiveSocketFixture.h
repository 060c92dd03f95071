#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "net/CertPinningHandler.h"
#include "realtime/WebSocketMonitor.h"
#include "support/core/TemporaryDirectory.h"
#include "support/realtime/RecordingEffects.h"
#include "support/realtime/WsPeer.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/UiDriver.h"

namespace halvoran::shell::socket_testing {

// The main store and the live monitor in the container the UI kit reads, on the UI's manual
// runtime; the monitor's socket is pinned to the test CA and signed with fixed credentials, and
// talks to a python3-websockets peer on 127.0.0.1. The patient is signed in.
struct LiveSocketFixture : ::testing::Test {
  LiveSocketFixture();
  ~LiveSocketFixture() override;

  const std::shared_ptr<platform::Runtime>& runtime() const { return ui.runtime(); }
  // Runs the queues until the socket's authentication is `value`; false when it never is.
  bool authenticated(bool value);
  // A new peer on `port` (a free one for 0), with the fixture's certificate.
  std::unique_ptr<test_support::WsPeer> startPeer(int port = 0) const;

  ui::test_support::UiEnvironment ui;
  ui::test_support::InstalledRecordingHud hud;
  std::function<void()> pump = [this] { runtime()->runUntilIdle(); };
  test_support::TemporaryDirectory root;
  net::CertPinningHandler handler;
  std::unique_ptr<test_support::WsPeer> peer;
  std::shared_ptr<AppStore> store = makeMainStore(runtime()).store;
  std::shared_ptr<test_support::RealtimeJournal> journal =
      std::make_shared<test_support::RealtimeJournal>();
  std::shared_ptr<realtime::WebSocketMonitor> monitor;
  std::unique_ptr<DI> container;
};

// Runs the fixture's queues until the retry count reaches `retries`; false when it never does.
bool pumpUntilRetries(LiveSocketFixture& fixture, int retries);

}  // namespace halvoran::shell::socket_testing
