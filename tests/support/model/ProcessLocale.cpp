/*
 * These are scoped guards over process-wide settings. Each constructor saves the current ICU
 * default locale or device time zone and installs the new one, and the destructor reinstalls the
 * saved value.
 */
#include "support/model/ProcessLocale.h"

#include <unicode/locid.h>

#include "model/helpers/DateHelper.h"

namespace halvoran::testing_support {

ProcessLocale::ProcessLocale(const char* name) : previous_(icu::Locale::getDefault().getName()) {
  UErrorCode status = U_ZERO_ERROR;
  // The status ICU reports is not checked.
  icu::Locale::setDefault(icu::Locale(name), status);
}

ProcessLocale::~ProcessLocale() {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale(previous_.c_str()), status);
}

ScopedDeviceZone::ScopedDeviceZone(const std::string& zone)
    : previous_(model::DateHelper::deviceTimeZone()) {
  model::DateHelper::setDeviceTimeZone(zone);
}

ScopedDeviceZone::~ScopedDeviceZone() {
  model::DateHelper::setDeviceTimeZone(previous_);
}

}  // namespace halvoran::testing_support
