/*
 * Configures the cell the table has already dequeued for a row and returns that same cell; it
 * never makes one. An overloaded visitor over the row's variant picks the handling. A cell whose
 * type does not match the row, or a dependent row with no record, is returned untouched.
 */
#include "settings/family/FamilySettingPresenter.h"

#include "core/store/Cases.h"
#include "settings/family/FamilySettingAddDependentCell.h"
#include "settings/family/FamilySettingCell.h"
#include "settings/family/MyFamilyViewController.h"

namespace halvoran::settings {

std::shared_ptr<ui::TableViewCell> FamilySettingPresenter::cell(
    const Model& item, const uikit::TableViewProperties& properties) const {
  const auto& dequeued = properties.dequeuedCell;
  std::visit(core::Overloaded{
                 [&](const Model::Dependent& row) {
                   const auto cell = std::dynamic_pointer_cast<FamilySettingCell>(dequeued);
                   // Both the cast and the record must be present before `configure` runs.
                   if (cell && row.dependent) cell->configure(*row.dependent);
                 },
                 [&](const Model::AddDependent&) {
                   const auto cell =
                       std::dynamic_pointer_cast<FamilySettingAddDependentCell>(dequeued);
                   // The list's weak pointer converts to the delegate's weak pointer; if the list
                   // is gone, the delegate is empty and taps do nothing.
                   if (cell) cell->setDelegate(presentingViewController);
                 },
             },
             item.row);
  return dequeued;
}

}  // namespace halvoran::settings
