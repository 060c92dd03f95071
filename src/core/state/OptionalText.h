#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Describe.h"

namespace halvoran::core::state_text {

// How debug texts render an optional: "Optional(<value>)" when present, "nil" when absent, with
// texts in double quotes, as the platform prints them.
template <class T>
std::string optionalText(const std::optional<T>& value) {
  if (!value) return "nil";
  if constexpr (std::is_convertible_v<T, std::string>) {
    return "Optional(\"" + std::string(*value) + "\")";
  } else {
    return "Optional(" + platform::describeValue(*value) + ")";
  }
}

}  // namespace halvoran::core::state_text
