#pragma once

#include <memory>

#include "settings/rows/FormFieldInput.h"
#include "uikit/lists/TableViewPresenter.h"

namespace halvoran::settings {

// Fills a security row's cell with its row; a dequeued cell of another kind is handed back as it
// is.
struct SecuritySettingsPresenter {
  using Model = FormFieldInputPtr;
  std::shared_ptr<ui::TableViewCell> cell(const Model& item,
                                          const uikit::TableViewProperties& properties) const;
};

}  // namespace halvoran::settings
