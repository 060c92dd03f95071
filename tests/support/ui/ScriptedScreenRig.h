#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/effects/EffectPorts.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "support/Layers.h"
#include "support/net/FakeURLSession.h"

namespace halvoran::test_support {

// What a screen under test reaches: the real main store (with `state`) and REST client over a
// scripted session on the installed manual runtime, with the video connection pool, as the
// container the UI kit reads, and effect ports on the main queue without animation. Both are given
// back when the rig goes.
class ScriptedScreenRig {
 public:
  ScriptedScreenRig(const std::shared_ptr<platform::Runtime>& runtime, App::State state);
  ~ScriptedScreenRig();
  ScriptedScreenRig(const ScriptedScreenRig&) = delete;
  ScriptedScreenRig& operator=(const ScriptedScreenRig&) = delete;

  // The requests sent so far as "METHOD path body", the path under the API root.
  std::vector<std::string> sent() const;

  const std::shared_ptr<testing_net::FakeURLSession> session;
  std::shared_ptr<AppStore> store;
  std::unique_ptr<DI> container;

 private:
  core::EffectPorts previousPorts_;
};

}  // namespace halvoran::test_support
