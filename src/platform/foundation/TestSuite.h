#pragma once

namespace halvoran::platform {

// The process-wide switch a host's test suite sets: screens then skip their animations, delayed
// main-queue work runs at once, and a staging host counts as a release one. Off unless set.
bool isRunningTestSuite() noexcept;
void setRunningTestSuite(bool running) noexcept;

}  // namespace halvoran::platform
