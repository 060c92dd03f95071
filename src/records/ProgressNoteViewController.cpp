#include "records/ProgressNoteViewController.h"

namespace halvoran::records {

ProgressNoteViewController::ProgressNoteViewController(Tag,
                                                       conversation::EventStreamPresenter presenter)
    : presenter_(std::move(presenter)) {}

std::shared_ptr<ProgressNoteViewController> ProgressNoteViewController::make(
    conversation::EventStreamPresenter presenter) {
  return std::make_shared<ProgressNoteViewController>(Tag{}, std::move(presenter));
}

}  // namespace halvoran::records
