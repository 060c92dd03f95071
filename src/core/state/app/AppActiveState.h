#pragma once

#include <string_view>

namespace halvoran::core::App {

// Whether the host application is in the foreground.
enum class AppActiveState { active, inactive };

constexpr std::string_view name(AppActiveState state) noexcept {
  return state == AppActiveState::active ? "active" : "inactive";
}

}  // namespace halvoran::core::App
