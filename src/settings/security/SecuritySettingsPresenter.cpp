/*
 * Fills a dequeued form input cell with its row and returns the dequeued cell, configured or not.
 */
#include "settings/security/SecuritySettingsPresenter.h"

#include "settings/rows/FormInputCells.h"

namespace halvoran::settings {

std::shared_ptr<ui::TableViewCell> SecuritySettingsPresenter::cell(
    const Model& item, const uikit::TableViewProperties& properties) const {
  if (const auto row = std::dynamic_pointer_cast<AMFormInputCell>(properties.dequeuedCell)) {
    row->configure(item);
  }
  return properties.dequeuedCell;
}

}  // namespace halvoran::settings
