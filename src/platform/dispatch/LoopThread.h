#pragma once

#include <thread>

namespace halvoran::platform {

// Ends the thread of an event loop whose closures keep the loop's owner alive: joined from any
// other thread; detached when the owner's last reference goes inside one of its own closures, on
// that very thread, which then finishes on its own.
inline void joinLoopThread(std::thread& thread) {
  if (!thread.joinable()) return;
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();
  } else {
    thread.join();
  }
}

}  // namespace halvoran::platform
