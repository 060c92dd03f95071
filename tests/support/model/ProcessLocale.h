#pragma once

#include <string>

#include "support/Layers.h"

namespace halvoran::testing_support {

// Sets the process's default locale (what the user's language settings give) for as long as it
// lives, then puts the previous one back.
class ProcessLocale {
 public:
  explicit ProcessLocale(const char* name);
  ~ProcessLocale();
  ProcessLocale(const ProcessLocale&) = delete;
  ProcessLocale& operator=(const ProcessLocale&) = delete;

 private:
  std::string previous_;
};

// Sets the device's time zone (an IANA id; empty: the system's) for as long as it lives, then puts
// the previous one back.
class ScopedDeviceZone {
 public:
  explicit ScopedDeviceZone(const std::string& zone);
  ~ScopedDeviceZone();
  ScopedDeviceZone(const ScopedDeviceZone&) = delete;
  ScopedDeviceZone& operator=(const ScopedDeviceZone&) = delete;

 private:
  std::string previous_;
};

}  // namespace halvoran::testing_support
