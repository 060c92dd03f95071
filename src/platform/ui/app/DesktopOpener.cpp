#include "platform/ui/app/DesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/foundation/LogSink.h"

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

namespace {

// The application's own settings page exists only where a host provides one. Schemes compare
// without case, in ASCII whatever the locale.
bool isSettingsPage(const std::string& url) {
  constexpr std::string_view kScheme = "app-settings:";
  return url.size() >= kScheme.size() &&
         std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char a, char b) {
           return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
         });
}

}  // namespace

bool openWithDesktop(const std::string& url) {
  if (isSettingsPage(url)) {
    platform::logSink()->write({"com.halvoran.sdk", "ui", platform::LogSeverity::debug,
                                "The desktop has no settings page for the application"});
    return false;
  }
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
