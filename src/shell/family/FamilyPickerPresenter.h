#pragma once

#include <memory>

#include "model/Patient.h"
#include "uikit/lists/TableViewPresenter.h"

namespace halvoran::shell {

class FamilyPickerCell;

// Fills a family picker row from one family member.
struct FamilyPickerPresenter {
  using Model = model::FamilyPatient;

  // Without the library's resource bundle the row is left as it is.
  static void configure(FamilyPickerCell& cell, const model::FamilyPatient& item);
  std::shared_ptr<ui::TableViewCell> cell(const model::FamilyPatient& item,
                                          const uikit::TableViewProperties& properties) const;
};

}  // namespace halvoran::shell
