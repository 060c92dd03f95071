/*
 * Reads a whole file into memory under a size cap, and writes a file by filling a fresh temporary
 * beside it, flushing it to disk and renaming it over the target. Both functions report failure
 * through the caller's `error` string, built from errno or a filesystem error code. A scoped
 * descriptor closes whatever is opened unless ownership was released so that the result of closing
 * can be checked.
 */
#include "platform/foundation/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace halvoran::platform {
namespace {

// Closes a descriptor when it goes.
struct FileDescriptor {
  explicit FileDescriptor(int value) : fd(value) {}
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  // Gives up ownership so the destructor no longer closes the descriptor; the caller then closes
  // it itself and can see whether closing failed.
  int release() { return std::exchange(fd, -1); }
  int fd;
};

std::string errnoText() {
  return std::generic_category().message(errno);
}

// `write` may take fewer bytes than asked, so the loop goes on with the rest; EINTR is retried,
// and a zero-byte write counts as failure so the loop cannot spin.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const auto n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> readFileBounded(const std::filesystem::path& file,
                                                         std::size_t maxSize, std::string& error) {
  const FileDescriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.fd < 0) {
    error = errnoText();
    return std::nullopt;
  }
  // Room for the size the file has now and one byte more, so that a file that grew is seen; the
  // room doubles while it keeps growing, up to one byte more than allowed.
  struct stat info {};
  // A failed fstat or a size that is not positive gives 0, so the buffer starts at one byte and
  // grows as reads fill it.
  const auto size = ::fstat(in.fd, &info) == 0 && info.st_size > 0
                        ? static_cast<std::uintmax_t>(info.st_size)
                        : std::uintmax_t{0};
  std::vector<std::uint8_t> bytes(
      static_cast<std::size_t>(std::min<std::uintmax_t>(size, maxSize)) + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (filled > maxSize) {
        error = "file larger than " + std::to_string(maxSize) + " bytes";
        return std::nullopt;
      }
      // With maxSize 100 and a 200-byte file, the room goes 11, 22, 44, 88, then 101; once 101
      // bytes are filled the file is known to be too large.
      bytes.resize(std::min(maxSize + 1, 2 * filled));
    }
    const auto n = ::read(in.fd, bytes.data() + filled, bytes.size() - filled);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errnoText();
      return std::nullopt;
    }
    filled += static_cast<std::size_t>(n);
  }
  bytes.resize(filled);
  return bytes;
}

bool writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         std::string& error) {
  std::error_code ec;
  // Returns true only when a directory was made, so an existing directory keeps its mode.
  if (std::filesystem::create_directories(file.parent_path(), ec)) {
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
  }
  if (ec) {
    error = ec.message();
    return false;
  }
  std::string temporary = file.string() + ".XXXXXX";
  // mkostemp replaces the X's in `temporary` in place, so the string then names the file that
  // rename and unlink act on.
  FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));  // mode 0600
  if (out.fd < 0) {
    error = errnoText();
    return false;
  }
  // fsync runs before the rename so the data is on disk before the target name points at it.
  const bool written = writeAll(out.fd, bytes) && ::fsync(out.fd) == 0;
  if (!written) error = errnoText();
  // A failed close is reported too, but it does not overwrite the reason already set by a failed
  // write.
  if (::close(out.release()) != 0 && written) error = errnoText();
  // On any failure the temporary is removed and the target is left untouched.
  if (!error.empty() || ::rename(temporary.c_str(), file.c_str()) != 0) {
    if (error.empty()) error = errnoText();
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace halvoran::platform
