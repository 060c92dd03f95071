/*
 * Runs the connection strip from the store's WebSocket retry count. The constructor styles the
 * label, and `didMove` lays the strip out against its new parent and subscribes to the main store,
 * or drops the subscription when the parent goes. Each delivered state passes through `handle`
 * into `updateStatus` together with the state before it. `updateStatus` restarts the countdown
 * timer, slides the strip by changing the `top_` constraint, and posts an announcement. The
 * timer's ticks call `updateCountdown`, which lowers `currentCount_` by one second each time.
 * `layOut` and `setStatusHidden` share `top_`, and `updateStatus` and `updateCountdown` share
 * `timer_` and `currentCount_`.
 */
#include "shell/status/GlobalStatusViewController.h"

#include <array>
#include <chrono>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/versions/DoWithVersion.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/SharedTexts.h"
#include "platform/texts/TextFormat.h"
#include "platform/ui/app/Accessibility.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::shell {
namespace global_status_view_controller_detail {

// The reconnect waits of the first three retries; later ones wait the longest.
constexpr std::array<double, 3> kCountdowns{0.0, 3.0, 5.0};
// The wait for every retry past the table's end: retry 4 maps to index 3, which is outside the
// three entries, so it waits 10.
constexpr double kLongestCountdown = 10.0;
constexpr ui::CGFloat kSideInset = 8;
constexpr ui::CGFloat kMinimumScale = 0.9;
// The strip is two lines of its font high.
constexpr ui::CGFloat kLinesHigh = 2;

void announce(const std::string& text) {
  ui::Accessibility::post(ui::AccessibilityNotification::announcement, text);
}

// Converts fractional seconds into the platform's duration type, so 1.0 becomes one second in that
// unit.
platform::Duration seconds(double value) {
  return std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(value));
}

}  // namespace global_status_view_controller_detail

// The label is styled here, before the view loads, so its font is already set when `layOut` reads
// `stripHeight`. The font is bold and two points smaller than the body style's preferred size.
GlobalStatusViewController::GlobalStatusViewController(TimerFactory timerFunc)
    : timerFunc_(std::move(timerFunc)) {
  auto& label = *label_;
  label.setInsets({0, global_status_view_controller_detail::kSideInset, 0,
                   global_status_view_controller_detail::kSideInset});
  label.setTextAlignment(ui::TextAlignment::center);
  label.setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  label.setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  label.setMinimumScaleFactor(global_status_view_controller_detail::kMinimumScale);
  label.setFont(
      ui::Font::boldSystemFont(ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2));
}

GlobalStatusViewController::TimerFactory GlobalStatusViewController::schedulerTimers() {
  return [](double interval, std::function<void()> tick) {
    const auto& runtime = platform::Runtime::shared();
    const auto every = global_status_view_controller_detail::seconds(interval);
    // The same interval is passed as both durations, and the returned handle is what
    // `updateStatus` keeps in `timer_`.
    return runtime->scheduler()->every(every, every, runtime->mainQueue(), std::move(tick));
  };
}

std::shared_ptr<GlobalStatusViewController> GlobalStatusViewController::self() {
  // This needs the controller to be held by a shared_ptr already. Callbacks capture it weakly so
  // they do not keep it alive.
  return std::static_pointer_cast<GlobalStatusViewController>(shared_from_this());
}

// Worked values: retries of 0 or below and retry 1 give 0; retry 2 gives 3; retry 3 gives 5; retry
// 4 and later give 10.
double GlobalStatusViewController::countdownSeconds(int retries) {
  const auto& table = global_status_view_controller_detail::kCountdowns;
  if (retries < 1) return table.front();
  const auto index = static_cast<std::size_t>(retries - 1);
  return index < table.size() ? table[index]
                              : global_status_view_controller_detail::kLongestCountdown;
}

std::string GlobalStatusViewController::countdownText(double count) {
  // The cast truncates, so a count of 2.7 would read as 2.
  return texts::localizedFormat(texts::GlobalStatusStrings::reconnectingInTitle,
                                "Reconnecting in %d seconds.", {static_cast<int>(count)});
}

ui::CGFloat GlobalStatusViewController::stripHeight() const {
  // For example, a line height of 20 gives a 40-point strip.
  return global_status_view_controller_detail::kLinesHigh * label_->font().lineHeight();
}

void GlobalStatusViewController::loadView() {
  // The label is the controller's view, so `view()` in `layOut` is the label.
  setView(label_);
}

// ---- parent

