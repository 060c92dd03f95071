#pragma once

#include <string>

#include "support/Layers.h"

namespace halvoran::testing_net {

// The interpreter the peer scripts run on; tests that need it fail clearly when it is missing.
inline constexpr const char* kPython = "/usr/bin/python3";

struct PythonRun {
  int exitCode = -1;
  std::string output;  // stdout
};

// True when kPython exists and can run (checked once).
bool pythonAvailable();

// Runs tests/support/net/<script> with `input` on stdin; stderr goes to the test's own stderr.
PythonRun runPeerScript(const std::string& script, const std::string& input);

// The text of tests/support/net/fixtures/<name>.
std::string readNetFixture(const std::string& name);

}  // namespace halvoran::testing_net
