#pragma once

#include <cstdint>
#include <map>

namespace halvoran::core {

// The unread-activity markers of the family picker, the global marker and each family member.
struct RedDots {
  bool showFamilyButtonRedDot = false;
  bool showGlobalRedDot = false;
  std::map<std::int64_t, bool> dependentRedDots;  // by patient id

  friend bool operator==(const RedDots&, const RedDots&) = default;
};

}  // namespace halvoran::core
