#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/Runtime.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/control/Control.h"
#include "platform/ui/values/Image.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/View.h"
#include "support/Layers.h"

namespace halvoran::ui::test_support {

// Puts the toolkit's process-wide state (screen, device, body sizes, image catalog, constraint
// observer, application, keyboard, notifications, transitions, animations, recorders) back to
// its defaults when made and again when destroyed, and runs the test on a manual runtime whose
// main queue and clock the test drives. One per test.
class UiEnvironment {
 public:
  UiEnvironment();
  ~UiEnvironment();
  UiEnvironment(const UiEnvironment&) = delete;
  UiEnvironment& operator=(const UiEnvironment&) = delete;

  const std::shared_ptr<platform::Runtime>& runtime() const { return runtime_; }

 private:
  static void resetAll();
  std::shared_ptr<platform::Runtime> runtime_;
  std::shared_ptr<platform::Runtime> previous_;
};

// ---- time: the main queue and the virtual clock of the installed manual runtime
// Runs the main queue until nothing is left.
void pump();
// Moves virtual time forward, running the timers and main-queue work that fall due.
void advance(double seconds);
// Runs the main queue and every pending timer (transitions, animations, delays) until nothing
// is due any more; repeating timers are left alone. Returns the virtual seconds that passed.
double settle(double limitSeconds = 60);

// ---- touches: false when the control may not be touched (disabled, hidden, not interactive)
bool tap(Control& control);
bool press(Control& control);
bool release(Control& control, bool inside = true);
bool tap(BarButtonItem& item);

// ---- environment (each runs the trait callbacks of every window)
void setStyle(UserInterfaceStyle style);
void setContentSizeCategory(ContentSizeCategory category);
void setIdiom(UserInterfaceIdiom idiom);
void setSizeClasses(SizeClass horizontal, SizeClass vertical);
void setOrientation(DeviceOrientation orientation);
void setScreen(Rect bounds, CGFloat scale);
// A size change of the screen as a rotation makes it: controllers hear of it first, then the
// windows take it (see transitionScreenSize).
void transitionToSize(Size size);

// ---- constraints
// Records every activation, deactivation and refusal while it lives.
class ConstraintLog {
 public:
  struct Entry {
    LayoutConstraint::Event event;
    std::string description;
    const LayoutConstraint* constraint;
  };
  ConstraintLog();
  ~ConstraintLog();
  ConstraintLog(const ConstraintLog&) = delete;
  ConstraintLog& operator=(const ConstraintLog&) = delete;

  std::vector<Entry> entries() const;
  std::size_t count(LayoutConstraint::Event event) const;
  void clear();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The active constraints that name `view` (or one of its guides) with `attribute`.
std::vector<ConstraintPtr> constraintsOf(const View& view, LayoutAttribute attribute);

}  // namespace halvoran::ui::test_support
