#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace halvoran::core {

// A routine that one party installs and others run, from any thread. Installing swaps it under a
// short lock; running takes a reference to it under that lock and calls it outside.
template <class R>
class RoutineSlot {
 public:
  using Routine = std::function<R()>;

  // Replaces the routine; an empty one uninstalls it.
  void install(Routine routine) {
    auto shared = routine ? std::make_shared<const Routine>(std::move(routine)) : nullptr;
    const std::lock_guard lock(mutex_);
    routine_ = std::move(shared);
  }

  // The routine's result, or `R()` when none is installed.
  R run() const {
    std::shared_ptr<const Routine> routine;
    {
      const std::lock_guard lock(mutex_);
      routine = routine_;
    }
    if (!routine) return R();
    return (*routine)();
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const Routine> routine_;
};

}  // namespace halvoran::core
