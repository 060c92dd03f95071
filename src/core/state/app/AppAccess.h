/*
 * Names the sign-in states for debug text. name maps each case to its spelling.
 */
#pragma once

#include <string_view>

namespace halvoran::core::App {

// Whether the patient is signed in.
enum class Access { authenticated, loggedOut, unauthenticated };

constexpr std::string_view name(Access access) noexcept {
  switch (access) {
    case Access::authenticated:
      return "authenticated";
    case Access::loggedOut:
      return "loggedOut";
    case Access::unauthenticated:
      return "unauthenticated";
  }
  // A value outside the three cases gets an empty view.
  return {};
}

}  // namespace halvoran::core::App
