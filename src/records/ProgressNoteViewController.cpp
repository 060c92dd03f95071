#include "records/ProgressNoteViewController.h"

namespace halvoran::records {

ProgressNoteViewController::ProgressNoteViewController(
    Tag, std::shared_ptr<const conversation::EventStreamPresenter> presenter)
    : presenter_(std::move(presenter)) {}

std::shared_ptr<ProgressNoteViewController> ProgressNoteViewController::make(
    std::shared_ptr<const conversation::EventStreamPresenter> presenter) {
  return std::make_shared<ProgressNoteViewController>(Tag{}, std::move(presenter));
}

}  // namespace halvoran::records
