#pragma once

namespace halvoran {

// Marks the types that take their services from the container.
class Injectable {
 protected:
  Injectable() = default;
  ~Injectable() = default;
};

}  // namespace halvoran
