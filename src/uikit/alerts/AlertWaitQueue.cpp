#include "uikit/alerts/AlertWaitQueue.h"

#include "platform/dispatch/Runtime.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/app/UiThread.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/ViewControllerUtilities.h"

namespace halvoran::uikit {

namespace {

ui::NotificationCenter& center() {
  return ui::NotificationCenter::defaultCenter();
}

}  // namespace

AlertWaitQueue& AlertWaitQueue::shared() {
  static AlertWaitQueue queue;
  return queue;
}

void AlertWaitQueue::enqueue(std::shared_ptr<AlertBuilder> builder) {
  ui::assertUiThread("queueing an alert");
  waiting_.push_back(std::move(builder));
  listen();
  scheduleStep();
}

void AlertWaitQueue::dropWaitingFrom(const ui::ViewController& originatingVC) {
  std::erase_if(waiting_, [&originatingVC](const std::shared_ptr<AlertBuilder>& builder) {
    return builder->originatingVC().get() == &originatingVC;
  });
}

void AlertWaitQueue::reset() {
  waiting_.clear();
  releasing_ = false;
  stepScheduled_ = false;
  ++generation_;
  if (listening_ != 0) center().removeObserver(listening_);
  listening_ = 0;
}

// Every dismissal may uncover the controller a waiting alert needs. Registered anew each time
// (the previous registration removed first), so a centre emptied meanwhile is listened to again.
void AlertWaitQueue::listen() {
  if (listening_ != 0) center().removeObserver(listening_);
  listening_ = center().addObserver(ui::notifications::viewControllerDidDismiss, nullptr,
                                    [this](const ui::Notification&) { scheduleStep(); });
}

void AlertWaitQueue::scheduleStep() {
  if (stepScheduled_) return;
  stepScheduled_ = true;
  // Always later, never inside the dismissal: the handler of the tapped action runs first and
  // may present what the next alert then shows over.
  platform::Runtime::shared()->mainQueue()->async([this, generation = generation_] {
    if (generation != generation_) return;
    stepScheduled_ = false;
    step();
  });
}

void AlertWaitQueue::step() {
  ui::assertUiThread("releasing a waiting alert");
  if (releasing_) return;
  while (!waiting_.empty()) {
    const auto origin = waiting_.front()->originatingVC();
    if (!origin) {
      waiting_.pop_front();  // its screen is gone: never shown
      continue;
    }
    if (std::dynamic_pointer_cast<ui::AlertController>(topMostPresented(origin))) break;
    const auto next = std::move(waiting_.front());
    waiting_.pop_front();
    release(next);
    break;
  }
  if (waiting_.empty() && listening_ != 0) {
    center().removeObserver(listening_);
    listening_ = 0;
  }
}

void AlertWaitQueue::release(const std::shared_ptr<AlertBuilder>& builder) {
  releasing_ = true;
  const auto& alert = builder->alert();
  const auto top = topMostPresented(builder->originatingVC());
  top->present(alert, transitionsAnimate(),
               [this, generation = generation_] { finishRelease(generation); });
  // A refused presentation never completes; the next alert may go at once.
  if (!alert->presentingViewController()) finishRelease(generation_);
}

void AlertWaitQueue::finishRelease(std::uint64_t generation) {
  if (generation != generation_ || !releasing_) return;
  releasing_ = false;
  if (!waiting_.empty()) scheduleStep();
}

}  // namespace halvoran::uikit
