#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvoran::net {

// A folder of resource files, looked up by name and type (the file's extension, without the dot,
// matched exactly as written).
struct ResourceBundle {
  std::filesystem::path directory;

  // The paths of every file of `type` directly inside the folder.
  std::vector<std::string> pathsForResources(std::string_view type) const;
  std::optional<std::string> pathForResource(std::string_view name, std::string_view type) const;
};

}  // namespace halvoran::net
