/*
 * Gives each log category its text and builds the labels that wrap type and category between
 * markers.
 */
#include "logging/LogCategory.h"

namespace halvoran::logging {

std::string_view logCategoryText(LogCategory category) noexcept {
  switch (category) {
    case LogCategory::authentication:
      return "authentication";
    case LogCategory::certPinning:
      return "certPinning";
    case LogCategory::here:
      return "here";
    case LogCategory::networking:
      return "networking";
    case LogCategory::pushNotification:
      return "pushNotification";
    case LogCategory::webSocket:
      return "webSocket";
    // The three store categories print texts that differ from their enum names.
    case LogCategory::storeDiff:
      return "VXLdiff";
    case LogCategory::storeAction:
      return "VXLaction";
    case LogCategory::storeTime:
      return "VXLtime";
    case LogCategory::none:
      return "none";
  }
  // Reached only for a value outside the enum, such as a cast int, which then reads as "none".
  return "none";
}

std::string logCategoryLabel(LogType type, LogCategory category) {
  // The marker appears at both ends, for example marker + "Halvoran-" + type name + "-networking"
  // + marker.
  const auto marker = logTypeMarker(type);
  std::string label;
  label.append(marker).append("Halvoran-").append(logTypeName(type)).append("-");
  label.append(logCategoryText(category)).append(marker);
  return label;
}

}  // namespace halvoran::logging
