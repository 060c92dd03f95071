/*
 * Finds resource files in the bundle's folder by extension, either all files of one type or one
 * file by name. Both return nothing when no folder is set, and filesystem failures come back as
 * error codes, never as exceptions.
 */
#include "net/ResourceBundle.h"

#include <system_error>

namespace halvoran::net {

std::vector<std::string> ResourceBundle::pathsForResources(std::string_view type) const {
  std::vector<std::string> paths;
  std::error_code error;
  if (directory.empty()) return paths;
  const std::string suffix = "." + std::string(type);
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    const auto name = it->path().filename().string();
    // The name must be longer than the suffix, so for type "pem" a file named just ".pem" is
    // skipped. A read error ends the loop and keeps the paths found so far.
    if (name.size() > suffix.size() && name.ends_with(suffix) && it->is_regular_file(error)) {
      paths.push_back(it->path().string());
    }
  }
  return paths;
}

std::optional<std::string> ResourceBundle::pathForResource(std::string_view name,
                                                           std::string_view type) const {
  if (directory.empty()) return std::nullopt;
  const auto path = directory / (std::string(name) + "." + std::string(type));
  std::error_code error;
  // A missing file, a folder or an unreadable path all give none.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return path.string();
}

}  // namespace halvoran::net
