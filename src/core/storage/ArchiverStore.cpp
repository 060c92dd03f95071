/*
 * Stores each value in its own file. The key must be a plain file name, the value gets a magic
 * header with its length, and the file is written atomically. Reading checks the size bound, the
 * header and the length before returning the bytes. Every failure is logged with a reason rather
 * than thrown.
 */
#include "core/storage/ArchiverStore.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/storage/LibraryDirectory.h"
#include "logging/Logger.h"
#include "platform/foundation/AtomicFile.h"

namespace halvoran::core {
namespace {

// "HLVA", format 1, then the value's length (4 bytes, big-endian), then the value.
constexpr std::array<std::uint8_t, 5> kMagic = {'H', 'L', 'V', 'A', 1};
// Five magic bytes plus four length bytes make nine in all.
constexpr std::size_t kHeaderSize = kMagic.size() + 4;

// A key names one file in the directory: no separators, no "." or "..".
bool isPlainFileName(std::string_view key) {
  // The two-character view holds '/' and a NUL, so keys containing either are refused.
  return !key.empty() && key != "." && key != ".." &&
         key.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::vector<std::uint8_t> encode(std::span<const std::uint8_t> value) {
  std::vector<std::uint8_t> bytes(kMagic.begin(), kMagic.end());
  const auto size = static_cast<std::uint32_t>(value.size());
  // The length is written big-endian; for example, 3 bytes gives 00 00 00 03 and a 12-byte file.
  // The cast cannot truncate, because setData refuses any value over kMaxValueSize before
  // encoding.
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<std::uint8_t>(size >> shift));
  bytes.insert(bytes.end(), value.begin(), value.end());
  return bytes;
}

// The value of a file's bytes, or the reason they hold none.
std::optional<std::vector<std::uint8_t>> decode(std::span<const std::uint8_t> bytes,
                                                std::string& error) {
  if (bytes.size() < kHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
    error = "not a value archive";
    return std::nullopt;
  }
  std::uint32_t size = 0;
  for (std::size_t i = kMagic.size(); i < kHeaderSize; ++i) size = (size << 8) | bytes[i];
  // The stored length must match exactly what follows the header, so both a cut-short file and
  // trailing bytes are refused.
  if (size != bytes.size() - kHeaderSize) {
    error = "truncated or oversized value archive";
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(bytes.begin() + kHeaderSize, bytes.end());
}

}  // namespace

ArchiverStore::ArchiverStore(std::optional<std::filesystem::path> directory)
    : directory_(std::move(directory)) {}

std::optional<std::filesystem::path> ArchiverStore::fileFor(std::string_view key) const {
  // Without a fixed directory, the Library directory is looked up on every call; an empty path
  // means there is no file.
  const auto directory = directory_ ? *directory_ : libraryDirectory();
  if (directory.empty() || !isPlainFileName(key)) return std::nullopt;
  return directory / std::filesystem::path(key);
}

std::optional<std::vector<std::uint8_t>> ArchiverStore::data(std::string_view key) const {
  // This message remains only when there is no file. Otherwise it is cleared, and a failed read or
  // decode writes its own reason.
  std::string error = "no file for the key \"" + std::string(key) + "\"";
  const auto file = fileFor(key);
  std::optional<std::vector<std::uint8_t>> value;
  if (file) {
    error.clear();
    // At most one header plus the largest allowed value is read.
    if (auto bytes = platform::readFileBounded(*file, kHeaderSize + kMaxValueSize, error))
      value = decode(*bytes, error);
  }
  if (!value) {
    logging::Logger::logErrorText(
        error, "Failed to unarchive data with error:", logging::LogCategory::none,
        logging::LogPosition::here("data(forKey:)"));
  }
  return value;
}

void ArchiverStore::setData(std::span<const std::uint8_t> data, std::string_view key) const {
  std::string error;
  const auto file = fileFor(key);
  if (!file) {
    error = "no file for the key \"" + std::string(key) + "\"";
  } else if (data.size() > kMaxValueSize) {
    error = "value larger than " + std::to_string(kMaxValueSize) + " bytes";
  } else if (platform::writeFileAtomically(*file, encode(data), error)) {
    return;
  }
  logging::Logger::logErrorText(error,
                                "Failed to archive data with error:", logging::LogCategory::none,
                                logging::LogPosition::here("setData(_:forKey:)"));
}

void ArchiverStore::removeData(std::string_view key) const {
  const auto file = fileFor(key);
  if (!file) return;
  std::error_code ignored;
  // The error_code overload keeps removal from throwing.
  std::filesystem::remove(*file, ignored);
}

}  // namespace halvoran::core
