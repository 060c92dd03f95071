#include "platform/ui/app/DesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <vector>

extern char** environ;

namespace halvoran::ui {

std::optional<pid_t> spawnOpener(const std::string& program, const std::string& url) {
  std::string name = program;
  std::string argument = url;
  std::vector<char*> argv{name.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, name.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return std::nullopt;
  }
  return child;
}

bool openWithDesktop(const std::string& url) {
  const auto child = spawnOpener("xdg-open", url);
  if (!child) return false;
  // The opener may outlive the call (a browser that stays in front); only its exit is awaited.
  std::thread([pid = *child] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace halvoran::ui
