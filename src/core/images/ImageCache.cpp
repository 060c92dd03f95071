/*
 * Keeps downloaded pictures under two least-recently-used budgets: decoded bitmaps in memory_ by
 * key, and files in the directory named by the hex SHA-256 of the key, indexed in disk_ by file
 * name. Each public read or store takes mutex_ only briefly. It notes generation_, then reads,
 * writes or decodes with the lock released, then locks again and discards its result when clear()
 * has raised generation_ meanwhile. The disk index is built from the directory, oldest file first,
 * on the first call that needs it, and each name it drops has its file deleted.
 */
#include "core/images/ImageCache.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <variant>

#include "platform/foundation/AtomicFile.h"
#include "platform/graphics/ImageDecoding.h"

namespace halvoran::core {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kFileNameLength = 64;  // the SHA-256 of the key in hexadecimal

// Each digest byte becomes two lowercase digits, high half first, so 0xA7 gives "a7" and the 32
// bytes of SHA-256 give the 64 characters that isCacheFileName expects.
std::string sha256Hex(const std::string& text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0x0F];
  }
  return hex;
}

// Only names of exactly 64 lowercase hex digits count, so any other file in the directory is never
// indexed and no eviction deletes it.
bool isCacheFileName(const std::string& name) {
  return name.size() == kFileNameLength && std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// The cache's files, least recently used first.
std::vector<fs::directory_entry> filesByUse(const fs::path& directory) {
  std::vector<fs::directory_entry> files;
  std::error_code error;
  // The scan stops at the first error, so a missing directory gives an empty list.
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (it->is_regular_file(ignored) && isCacheFileName(it->path().filename().string()))
      files.push_back(*it);
  }
  // A time that cannot be read comes back as the clock's minimum, so that file sorts as the
  // oldest.
  const auto lastUse = [](const fs::directory_entry& file) {
    std::error_code ignored;
    return file.last_write_time(ignored);
  };
  // Ascending times put the oldest first, so replaying this list leaves the newest as the most
  // recently used.
  std::sort(files.begin(), files.end(),
            [&](const auto& a, const auto& b) { return lastUse(a) < lastUse(b); });
  return files;
}

}  // namespace

ImageCache::ImageCache(std::string name, fs::path directory, Budgets budgets)
    : name_(std::move(name)),
      directory_(std::move(directory)),
      memory_(budgets.memory),
      disk_(budgets.disk) {}

fs::path ImageCache::fileFor(const std::string& key) const {
  return directory_.empty() ? fs::path() : directory_ / sha256Hex(key);
}

// The flag is set before the replay because keepOnDisk calls diskIndex again, which would
// otherwise start another scan. Replaying can evict: with the 256 MiB budget and three 100 MiB
// files, the third put drops the oldest and deletes its file.
RecentlyUsed<bool>& ImageCache::diskIndex() {
  if (diskIndexed_) return disk_;
  diskIndexed_ = true;
  for (const auto& file : filesByUse(directory_)) {
    std::error_code ignored;
    keepOnDisk(file.path().filename().string(), file.file_size(ignored));
  }
  return disk_;
}

// A file larger than the whole budget comes back among the dropped and is deleted at once.
void ImageCache::keepOnDisk(const std::string& fileName, std::uintmax_t size) {
  for (const auto& dropped : diskIndex().put(fileName, true, size)) {
    std::error_code ignored;
    fs::remove(directory_ / dropped.first, ignored);
  }
}

void ImageCache::keepInMemory(const std::string& key, Picture picture) {
  const auto cost = picture->pixels.size();
  memory_.put(key, std::move(picture), cost);
}

ImageCache::Image ImageCache::readFile(const std::string& key, std::uint64_t generation) {
  const auto file = fileFor(key);
  if (file.empty()) return nullptr;
  std::string error;
  auto bytes = platform::readFileBounded(file, kMaxImageSize, error);
  if (!bytes) return nullptr;
  std::error_code ignored;
  fs::last_write_time(file, fs::file_time_type::clock::now(), ignored);
  const std::lock_guard lock(mutex_);
  // Read from a disk that has been emptied since: that image belongs to the last session.
  if (generation != generation_) return nullptr;
  // Putting the name again under the lock marks it most recently used, with the size just read as
  // its cost.
  keepOnDisk(file.filename().string(), bytes->size());
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
}

ImageCache::Image ImageCache::image(const std::string& key) {
  std::uint64_t generation = 0;
  {
    const std::lock_guard lock(mutex_);
    generation = generation_;
  }
  return readFile(key, generation);
}

ImageCache::Picture ImageCache::picture(const std::string& key) {
  std::uint64_t generation = 0;
  {
    const std::lock_guard lock(mutex_);
    // A memory hit returns without reading the disk, so its file's time is not stamped.
    if (const auto* kept = memory_.find(key)) return *kept;
    generation = generation_;
  }
  const auto bytes = readFile(key, generation);
  if (!bytes) return nullptr;
  auto decoded = platform::decodeImage(*bytes);
  auto* bitmap = std::get_if<platform::Bitmap>(&decoded);
  // Bytes that decode to anything but a bitmap give null, and nothing is kept.
  if (bitmap == nullptr) return nullptr;
  auto picture = std::make_shared<const platform::Bitmap>(std::move(*bitmap));
  const std::lock_guard lock(mutex_);
  if (generation != generation_) return nullptr;
  keepInMemory(key, picture);
  return picture;
}

void ImageCache::store(std::vector<std::uint8_t> image, const std::string& key, Picture picture) {
  std::uint64_t generation = 0;
  {
    const std::lock_guard lock(mutex_);
    generation = generation_;
  }
  const auto file = fileFor(key);
  std::string error;
  // An image over kMaxImageSize is not written, yet a given picture is still kept in memory below.
  const bool written = !file.empty() && image.size() <= kMaxImageSize &&
                       platform::writeFileAtomically(file, image, error);
  const std::lock_guard lock(mutex_);
  if (generation != generation_) {
    std::error_code ignored;
    // A file written while a clear() ran belongs to the ended session, so it is removed rather
    // than indexed.
    if (written) fs::remove(file, ignored);
    return;
  }
  if (written) keepOnDisk(file.filename().string(), image.size());
  if (picture) keepInMemory(key, std::move(picture));
}

void ImageCache::clearMemory() {
  const std::lock_guard lock(mutex_);
  memory_.clear();
}

void ImageCache::clear() {
  // Memory is emptied on both sides of the disk purge: a read that began while the files were
  // being removed may have found one, and its insert is either refused or swept by the second pass.
  const auto emptyMemory = [this] {
    const std::lock_guard lock(mutex_);
    ++generation_;
    memory_.clear();
  };
  emptyMemory();
  clearDisk();
  emptyMemory();
}

void ImageCache::clearDisk() {
  if (directory_.empty()) return;
  const std::lock_guard lock(mutex_);
  std::error_code ignored;
  fs::remove_all(directory_, ignored);
  disk_.clear();
  // Resetting the flag makes the next diskIndex call scan the removed directory again, which gives
  // an empty index.
  diskIndexed_ = false;
}

std::uintmax_t ImageCache::memoryBytes() {
  const std::lock_guard lock(mutex_);
  return memory_.total();
}

std::uintmax_t ImageCache::diskBytes() {
  const std::lock_guard lock(mutex_);
  // This may run the first directory scan, and with it evictions.
  return diskIndex().total();
}

}  // namespace halvoran::core
