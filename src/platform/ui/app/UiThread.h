#pragma once

#include <functional>

namespace halvoran::ui {

// UI objects change on the UI thread only: the thread that runs the main queue's work, or the
// thread that pumps it (the host's UI thread), which claims the toolkit on its first check.
bool isUiThread();
// Makes the calling thread the UI thread (tests claim the thread they run on).
void claimUiThread();

// Debug builds: a change made off the UI thread goes to the violation handler, which by default
// logs a fault and aborts. Release builds check nothing.
void assertUiThread(const char* what);
using UiThreadViolationHandler = std::function<void(const char* what)>;
// Installs `handler` (null restores the default) and returns the previous one.
UiThreadViolationHandler setUiThreadViolationHandler(UiThreadViolationHandler handler);

}  // namespace halvoran::ui
