#pragma once

#include <memory>

#include "core/store/Action.h"

namespace halvoran::core {

// Consulted before reducing; can only let an action through (true) or drop it (false). Called on
// the store's queue only, so a middleware may keep state of its own without locking.
class Middleware {
 public:
  virtual ~Middleware() = default;
  virtual bool shouldContinueStateUpdate(const Action& action) = 0;
};

using MiddlewarePtr = std::shared_ptr<Middleware>;

}  // namespace halvoran::core
