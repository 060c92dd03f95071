#include "shell/header/UserHeaderScreenMakers.h"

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
  return makers;
}

}  // namespace halvoran::shell
