#include "core/storage/ArchiverStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "core/logger/Logger.h"
#include "core/storage/LibraryDirectory.h"

namespace halvoran {
namespace {

// "HLVA", format 1, then the value's length (4 bytes, big-endian), then the value.
constexpr std::array<std::uint8_t, 5> kMagic = {'H', 'L', 'V', 'A', 1};
constexpr std::size_t kHeaderSize = kMagic.size() + 4;

// Closes a descriptor when it goes.
struct FileDescriptor {
  explicit FileDescriptor(int value) : fd(value) {}
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int release() { return std::exchange(fd, -1); }
  int fd;
};

std::string errnoText() { return std::generic_category().message(errno); }

// A key names one file in the directory: no separators, no "." or "..".
bool isPlainFileName(std::string_view key) {
  return !key.empty() && key != "." && key != ".." &&
         key.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::vector<std::uint8_t> encode(std::span<const std::uint8_t> value) {
  std::vector<std::uint8_t> bytes(kMagic.begin(), kMagic.end());
  const auto size = static_cast<std::uint32_t>(value.size());
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(size >> shift));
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
  if (size != bytes.size() - kHeaderSize) {
    error = "truncated or oversized value archive";
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(bytes.begin() + kHeaderSize, bytes.end());
}

// Reads at most one byte more than a file of the largest value, so a longer file is recognised.
std::optional<std::vector<std::uint8_t>> readBounded(const std::filesystem::path& file,
                                                     std::string& error) {
  const FileDescriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.fd < 0) {
    error = errnoText();
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(kHeaderSize + ArchiverStore::kMaxValueSize + 1);
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const auto n = ::read(in.fd, bytes.data() + filled, bytes.size() - filled);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errnoText();
      return std::nullopt;
    }
    filled += static_cast<std::size_t>(n);
  }
  if (filled == bytes.size()) {
    error = "value archive larger than " + std::to_string(ArchiverStore::kMaxValueSize) + " bytes";
    return std::nullopt;
  }
  bytes.resize(filled);
  return bytes;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const auto n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes `bytes` to a new owner-only file next to `file` and renames it over `file`.
bool writeAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                     std::string& error) {
  std::error_code ec;
  if (std::filesystem::create_directories(file.parent_path(), ec)) {
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
  }
  if (ec) {
    error = ec.message();
    return false;
  }
  std::string temporary = file.string() + ".XXXXXX";
  FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));  // mode 0600
  if (out.fd < 0) {
    error = errnoText();
    return false;
  }
  const bool written = writeAll(out.fd, bytes) && ::fsync(out.fd) == 0;
  if (!written) error = errnoText();
  if (::close(out.release()) != 0 && written) error = errnoText();
  if (!error.empty() || ::rename(temporary.c_str(), file.c_str()) != 0) {
    if (error.empty()) error = errnoText();
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

ArchiverStore::ArchiverStore(std::optional<std::filesystem::path> directory)
    : directory_(std::move(directory)) {}

std::optional<std::filesystem::path> ArchiverStore::fileFor(std::string_view key) const {
  const auto directory = directory_ ? *directory_ : libraryDirectory();
  if (directory.empty() || !isPlainFileName(key)) return std::nullopt;
  return directory / std::filesystem::path(key);
}

std::optional<std::vector<std::uint8_t>> ArchiverStore::data(std::string_view key) const {
  std::string error = "no file for the key \"" + std::string(key) + "\"";
  const auto file = fileFor(key);
  std::optional<std::vector<std::uint8_t>> value;
  if (file) {
    error.clear();
    if (auto bytes = readBounded(*file, error)) value = decode(*bytes, error);
  }
  if (!value) {
    Logger::logErrorText(error, "Failed to unarchive data with error:", LogCategory::none,
                         LogPosition::here("data(forKey:)"));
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
  } else if (writeAtomically(*file, encode(data), error)) {
    return;
  }
  Logger::logErrorText(error, "Failed to archive data with error:", LogCategory::none,
                       LogPosition::here("setData(_:forKey:)"));
}

void ArchiverStore::removeData(std::string_view key) const {
  const auto file = fileFor(key);
  if (!file) return;
  std::error_code ignored;
  std::filesystem::remove(*file, ignored);
}

}  // namespace halvoran
