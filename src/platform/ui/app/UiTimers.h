#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace halvoran::ui {

// The toolkit's clock work: delayed work on the main queue through the runtime's scheduler (so
// tests drive it with virtual time), and work for the next main-queue turn.
class UiTimers {
 public:
  using Task = std::function<void()>;
  using Seconds = std::chrono::duration<double>;

  // Runs `task` on the main queue once `delay` has passed; the id cancels it.
  static std::uint64_t after(Seconds delay, Task task);
  static void cancel(std::uint64_t id);
  // Runs `task` on the next turn of the main queue.
  static void post(Task task);
  // Drops every pending delay (between tests).
  static void cancelAll();
  static std::size_t pending();
};

}  // namespace halvoran::ui
