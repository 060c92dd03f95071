#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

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

// A peer program running under kPython with `args` (the script first), its stdin and stdout piped
// to us.
struct PeerProcess {
  pid_t pid = -1;
  int stdinFd = -1;   // ours to write; closing it tells the peer to stop
  int stdoutFd = -1;  // ours to read
};
PeerProcess startPeerProcess(std::vector<std::string> args);

// The text of tests/support/net/fixtures/<name>.
std::string readNetFixture(const std::string& name);

}  // namespace halvoran::testing_net
