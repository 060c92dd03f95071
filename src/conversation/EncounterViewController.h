#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/time/DateProvider.h"
#include "platform/ui/controller/ViewController.h"
#include "uikit/controllers/BackArrowViewController.h"

namespace halvoran::conversation {

// The conversation screen. Its back arrow ends the open conversation.
class EncounterViewController : public ui::ViewController, public uikit::BackArrowParent {
  struct Tag {};

 public:
  // When a throttled action last ran; shared by every call of one throttle. Starts at the first
  // moment of year 1, so the first call always runs. Main thread only.
  struct LastRun {
    static constexpr platform::Date kDistantPast{
        std::chrono::sys_days{std::chrono::year{1} / 1 / 1}.time_since_epoch()};
    platform::Date date = kDistantPast;
  };

  // The conversation's typing notices go out at most this often.
  static constexpr double kTypingInterval = 2;

  explicit EncounterViewController(Tag) {}
  static std::shared_ptr<EncounterViewController> make();

  // A call that runs `action` when at least `interval` seconds (either way round, on the runtime's
  // clock) have passed since the run stored in `box`, storing the new run first; otherwise it does
  // nothing.
  static std::function<void()> throttle(std::shared_ptr<LastRun> box, double interval,
                                        std::function<void()> action);

  bool closesConversationOnBack() const override { return true; }
};

// Loads the newest page of the open conversation and then runs `done` on the main queue, whether
// the page came or not.
void runFetchEventsOnMainActor(std::function<void()> done = {});

}  // namespace halvoran::conversation
