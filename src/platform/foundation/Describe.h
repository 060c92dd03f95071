#pragma once

#include <sstream>
#include <string>
#include <type_traits>

namespace halvoran::platform {

// The default textual rendering of a value for debug texts: its own debugDescription() or
// description() when it has one, "true"/"false" for flags, a stream insertion when there is one.
template <class T>
std::string describeValue(const T& value) {
  if constexpr (requires { value.debugDescription(); }) {
    return value.debugDescription();
  } else if constexpr (requires { value.description(); }) {
    return value.description();
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (requires(std::ostream & os) { os << value; }) {
    std::ostringstream os;
    os << value;
    return os.str();
  } else {
    return "<value>";
  }
}

}  // namespace halvoran::platform
