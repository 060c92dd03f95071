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

}  // namespace halvoran::testing_support
