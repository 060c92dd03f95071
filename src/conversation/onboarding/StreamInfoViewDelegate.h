#pragma once

#include <memory>
#include <optional>
#include <string>

namespace halvoran::ui {
class ViewController;
}

namespace halvoran::conversation {

// The conversation screen's side of the onboarding cards and panels below the event list. Held
// weakly by them. Main thread only.
class StreamInfoViewDelegate {
 public:
  virtual ~StreamInfoViewDelegate() = default;
  // Whether the patient has confirmed where they are for this visit.
  virtual bool currentLocationSet() const = 0;
  virtual void setCurrentLocationSet(bool set) = 0;
  // The id of the stream the screen shows; none before it has one.
  virtual std::optional<std::string> streamId() const = 0;
  // The controller that presents the cards' screens; its view has ended editing.
  virtual std::shared_ptr<ui::ViewController> presentingController() = 0;
  virtual void showSubscriberIDCapture(bool isDependent) = 0;
};

}  // namespace halvoran::conversation
