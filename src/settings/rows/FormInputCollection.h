#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/effects/ProfileAttributes.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "settings/rows/FormFieldInput.h"
#include "settings/rows/FormInputCells.h"

namespace halvoran::settings {

// The rows of a profile list and what they send. `inputs` are the table's rows in order;
// `extraInputs` (absent at first) count for the parameters without being listed. The table has
// one section of the listed rows, each drawn in a new FormInputCell.
class FormInputCollection : public ui::TableViewDataSource {
 public:
  std::optional<std::vector<FormFieldInputPtr>> extraInputs;
  std::vector<FormFieldInputPtr> inputs;

  void add(const std::vector<FormFieldInputPtr>& rows);
  // `inputs` followed by `extraInputs`.
  std::vector<FormFieldInputPtr> allInputs() const;
  // The rows of `inputs` other than pictures, which never get a row of their own.
  std::vector<FormFieldInputPtr> listedInputs() const;
  // Each row's value under its name, pictures apart from the other values; a later row of the
  // same name replaces the earlier one's entry.
  core::ProfileAttributes parameters() const;

  std::shared_ptr<FormInputCell> cell(ui::IndexPath indexPath) const;

  std::size_t numberOfRowsInSection(ui::TableView& tableView, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                  ui::IndexPath indexPath) override;
};

}  // namespace halvoran::settings
