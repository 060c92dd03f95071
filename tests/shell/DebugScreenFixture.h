#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/session/RealtimeConnection.h"
#include "core/state/MainStore.h"
#include "core/storage/SecStore.h"
#include "support/Layers.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/UiDriver.h"

namespace halvoran::shell::debug_screen_support {

// A socket that only writes down the close codes it was asked for.
class RecordingConnection final : public core::RealtimeConnection {
 public:
  void connect(platform::Date, const std::string&) override {}
  void disconnect(int closeCode) override { closeCodes.push_back(closeCode); }
  bool publishTyping(const std::string&, const std::string&) override { return false; }

  std::vector<int> closeCodes;
};

// What the debug screen reads, before the store is made.
struct SessionLook {
  std::optional<std::int64_t> userId;             // none: signed out
  std::optional<std::string> streamId;            // the open stream's id; none: no stream open
  std::optional<std::vector<std::uint8_t>> push;  // a registered push token
  bool sessionToken = false;                      // the secure store holds a session token
  bool socket = true;                             // a socket monitor is registered
};

// The UI on the manual runtime, a recording HUD, and a container the UI kit reads: the main store
// (every real reducer) starting from the state `look` describes, the secure store and, when asked,
// a recording socket.
class DebugScreenFixture {
 public:
  explicit DebugScreenFixture(const SessionLook& look = {});
  ~DebugScreenFixture();
  DebugScreenFixture(const DebugScreenFixture&) = delete;
  DebugScreenFixture& operator=(const DebugScreenFixture&) = delete;

  const std::shared_ptr<core::AppStore>& store() const;
  const std::shared_ptr<core::SecStore>& secStore() const;
  // Null when no socket is registered.
  std::shared_ptr<RecordingConnection> connection() const;
  // The session token's raw text the fixture stores.
  static std::string tokenText();

  ui::test_support::InstalledRecordingHud hud;

 private:
  ui::test_support::UiEnvironment ui_;
  std::unique_ptr<core::DI> container_;
};

}  // namespace halvoran::shell::debug_screen_support
