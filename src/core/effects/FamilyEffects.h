#pragma once

#include <functional>

#include "core/effects/EffectPorts.h"
#include "core/effects/ProfileAttributes.h"

namespace halvoran::model {
struct Dependent;
}  // namespace halvoran::model

namespace halvoran::core {
class DI;
}  // namespace halvoran::core

namespace halvoran::core {

// The patient's family members. Both effects are silent.

// PUT the dependent with progress on the HUD: a JPEG upload under "profile_image" with the other
// fields as parts named by their own keys when a picture is waiting, else the fields as JSON.
// Success: the success notice naming the dependent, updateDependent, and true; failure: the HUD
// dismissed and false, so that an editor never closes over a lost edit.
void updateDependent(const DI& container, const EffectPorts& ports,
                     const model::Dependent& dependent, ProfileAttributes attrs,
                     std::function<void(bool)> done = nullptr);

// POST a minor dependent; when the answer holds the patient: updateCurrentUser, then
// updateStreamViewModels, and true.
void addMinorDependent(const DI& container, const EffectPorts& ports, net::Parameters attrs,
                       std::function<void(bool)> done = nullptr);

}  // namespace halvoran::core
