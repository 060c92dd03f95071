/*
 * Binds one stream view model to the table's dequeued cell when that cell is a stream card, and
 * logs an error when it is not.
 */
#include "shell/home/PatientStreamPickerPresenter.h"

#include <string>

#include "logging/Logger.h"
#include "shell/home/StreamCardCell.h"

namespace halvoran::shell {

std::shared_ptr<ui::TableViewCell> PatientStreamPickerPresenter::cell(
    const Model& model, const uikit::TableViewProperties& properties) const {
  const auto card = std::dynamic_pointer_cast<StreamCardCell>(properties.dequeuedCell);
  if (!card) {
    logging::Logger::log(
        [] { return std::string("A home stream row was given a cell that is no stream card"); },
        logging::LogType::error, logging::LogCategory::none, "PatientStreamPickerPresenter");
    // The unconfigured cell is still returned, so the table gets a row for this index.
    return properties.dequeuedCell;
  }
  card->configure(model);
  return card;
}

}  // namespace halvoran::shell
