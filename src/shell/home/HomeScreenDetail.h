#pragma once

#include <memory>

#include "core/state/MainStore.h"
#include "shell/home/PatientStreamPickerViewController.h"

// What the home screen's two source files share; not for other screens.
namespace halvoran::shell::home_screen_detail {

// The main store of the container the UI kit reads; null without one.
const std::shared_ptr<core::AppStore>& homeMainStore();
// Its state now; null without a store.
PatientStreamPickerViewController::StatePtr homeCurrentState();
// Whether the main screen is a pad's.
bool homeIsPad();

}  // namespace halvoran::shell::home_screen_detail
