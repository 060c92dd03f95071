#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace halvoran::platform {

// Whole-file reads and writes for the stores. Writes go to a new owner-only file next to the
// target, which then replaces it, so a failed write leaves the earlier file as it was; a missing
// directory is made owner-only. `error` receives the reason of a failure.
bool writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         std::string& error);

// The whole file, or nothing when it cannot be read or holds more than `maxSize` bytes.
std::optional<std::vector<std::uint8_t>> readFileBounded(const std::filesystem::path& file,
                                                         std::size_t maxSize, std::string& error);

}  // namespace halvoran::platform
