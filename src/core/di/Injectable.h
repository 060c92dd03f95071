#pragma once

namespace halvoran::core {

// Marks the types that take their services from the container.
class Injectable {
 protected:
  Injectable() = default;
  ~Injectable() = default;
};

}  // namespace halvoran::core
