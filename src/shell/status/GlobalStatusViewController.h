#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/state/app/AppState.h"
#include "platform/publisher/Cancellable.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/views/InsetLabel.h"

namespace halvoran::shell {

// The thin strip at the top of the library's screens that says the real-time connection is being
// re-established and counts down to the next attempt. It follows the WebSocket retry count in the
// state while it has a parent: from the second retry on it slides in below the top of the parent's
// safe area (over the content, which does not move) and counts down the reconnect wait; back under
// two retries it slides out, keeping its last text. Each update is announced to assistive
// technologies: "Online" when the strip goes away, the strip's text otherwise.
class GlobalStatusViewController : public ui::ViewController {
 public:
  using StatePtr = std::shared_ptr<const core::App::State>;
  // Starts a repeating timer that runs `tick` on the main queue every `interval` seconds until the
  // handle is cancelled.
  using TimerFactory =
      std::function<platform::Cancellable(double interval, std::function<void()> tick)>;

  static constexpr double kSlideDuration = 0.3;
  static constexpr double kTickInterval = 1.0;
  static constexpr std::string_view kOnlineAnnouncement = "Online";

  explicit GlobalStatusViewController(TimerFactory timerFunc);
  // Timers over the runtime's scheduler, so tests drive them with virtual time.
  static TimerFactory schedulerTimers();

  // The wait before reconnect attempt `retries`: 0, 3 and 5 seconds, then 10.
  static double countdownSeconds(int retries);
  // "Reconnecting in %d seconds." with the whole seconds of `count`, for every count.
  static std::string countdownText(double count);

  const std::shared_ptr<uikit::InsetLabel>& label() const { return label_; }
  const ui::ConstraintPtr& top() const { return top_; }
  double currentCount() const { return currentCount_; }
  bool isCountingDown() const { return timer_.isActive(); }
  const StatePtr& prevState() const { return prevState_; }
  // The strip's height and how far above the safe area it hides: twice the label's line height.
  ui::CGFloat stripHeight() const;

  void loadView() override;
  void didMove(const ui::ViewControllerPtr& parent) override;

  void updateStatus(const core::App::State& state, const core::App::State* previous);
  void updateCountdown();
  void setStatusHidden(bool hidden, double duration);

 private:
  std::shared_ptr<GlobalStatusViewController> self();
  void layOut(ui::ViewController& parent);
  void observeStore();
  void handle(const StatePtr& state);

  const std::shared_ptr<uikit::InsetLabel> label_ = std::make_shared<uikit::InsetLabel>();
  ui::ConstraintPtr top_;
  ui::ConstraintPtr height_;
  double currentCount_ = 1.0;
  TimerFactory timerFunc_;
  platform::Cancellable timer_;
  platform::CancellableSet cancellables_;
  StatePtr prevState_;
};

}  // namespace halvoran::shell
