#pragma once

#include <memory>
#include <vector>

#include "platform/dispatch/Queue.h"
#include "platform/ui/control/TextField.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::uikit {

// Whether the library's presentations, dismissals, pushes and pops animate: not while a host's
// test suite runs.
bool transitionsAnimate();

// Runs `work` on the main queue, later; at once instead when the caller is on the main thread
// while a test suite runs.
void runOnMain(platform::Task work);

// The end of the chain of controllers presented from `controller` (itself when it presents
// nothing).
ui::ViewControllerPtr topMostPresented(const ui::ViewControllerPtr& controller);

// Gives each field a keyboard toolbar: Prev and Next (moving to the neighbouring field; disabled
// on the first and the last field) when `prevNext`, then a flexible space and Done (ending editing
// in the controller's view) when `done`. The items hold the fields and the view weakly.
void addKeyboardToolbar(ui::ViewController& controller,
                        const std::vector<std::shared_ptr<ui::TextField>>& fields, bool done,
                        bool prevNext);

// Whether the controller counts as shown: a child or presented controller once its view is
// loaded; any other only as the loaded root of the first key window.
bool isVisible(const ui::ViewController& controller);

// A Cancel item on that side of the controller's navigation item, in the tint of the host's
// navigation bar (white without one), that dismisses the controller.
void addLeftCancelButton(const ui::ViewControllerPtr& controller);
void addRightCancelButton(const ui::ViewControllerPtr& controller);

// Dismisses the controller, animated unless a test suite runs.
void hlv_dissmissVC(ui::ViewController& controller);

// Pushes `screen` on the navigation controller of `from`, animated unless a test suite runs;
// nothing when `from` is null or in no navigation controller.
void pushFrom(const ui::ViewControllerPtr& from, const ui::ViewControllerPtr& screen);

}  // namespace halvoran::uikit
