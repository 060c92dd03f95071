#pragma once

#include <memory>

#include "shell/cards/UniversalCardCellModel.h"
#include "uikit/lists/TableViewPresenter.h"

namespace halvoran::shell {

// Fills a home card row: the dequeued simplified card gets the theme background and a `primary`
// border, the model's leading view, header as title and details as subtext. The model's button
// title is not shown. A dequeued cell of another class is handed back as it is, with an error line.
class SimplifiedCardPresenter {
 public:
  using Model = UniversalCardCellModel;

  std::shared_ptr<ui::TableViewCell> cell(const Model& model,
                                          const uikit::TableViewProperties& properties) const;
};

// The three card sections of the home screen draw their rows alike.
using CostAndQualityPresenter = SimplifiedCardPresenter;
using PatientGoalsPresenter = SimplifiedCardPresenter;
using PatientLabsPresenter = SimplifiedCardPresenter;

}  // namespace halvoran::shell
