/*
 * Both presenters fill a dequeued consent row through one shared template, one presenter for the
 * patient's own record and one for a single dependent's.
 */
#include "settings/datasharing/DataSharingPresenters.h"

#include "settings/datasharing/DataSharingTableViewCell.h"

namespace halvoran::settings {

namespace data_sharing_presenters_detail {

// A cell of another kind, or no cell at all, casts to null, so only a DataSharingTableViewCell
// gets configured; the dequeued pointer is returned either way, null included.
template <model::HIEPatientModel P>
std::shared_ptr<ui::TableViewCell> configured(const P& person,
                                              const uikit::TableViewProperties& properties) {
  if (const auto row =
          std::dynamic_pointer_cast<DataSharingTableViewCell>(properties.dequeuedCell)) {
    row->configure(person);
  }
  return properties.dequeuedCell;
}

}  // namespace data_sharing_presenters_detail

std::shared_ptr<ui::TableViewCell> DataSharingPrimaryCustomerPresenter::cell(
    const Model& item, const uikit::TableViewProperties& properties) const {
  return data_sharing_presenters_detail::configured(item, properties);
}

std::shared_ptr<ui::TableViewCell> DataSharingDependentsPresenter::cell(
    const Model& item, const uikit::TableViewProperties& properties) const {
  return data_sharing_presenters_detail::configured(item, properties);
}

}  // namespace halvoran::settings
