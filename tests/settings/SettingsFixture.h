#pragma once

#include <chrono>
#include <string>

#include "model/helpers/DateHelper.h"
#include "platform/foundation/LocalizedText.h"
#include "platform/foundation/TestSuite.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::settings::settings_fixture {

// A manual runtime for the toolkit, transitions without animation, and the device's zone and the
// text tables given back when the test ends.
class SettingsFixture {
 public:
  SettingsFixture() : zone_(model::DateHelper::deviceTimeZone()) {
    platform::setRunningTestSuite(true);
  }
  ~SettingsFixture() {
    model::DateHelper::setDeviceTimeZone(zone_);
    platform::StringTables::clear();
    platform::setRunningTestSuite(false);
  }
  SettingsFixture(const SettingsFixture&) = delete;
  SettingsFixture& operator=(const SettingsFixture&) = delete;

 private:
  ui::test_support::UiEnvironment env_;
  std::string zone_;
};

// Midnight UTC of a day, as the date wheel in UTC gives it.
inline platform::Date utcDay(std::chrono::year_month_day day) {
  return std::chrono::time_point_cast<platform::Date::duration>(std::chrono::sys_days(day));
}

}  // namespace halvoran::settings::settings_fixture
