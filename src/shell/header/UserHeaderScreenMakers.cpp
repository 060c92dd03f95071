#include "shell/header/UserHeaderScreenMakers.h"

#include "shell/family/FamilyPickerViewController.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::shell {

// Each screen adds its maker here as it joins the library; a missing one opens nothing.
UserHeaderScreenMakers UserHeaderScreenMakers::defaults() {
  UserHeaderScreenMakers makers;
  makers.familyPicker = [](const std::shared_ptr<uikit::StyledTableView>& tableView) {
    return FamilyPickerViewController::make(tableView);
  };
  return makers;
}

}  // namespace halvoran::shell
