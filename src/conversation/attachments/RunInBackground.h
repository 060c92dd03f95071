#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Runtime.h"
#include "platform/foundation/TestSuite.h"

namespace halvoran::conversation {

// Runs `work` on `queue` and hands its result to `completion` on the main queue. Under the test
// suite both run at once, in order, when called on the main queue; called from elsewhere, both are
// queued on the main queue.
template <class Result>
void runInBackground(const platform::QueuePtr& queue, std::function<Result()> work,
                     std::function<void(Result)> completion) {
  const auto main = platform::Runtime::shared()->mainQueue();
  if (platform::isRunningTestSuite()) {
    auto both = [work = std::move(work), completion = std::move(completion)] {
      completion(work());
    };
    if (main->isCurrent()) {
      both();
    } else {
      main->async(std::move(both));
    }
    return;
  }
  queue->async([main, work = std::move(work), completion = std::move(completion)]() mutable {
    auto result = std::make_shared<Result>(work());
    main->async([completion = std::move(completion), result] { completion(std::move(*result)); });
  });
}

}  // namespace halvoran::conversation
