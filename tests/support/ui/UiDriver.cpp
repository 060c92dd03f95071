/*
 * Helpers that give each test a manual runtime and default process-wide toolkit state, then drive
 * virtual time, touches, traits and constraint checks. The constructor installs its own runtime
 * and keeps what `install` returns, and the destructor stops that runtime and puts the kept one
 * back. `pump`, `advance` and `settle` act on whatever runtime `Runtime::shared` returns, so they
 * need a live `UiEnvironment`. The trait setters read the main screen's trait collection, change
 * it and write it back. `ConstraintLog` uses the single global constraint observer, which
 * `resetAll` also clears.
 */
#include "support/ui/UiDriver.h"

#include <algorithm>
#include <mutex>

#include "platform/ui/animation/Animator.h"
#include "platform/ui/app/Accessibility.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/FeedbackGenerator.h"
#include "platform/ui/app/Keyboard.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/Pasteboard.h"
#include "platform/ui/app/UiThread.h"
#include "platform/ui/app/UiTimers.h"
#include "platform/ui/control/PageControl.h"
#include "platform/ui/controller/MailComposeViewController.h"
#include "platform/ui/controller/PresentationLog.h"
#include "platform/ui/controller/TransitionCoordinator.h"
#include "platform/ui/controller/Transitions.h"
#include "platform/ui/media/CaptureDevice.h"
#include "platform/ui/media/ImagePickerController.h"
#include "platform/ui/media/PhotoPickerViewController.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/values/Traits.h"
#include "support/Layers.h"

namespace halvoran::ui::test_support {

// `runtime_` is declared before `previous_`, so the manual runtime exists before `install` is
// given it.
UiEnvironment::UiEnvironment()
    : runtime_(platform::Runtime::makeManual()), previous_(platform::Runtime::install(runtime_)) {
  claimUiThread();
  // Resetting on both ends means a test starts from defaults even when an earlier test changed
  // global state without a `UiEnvironment`.
  resetAll();
  Animator::setRecording(true);
}

UiEnvironment::~UiEnvironment() {
  // The runtime ends with the test: a timer still waiting (a retry, a delayed request) would
  // otherwise keep what it captured, the runtime among it, alive past the test.
  runtime_->stop();
  resetAll();
  Animator::setRecording(false);
  platform::Runtime::install(previous_);
}

void UiEnvironment::resetAll() {
  Animator::reset();
  UiTimers::cancelAll();
  Transitions::reset();
  PresentationLog::clear();
  NotificationCenter::defaultCenter().removeAll();
  Application::shared().reset();
  // Tests never start the desktop's opener; the one test of it installs it by hand.
  Application::shared().setURLOpener([](const std::string&) { return true; });
  Keyboard::shared().reset();
  Accessibility::reset();
  NotificationFeedbackGenerator::reset();
  Pasteboard::general().setString(std::nullopt);
  // This also detaches any `ConstraintLog` still alive, which then stops recording.
  LayoutConstraint::setObserver(nullptr);
  BodySizeTable::reset();
  ImageCatalog::reset();
  Device::current().reset();
  Screen::main().reset();
  PageControl::resetAppearance();
  CaptureDevice::setHost(nullptr);
  ImagePickerController::registerCameraSource(nullptr);
  PhotoPickerViewController::registerResultsProvider(nullptr);
  MailComposeViewController::setCanSendMail(false);
}

void pump() {
  platform::Runtime::shared()->runUntilIdle();
}

void advance(double seconds) {
  platform::Runtime::shared()->advance(
      std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(seconds)));
}

// `manualScheduler()` is read from the installed runtime, so this only works under a manual
// runtime such as the one `UiEnvironment` installs.
double settle(double limitSeconds) {
  const auto runtime = platform::Runtime::shared();
  const auto clock = runtime->manualScheduler();
  const auto start = clock->uptime();
  const auto limit =
      std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(limitSeconds));
  constexpr auto step = std::chrono::milliseconds(10);
  // Queued work runs first, so with no timer pending afterwards the loop is skipped and the result
  // is 0.
  runtime->runUntilIdle();
  while (UiTimers::pending() > 0 && clock->uptime() - start < limit) runtime->advance(step);
  return std::chrono::duration<double>(clock->uptime() - start).count();
}

