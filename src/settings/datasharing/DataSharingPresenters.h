#pragma once

#include <memory>

#include "model/HIEConsentPatient.h"
#include "uikit/lists/TableViewPresenter.h"

namespace halvoran::settings {

// Fill a consent row from the patient's record, or from one dependent's; a dequeued cell of
// another kind is handed back as it is.
struct DataSharingPrimaryCustomerPresenter {
  using Model = model::HIEConsentPatient;
  std::shared_ptr<ui::TableViewCell> cell(const Model& item,
                                          const uikit::TableViewProperties& properties) const;
};

struct DataSharingDependentsPresenter {
  using Model = model::HIEConsentPatient::HIEDependent;
  std::shared_ptr<ui::TableViewCell> cell(const Model& item,
                                          const uikit::TableViewProperties& properties) const;
};

}  // namespace halvoran::settings
