#pragma once

#include "platform/ui/controller/ViewController.h"

namespace halvoran::uikit {

// The screens the library presents in a context it shares with the host, its sheets and its
// alerts, whichever controller they are presented from: the end of a session closes them and
// leaves what the host presented itself. Held weakly. Main thread only.
void markPresentedByLibrary(const ui::ViewControllerPtr& controller);
bool presentedByLibrary(const ui::ViewController& controller);

}  // namespace halvoran::uikit
