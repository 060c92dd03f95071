/*
 * Runs work on a queue and waits on a future for it, for at most the given limit.
 */
#include "support/core/QueueWait.h"

#include <future>
#include <memory>
#include <utility>

namespace halvoran::test_support {

bool runAndWait(platform::Queue& queue, std::function<void()> work,
                std::chrono::milliseconds limit) {
  if (queue.isCurrent()) {
    work();
    return true;
  }
  // The promise is shared so that a run arriving after a timeout still has a live promise to set.
  auto ran = std::make_shared<std::promise<void>>();
  auto done = ran->get_future();
  queue.async([work = std::move(work), ran] {
    work();
    ran->set_value();
  });
  return done.wait_for(limit) == std::future_status::ready;
}

}  // namespace halvoran::test_support
