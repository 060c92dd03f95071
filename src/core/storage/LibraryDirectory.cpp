/*
 * Resolves the library and caches directories in a fixed order: a host override, then an absolute
 * XDG environment variable, then a folder under the home directory, else an empty path. The home
 * directory comes from HOME, or else from the password database. Each override sits in its own
 * mutex-guarded object that is never freed. Because of that, setters and getters may run on any
 * thread and in any order.
 */
#include "core/storage/LibraryDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace halvoran::core {
namespace {

// A directory the host chose in place of the default one.
class Override {
 public:
  std::optional<std::filesystem::path> get() const {
    const std::lock_guard lock(mutex_);
    // The path is copied out under the lock, so a caller never reads it while a setter moves in a
    // new one.
    return directory_;
  }
  void set(std::optional<std::filesystem::path> directory) {
    const std::lock_guard lock(mutex_);
    directory_ = std::move(directory);
  }

 private:
  mutable std::mutex mutex_;
  std::optional<std::filesystem::path> directory_;
};

// Never destroyed, like every folder the library's threads read: they still run while a host
// returns from main.
Override& libraryChoice() {
  static Override* const instance = std::make_unique<Override>().release();
  return *instance;
}

Override& cachesChoice() {
  static Override* const instance = std::make_unique<Override>().release();
  return *instance;
}

// An absolute path from the environment, or nothing (relative values are ignored).
std::optional<std::filesystem::path> absoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read only
  // An unset variable and an empty one are both treated as absent.
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::optional<std::filesystem::path> homeDirectory() {
  if (auto home = absoluteFromEnvironment("HOME")) return home;
  // If the entry does not fit this fixed buffer, getpwuid_r reports an error and the lookup gives
  // nothing rather than retrying.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A failed lookup, no entry, or a home that is not absolute yields nothing, so a relative path
  // is never returned.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || found->pw_dir[0] != '/') {
    return std::nullopt;
  }
  return std::filesystem::path(found->pw_dir);
}

}  // namespace

std::filesystem::path libraryDirectory() {
  // An override wins even when it is empty: after setLibraryDirectory(path{}) this returns an
  // empty path without consulting the environment.
  if (auto chosen = libraryChoice().get()) return *chosen;
  if (auto data = absoluteFromEnvironment("XDG_DATA_HOME")) return *data / "halvoran";
  if (auto home = homeDirectory()) return *home / ".local" / "share" / "halvoran";
  return {};
}

std::filesystem::path cachesDirectory() {
  // Same order as the library directory, with its own override and the cache variable and folder.
  if (auto chosen = cachesChoice().get()) return *chosen;
  if (auto cache = absoluteFromEnvironment("XDG_CACHE_HOME")) return *cache / "halvoran";
  if (auto home = homeDirectory()) return *home / ".cache" / "halvoran";
  return {};
}

void setLibraryDirectory(std::optional<std::filesystem::path> directory) {
  libraryChoice().set(std::move(directory));
}

void setCachesDirectory(std::optional<std::filesystem::path> directory) {
  cachesChoice().set(std::move(directory));
}

}  // namespace halvoran::core
