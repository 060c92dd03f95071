#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// The folders whose certificate files are pinned: the library's resource bundle (which also holds
// the verification certificate of recovery) and the host application's own folder of
// certificates. Either may be empty: none.
struct PinnedBundles {
  PinnedBundles() = default;
  PinnedBundles(ResourceBundle sdkBundle, ResourceBundle hostFolder = {})  // NOLINT: the SDK's
      : sdk(std::move(sdkBundle)), host(std::move(hostFolder)) {}

  ResourceBundle sdk;
  ResourceBundle host;
};

}  // namespace halvoran::net
