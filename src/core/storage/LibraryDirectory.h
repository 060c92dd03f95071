#pragma once

#include <filesystem>
#include <optional>

namespace halvoran::core {

// The application's Library directory: where the host pointed it, else the per-user data
// directory of the library ($XDG_DATA_HOME/halvoran, else ~/.local/share/halvoran). Empty when
// none can be found; the stores then fail their operations.
std::filesystem::path libraryDirectory();

// The caches directory: where the host pointed it, else the per-user cache directory of the
// library ($XDG_CACHE_HOME/halvoran, else ~/.cache/halvoran). Empty when there is none.
std::filesystem::path cachesDirectory();

// The host's choice of Library directory; std::nullopt restores the default.
void setLibraryDirectory(std::optional<std::filesystem::path> directory);

// The host's choice of caches directory (an empty path: none); std::nullopt restores the default.
void setCachesDirectory(std::optional<std::filesystem::path> directory);

}  // namespace halvoran::core
