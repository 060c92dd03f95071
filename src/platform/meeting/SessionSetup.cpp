/*
 * Converts LogLevel to a raw integer and back, and to text, through one six-entry table.
 */
#include "platform/meeting/SessionSetup.h"

#include "platform/meeting/RawValueTable.h"

namespace halvoran::meeting {
namespace {

constexpr RawValueTable<LogLevel, 6> kLogLevels{
    {"verbose", "debug", "info", "warning", "error", "off"}, LogLevel::off};

}  // namespace

int rawValue(LogLevel level) {
  return static_cast<int>(level);
}
std::optional<LogLevel> logLevelFromRaw(int raw) {
  return kLogLevels.fromRaw(raw);
}
// A level cast from an out-of-range integer reads as "off".
std::string_view description(LogLevel level) {
  return kLogLevels.text(level);
}

}  // namespace halvoran::meeting
