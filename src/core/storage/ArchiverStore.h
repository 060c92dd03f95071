#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace halvoran::core {

// Small byte values on disk, one file per key (the file is named after the key) in the Library
// directory. A file holds a short header of our own and the raw bytes; it is written atomically
// and readable by its owner only. Failures are logged and never thrown.
class ArchiverStore {
 public:
  // The largest value a file may hold; anything longer is refused when read.
  static constexpr std::size_t kMaxValueSize = 64 * 1024;

  // Keeps its files in `directory`, or in the Library directory of the moment when none is given.
  explicit ArchiverStore(std::optional<std::filesystem::path> directory = std::nullopt);

  // The value under `key`, or nothing (logged when the file is missing or unreadable).
  std::optional<std::vector<std::uint8_t>> data(std::string_view key) const;
  // Replaces the value under `key`; on failure any earlier value stays.
  void setData(std::span<const std::uint8_t> data, std::string_view key) const;
  // Removes the value under `key`; failures, a missing file included, are ignored.
  void removeData(std::string_view key) const;

 private:
  std::optional<std::filesystem::path> fileFor(std::string_view key) const;

  const std::optional<std::filesystem::path> directory_;
};

}  // namespace halvoran::core
