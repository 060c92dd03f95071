#pragma once

#include "platform/ui/controller/ViewController.h"

namespace halvoran::settings {

// The settings list, opened from the home header and the root's settings action. An empty screen
// until its rows join the library.
class SettingsTableViewController : public ui::ViewController {
 public:
  SettingsTableViewController() = default;
};

}  // namespace halvoran::settings
