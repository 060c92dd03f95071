/*
 * Gives HalvoranConfig its locked copy assignment, equality and debug text. Every read and write
 * of the values goes through values() and setValues(), and each holds the config's mutex only
 * while copying. Assignment, comparison and description therefore work on snapshots taken one lock
 * at a time.
 */
#include <halvoran/HalvoranConfig.h>

#include <string_view>

namespace halvoran {
namespace {

std::string_view levelName(HalvoranLogLevel level) {
  // The table is indexed by the level's raw value, so its order must follow the enum's.
  static constexpr std::string_view kNames[] = {"none",  "error",      "info",
                                                "debug", "networking", "verbose"};
  return kNames[rawValue(level)];
}

std::string flag(bool value) {
  return value ? "true" : "false";
}

}  // namespace

// Takes a snapshot of other's values and only then stores it, so the two mutexes are never held at
// the same time.
HalvoranConfig& HalvoranConfig::operator=(const HalvoranConfig& other) {
  if (this != &other) setValues(other.values());
  return *this;
}

HalvoranConfig::Values HalvoranConfig::values() const {
  const std::lock_guard lock(mutex_);
  return values_;
}

void HalvoranConfig::setValues(Values values) {
  const std::lock_guard lock(mutex_);
  values_ = std::move(values);
}

bool operator==(const HalvoranConfig& a, const HalvoranConfig& b) {
  // The same object is equal without taking a lock. Otherwise only title, both primary colours,
  // enableSettings and logLevel are compared; the other flags do not count.
  if (&a == &b) return true;
  const auto x = a.values();
  const auto y = b.values();
  return x.title == y.title && x.primaryColor == y.primaryColor &&
         x.primaryColorDarkMode == y.primaryColorDarkMode && x.enableSettings == y.enableSettings &&
         x.logLevel == y.logLevel;
}

std::string HalvoranConfig::description() const {
  const auto v = values();
  // A missing title prints as nil, and a present one prints in quotes.
  return "HalvoranConfig(title: " + (v.title ? "\"" + *v.title + "\"" : std::string("nil")) +
         ", logLevel: " + std::string(levelName(v.logLevel)) +
         ", enableSettings: " + flag(v.enableSettings) +
         ", enableUserLogOut: " + flag(v.enableUserLogOut) +
         ", enableDependents: " + flag(v.enableDependents) +
         ", showDebugInSettings: " + flag(v.showDebugInSettings) +
         ", accountDeletionEnabled: " + flag(v.accountDeletionEnabled) + ")";
}

}  // namespace halvoran
