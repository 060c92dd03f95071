#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/app/Screen.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/control/Control.h"
#include "platform/ui/values/Image.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/View.h"

namespace halvoran::ui::testing {

// Puts the toolkit's process-wide state (screen, device, body sizes, image catalog, constraint
// observer) back to its defaults when made and again when destroyed. One per test.
class UiEnvironment {
 public:
  UiEnvironment();
  ~UiEnvironment();
  UiEnvironment(const UiEnvironment&) = delete;
  UiEnvironment& operator=(const UiEnvironment&) = delete;

 private:
  static void resetAll();
};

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

}  // namespace halvoran::ui::testing
