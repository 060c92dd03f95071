#pragma once

#include <string>
#include <string_view>

#include "logging/LogType.h"

namespace halvoran::logging {

// What a log line is about; its text is part of the line's system log category.
enum class LogCategory : int {
  authentication = 0,
  certPinning = 1,
  here = 2,
  networking = 3,
  pushNotification = 4,
  webSocket = 5,
  storeDiff = 6,
  storeAction = 7,
  storeTime = 8,
  none = 9,
};

std::string_view logCategoryText(LogCategory category) noexcept;

// The system log category of a line: marker, "Halvoran-", type name, "-", category text, marker.
std::string logCategoryLabel(LogType type, LogCategory category);

}  // namespace halvoran::logging
