#pragma once

#include <cstdint>
#include <deque>
#include <memory>

namespace halvoran::ui {
class ViewController;
}  // namespace halvoran::ui

namespace halvoran::uikit {

class AlertBuilder;

// The alerts that wait for the alert on screen to go away, in the order they were presented.
// Everything here runs on the main thread: a toolkit dismissal, or the end of a release, schedules
// a step on the main queue, and a step shows the first waiting alert whose originating controller
// no longer has an alert on top. Alerts whose originating controller is gone are dropped on the
// way. The next alert is released only once the one before it is on screen or was refused, so
// released alerts show one at a time.
class AlertWaitQueue {
 public:
  static AlertWaitQueue& shared();

  // Keeps `builder` (and its alert) until its turn comes or its originating controller is gone.
  void enqueue(std::shared_ptr<AlertBuilder> builder);
  // Whether an alert waits or is being released; a new alert then queues behind them.
  bool isBusy() const { return !waiting_.empty() || releasing_; }
  std::size_t waitingCount() const { return waiting_.size(); }
  // Drops the waiting alerts that `originatingVC` presents; an alert already on screen stays.
  void dropWaitingFrom(const ui::ViewController& originatingVC);
  // Drops every waiting alert and stops listening (between tests).
  void reset();

 private:
  void listen();
  void scheduleStep();
  void step();
  void release(const std::shared_ptr<AlertBuilder>& builder);
  void finishRelease(std::uint64_t generation);

  std::deque<std::shared_ptr<AlertBuilder>> waiting_;
  bool stepScheduled_ = false;
  bool releasing_ = false;
  std::uint64_t generation_ = 0;  // bumped by reset, so work scheduled before it does nothing
  std::uint64_t listening_ = 0;   // the notification centre's token while listening
};

}  // namespace halvoran::uikit
