#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/controller/ViewController.h"

namespace halvoran::uikit {
class StyledTableView;
}  // namespace halvoran::uikit

namespace halvoran::shell {

// How the home header makes the three screens it opens. A maker that is missing, or that makes
// nothing, leaves the header's tap without effect.
struct UserHeaderScreenMakers {
  // The family picker, listing its rows in `tableView`.
  std::function<ui::ViewControllerPtr(const std::shared_ptr<uikit::StyledTableView>& tableView)>
      familyPicker;
  // The settings root screen.
  std::function<ui::ViewControllerPtr()> settings;
  // The in-app notification centre of the patient or dependent with that id.
  std::function<ui::ViewControllerPtr(std::int64_t patientId)> notificationCentre;

  // The makers of the library's own screens.
  static UserHeaderScreenMakers defaults();
};

}  // namespace halvoran::shell
