#pragma once

#include <memory>

#include "settings/family/FamilySettingsModel.h"
#include "uikit/lists/TableViewPresenter.h"

namespace halvoran::settings {

class MyFamilyViewController;

// Fills the family list's rows: a dependent's cell from its record, the add row's cell with the
// list as its delegate. A dequeued cell of another kind is handed back as it is. Holds the list
// weakly: the list owns the presenter through its data source.
struct FamilySettingPresenter {
  using Model = FamilySettingsModel;

  std::weak_ptr<MyFamilyViewController> presentingViewController;

  std::shared_ptr<ui::TableViewCell> cell(const Model& item,
                                          const uikit::TableViewProperties& properties) const;
};

}  // namespace halvoran::settings
