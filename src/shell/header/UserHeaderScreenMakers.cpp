#include "shell/header/UserHeaderScreenMakers.h"

#include "records/notifications/InAppNotificationsViewController.h"
#include "settings/SettingsTableViewController.h"
#include "shell/family/FamilyPickerViewController.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::shell {

// Each screen adds its maker here as it joins the library; a missing one opens nothing.
UserHeaderScreenMakers UserHeaderScreenMakers::defaults() {
  UserHeaderScreenMakers makers;
  makers.familyPicker = [](const std::shared_ptr<uikit::StyledTableView>& tableView) {
    return FamilyPickerViewController::make(tableView);
  };
  makers.settings = [] { return std::make_shared<settings::SettingsTableViewController>(); };
  makers.notificationCentre = [](std::int64_t patientId) {
    return records::InAppNotificationsViewController::make(patientId);
  };
  return makers;
}

}  // namespace halvoran::shell
