#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/time/DateProvider.h"

namespace halvoran::model {

// Internet date and time ("2024-03-05T14:07:00Z", "2024-03-05T14:07:00+05:30"), whole seconds
// only. Hand-written because every event and encounter carries several of these and a general
// formatter costs more than the rest of the decoding.
std::optional<platform::Date> parseInternetDateTime(std::string_view text);
// Written in UTC with the designator Z.
std::string formatInternetDateTime(platform::Date date);

}  // namespace halvoran::model
