#pragma once

#include <memory>
#include <optional>
#include <string>

#include "conversation/presenter/EventStreamPresenter.h"
#include "model/Patient.h"
#include "model/StreamEvent.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::records {

// The screen of one progress note: the note, the patient it is about and the plan's name. Made with
// the presenter whose date texts it shows.
class ProgressNoteViewController : public ui::ViewController {
  struct Tag {};

 public:
  ProgressNoteViewController(Tag,
                             std::shared_ptr<const conversation::EventStreamPresenter> presenter);
  static std::shared_ptr<ProgressNoteViewController> make(
      std::shared_ptr<const conversation::EventStreamPresenter> presenter);

  const std::shared_ptr<const conversation::EventStreamPresenter>& presenter() const {
    return presenter_;
  }
  const std::shared_ptr<const model::Patient>& patient() const { return patient_; }
  void setPatient(std::shared_ptr<const model::Patient> patient) { patient_ = std::move(patient); }
  const std::shared_ptr<const model::StreamEvent>& progressNote() const { return progressNote_; }
  void setProgressNote(std::shared_ptr<const model::StreamEvent> note) {
    progressNote_ = std::move(note);
  }
  const std::optional<std::string>& plan() const { return plan_; }
  void setPlan(std::optional<std::string> plan) { plan_ = std::move(plan); }

 private:
  std::shared_ptr<const conversation::EventStreamPresenter> presenter_;
  std::shared_ptr<const model::Patient> patient_;
  std::shared_ptr<const model::StreamEvent> progressNote_;
  std::optional<std::string> plan_;
};

}  // namespace halvoran::records