void GlobalStatusViewController::didMove(const ui::ViewControllerPtr& parent) {
  ui::ViewController::didMove(parent);
  if (!parent) {
    // Without a parent the store subscription is cancelled, so states stop arriving while the
    // strip is detached.
    cancellables_.cancelAll();
    return;
  }
  // The constraints are made before the subscription starts, so the first state's slide has a
  // `top_` to move.
  layOut(*parent);
  observeStore();
}

// The strip starts hidden just above the parent's safe area.
void GlobalStatusViewController::layOut(ui::ViewController& parent) {
  // Constraints from an earlier parent are switched off first, so moving between parents does not
  // leave two conflicting sets.
  if (top_) top_->setActive(false);
  if (height_) height_->setActive(false);
  auto& strip = *view();
  strip.setTranslatesAutoresizingMaskIntoConstraints(false);
  // A constant of minus the strip's height puts the strip's bottom edge on the safe area's top.
  top_ = strip.topAnchor().constraintEqualTo(parent.view()->safeAreaLayoutGuide()->topAnchor(),
                                             -stripHeight());
  height_ = strip.heightAnchor().constraintEqualToConstant(stripHeight());
  ui::LayoutConstraint::activate({top_, height_});
}

void GlobalStatusViewController::observeStore() {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  // With no store registered, nothing is observed and the strip stays where `layOut` put it.
  if (!store) return;
  cancellables_.insert(store->publisher()
                           .receive(platform::Runtime::shared()->mainQueue())
                           .sink([weak = std::weak_ptr(self())](const StatePtr& state) {
                             if (const auto strip = weak.lock()) strip->handle(state);
                           }));
}

void GlobalStatusViewController::handle(const StatePtr& state) {
  // `prevState_` is replaced after every delivered state, whether or not the update ran, so
  // `previous` is always the last state seen and is null only for the first one.
  core::DoWithVersion(self(), state->webSocketRetries,
                      [&] { updateStatus(*state, prevState_.get()); });
  prevState_ = state;
}

// ---- status

void GlobalStatusViewController::updateStatus(const core::App::State& state,
                                              const core::App::State* previous) {
  // Any running countdown stops first, so each update with retries starts again from the full
  // wait.
  timer_.cancel();
  const int retries = state.webSocketRetries.value();
  // At zero retries no timer starts and the label keeps its last text.
  if (retries > 0) {
    currentCount_ = countdownSeconds(retries);
    label_->setText(countdownText(currentCount_));
    timer_ = timerFunc_(kTickInterval, [weak = std::weak_ptr(self())] {
      if (const auto strip = weak.lock()) strip->updateCountdown();
    });
  }
  // At one retry the countdown still runs, starting at 0, but the strip stays hidden; its first
  // tick drops the count to -1 and shows the reconnecting-now text.
  setStatusHidden(retries < 2, kSlideDuration);
  // Only a drop from two or more retries to fewer than two announces "Online". For example, 3 to 0
  // says "Online", while 0 to 1 reads out the label's text.
  const bool backOnline = previous && previous->webSocketRetries.value() >= 2 && retries < 2;
  global_status_view_controller_detail::announce(backOnline ? std::string(kOnlineAnnouncement)
                                                            : label_->text().value_or(""));
}

// Once the wait is over the strip says so once and stops ticking until the next update.
void GlobalStatusViewController::updateCountdown() {
  // Starting from retry 2 the label reads 3, then 2, then 1, and the third tick reaches 0 and
  // shows the reconnecting-now text.
  currentCount_ -= 1;
  if (currentCount_ < 1) {
    const auto now =
        texts::localized(texts::GlobalStatusStrings::reconnectingNowTitle, "Reconnecting now...");
    label_->setText(now);
    global_status_view_controller_detail::announce(now);
    timer_.cancel();
    return;
  }
  label_->setText(countdownText(currentCount_));
}

void GlobalStatusViewController::setStatusHidden(bool hidden, double duration) {
  // A hidden strip is taken out of the accessibility elements so it is not read out.
  label_->setIsAccessibilityElement(!hidden);
  // A constant of 0 lines the strip's top up with the safe area's top. Before `layOut` has run
  // there is no constraint, and only the accessibility flag changes.
  if (top_) top_->setConstant(hidden ? -stripHeight() : 0);
  const auto owner = parent();
  if (!owner) return;
  const auto container = owner->view();
  // The layout is marked dirty first and then laid out inside the animation block, so the
  // constraint change moves the strip smoothly instead of jumping.
  container->setNeedsLayout();
  ui::View::animate(duration, [container] { container->layoutIfNeeded(); });
}

}  // namespace halvoran::shell