bool tap(Control& control) {
  // `&&` short-circuits, so `release` is not called when the control refused the press.
  return press(control) && release(control, true);
}

bool press(Control& control) {
  return control.beginTouch();
}

bool release(Control& control, bool inside) {
  return control.endTouch(inside);
}

// A bar button item has no press phase; its action runs directly.
bool tap(BarButtonItem& item) {
  return item.performAction();
}

namespace {
template <class Change>
void changeTraits(Change change) {
  TraitCollection t = Screen::main().traitCollection();
  change(t);
  Screen::main().setTraitCollection(t);
}
}  // namespace

void setStyle(UserInterfaceStyle style) {
  changeTraits([&](TraitCollection& t) { t.userInterfaceStyle = style; });
}

void setContentSizeCategory(ContentSizeCategory category) {
  changeTraits([&](TraitCollection& t) { t.preferredContentSizeCategory = category; });
}

void setIdiom(UserInterfaceIdiom idiom) {
  changeTraits([&](TraitCollection& t) { t.userInterfaceIdiom = idiom; });
}

void setSizeClasses(SizeClass horizontal, SizeClass vertical) {
  changeTraits([&](TraitCollection& t) {
    t.horizontalSizeClass = horizontal;
    t.verticalSizeClass = vertical;
  });
}

void setOrientation(DeviceOrientation orientation) {
  Device::current().setOrientation(orientation);
}

void setScreen(Rect bounds, CGFloat scale) {
  Screen::main().setBounds(bounds);
  Screen::main().setScale(scale);
}

void transitionToSize(Size size) {
  transitionScreenSize(size);
}

// The state lives behind a shared pointer so the observer lambda holds its own reference to it.
// The mutex guards `entries` between the observer's appends and the readers.
struct ConstraintLog::State {
  mutable std::mutex mutex;
  std::vector<Entry> entries;
};

ConstraintLog::ConstraintLog() : state_(std::make_shared<State>()) {
  LayoutConstraint::setObserver([state = state_](const LayoutConstraint& c, auto event) {
    const std::lock_guard lock(state->mutex);
    // The description is taken when the event happens, so it shows the constraint as it was at
    // that moment.
    state->entries.push_back({event, c.description(), &c});
  });
}

ConstraintLog::~ConstraintLog() {
  LayoutConstraint::setObserver(nullptr);
}

// A copy is returned under the lock, so callers such as `count` can iterate it without holding the
// lock.
std::vector<ConstraintLog::Entry> ConstraintLog::entries() const {
  const std::lock_guard lock(state_->mutex);
  return state_->entries;
}

std::size_t ConstraintLog::count(LayoutConstraint::Event event) const {
  const auto all = entries();
  return static_cast<std::size_t>(
      std::count_if(all.begin(), all.end(), [&](const Entry& e) { return e.event == event; }));
}

void ConstraintLog::clear() {
  const std::lock_guard lock(state_->mutex);
  state_->entries.clear();
}

// Walks from `view` up through each superview and checks the constraints installed on each one. A
// constraint matches when either of its sides has an item whose layout owner is `view` (so
// `view`'s guides count) and that side's attribute is `attribute`. For example, `view.top ==
// superview.top` installed on the superview is found when the walk reaches the superview.
std::vector<ConstraintPtr> constraintsOf(const View& view, LayoutAttribute attribute) {
  const auto names = [&](const std::shared_ptr<LayoutItem>& item, LayoutAttribute a) {
    return item && a == attribute && item->layoutOwner().get() == &view;
  };
  std::vector<ConstraintPtr> out;
  // The walk ends when a view has no superview.
  for (const View* v = &view; v;) {
    for (const auto& c : v->constraints()) {
      if (names(c->firstItem(), c->firstAttribute()) ||
          names(c->secondItem(), c->secondAttribute())) {
        out.push_back(c);
      }
    }
    const auto parent = v->superview();
    v = parent.get();
  }
  return out;
}

}  // namespace halvoran::ui::test_support
