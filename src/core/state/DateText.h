#pragma once

#include <string>

#include "platform/time/DateProvider.h"

namespace halvoran::core::state_text {

// A date as debug texts show it: "2024-03-01 09:30:00 +0000" (UTC, whole seconds).
std::string dateText(platform::Date date);

}  // namespace halvoran::core::state_text
