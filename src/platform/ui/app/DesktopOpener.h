#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace halvoran::ui {

// Starts `program`, looked up on PATH, with `url` as its one and only argument. The argument
// vector goes straight to the new process, never through a shell, so nothing in the URL (quotes,
// spaces, `;`, `$( )`) is read as a command. Answers the child's process id, or nothing when it
// could not be started; the caller reaps the child.
std::optional<pid_t> spawnOpener(const std::string& program, const std::string& url);

// The opener used when the host gives none: hands `url` to the desktop's `xdg-open` and reaps it in
// the background. False when it could not be started. The application's settings page
// ("app-settings:") has no desktop counterpart: it is refused with a debug line and starts nothing.
bool openWithDesktop(const std::string& url);

}  // namespace halvoran::ui
