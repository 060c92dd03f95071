/*
 * Tracks one UI thread id in an atomic that starts empty. The first thread to call isUiThread
 * claims it, and claimUiThread overrides that claim. In debug builds only, assertUiThread sends a
 * call made off that thread to an installable handler, which is copied out under its mutex, and
 * otherwise logs a fault and aborts.
 */
#include "platform/ui/app/UiThread.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/dispatch/Runtime.h"
#include "platform/foundation/LogSink.h"

namespace halvoran::ui {
namespace {

std::atomic<std::thread::id>& uiThread() {
  static std::atomic<std::thread::id> id{};
  return id;
}

struct Violations {
  std::mutex mutex;
  UiThreadViolationHandler handler;
};

Violations& violations() {
  static Violations v;
  return v;
}

// Marked maybe_unused because release builds never reference it.
[[maybe_unused]] void defaultViolation(const char* what) {
  platform::logSink()->write({"com.halvoran.sdk", "ui", platform::LogSeverity::fault,
                              std::string("UI change off the main thread: ") + what});
  std::abort();
}

}  // namespace

bool isUiThread() {
  const auto self = std::this_thread::get_id();
  std::thread::id expected{};
  // Three cases: if the id is empty, the exchange stores this thread and answers true; if it
  // already holds this thread, the exchange fails, loads that id into expected, and the answer is
  // still true; any other thread falls back to the runtime's main-thread check.
  if (uiThread().compare_exchange_strong(expected, self) || expected == self) return true;
  return platform::isMainThread();
}

void claimUiThread() {
  uiThread().store(std::this_thread::get_id());
}

void assertUiThread([[maybe_unused]] const char* what) {
#ifndef NDEBUG
  if (isUiThread()) return;
  // The handler is copied under the lock and called outside it, so a handler may itself call
  // setUiThreadViolationHandler.
  UiThreadViolationHandler handler;
  {
    const std::lock_guard lock(violations().mutex);
    handler = violations().handler;
  }
  if (handler) {
    handler(what);
  } else {
    defaultViolation(what);
  }
#endif
}

UiThreadViolationHandler setUiThreadViolationHandler(UiThreadViolationHandler handler) {
  const std::lock_guard lock(violations().mutex);
  // The swap leaves the previous handler in the parameter, which is returned. Passing null leaves
  // the slot empty, which selects the default.
  std::swap(violations().handler, handler);
  return handler;
}

}  // namespace halvoran::ui
