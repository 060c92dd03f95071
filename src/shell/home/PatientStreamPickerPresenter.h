#pragma once

#include <memory>

#include "core/state/conversation/StreamViewModel.h"
#include "uikit/lists/TableViewPresenter.h"

namespace halvoran::shell {

// Fills a stream row of the home screen: the dequeued stream card shows the row's view model. A
// dequeued cell of another class is handed back as it is, with an error line.
class PatientStreamPickerPresenter {
 public:
  using Model = core::StreamViewModel;

  std::shared_ptr<ui::TableViewCell> cell(const Model& model,
                                          const uikit::TableViewProperties& properties) const;
};

}  // namespace halvoran::shell
