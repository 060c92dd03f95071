#pragma once

#include "core/effects/EffectPorts.h"

namespace halvoran::uikit {

// What the effects that screens start reach outside the container, as the facade installed it at
// start; empty ports while none are installed. The HUD is always the one `installedHud()` answers
// at the call, so a test's fake HUD serves the effects too. Safe from any thread.
core::EffectPorts installedEffectPorts();
// Makes `ports` the installed ones and returns the previous ones (their HUD as installed with
// them, not the one `installedHud()` answers).
core::EffectPorts installEffectPorts(core::EffectPorts ports);

}  // namespace halvoran::uikit
