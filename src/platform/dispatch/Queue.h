#pragma once

#include <functional>
#include <memory>
#include <string>

namespace halvoran::platform {

using Task = std::function<void()>;

// A place where work runs: the main queue, a serial queue or the shared executor. Work posted to
// one queue runs in the order it was posted; a serial queue runs one item at a time.
class Queue {
 public:
  virtual ~Queue() = default;
  // Runs `task` later, never on the caller's stack.
  virtual void async(Task task) = 0;
  // True on a thread that is running this queue's work right now.
  virtual bool isCurrent() const = 0;
  virtual const std::string& label() const = 0;
};

using QueuePtr = std::shared_ptr<Queue>;

}  // namespace halvoran::platform
