#include "core/images/ImageCache.h"

#include <openssl/evp.h>

#include <array>

#include "platform/foundation/AtomicFile.h"

namespace halvoran::core {
namespace {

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

}  // namespace

ImageCache::ImageCache(std::string name, std::filesystem::path directory)
    : name_(std::move(name)), directory_(std::move(directory)) {}

std::filesystem::path ImageCache::fileFor(const std::string& key) const {
  return directory_.empty() ? std::filesystem::path() : directory_ / sha256Hex(key);
}

ImageCache::Image ImageCache::image(const std::string& key) {
  std::uint64_t generation = 0;
  {
    const std::lock_guard lock(mutex_);
    if (const auto found = memory_.find(key); found != memory_.end()) return found->second;
    generation = generation_;
  }
  const auto file = fileFor(key);
  std::string error;
  auto bytes = file.empty() ? std::nullopt : platform::readFileBounded(file, kMaxImageSize, error);
  if (!bytes) return nullptr;
  auto image = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
  const std::lock_guard lock(mutex_);
  // Read from a disk that has been emptied since: that image belongs to the last session.
  if (generation != generation_) return nullptr;
  return memory_.try_emplace(key, std::move(image)).first->second;
}

void ImageCache::store(std::vector<std::uint8_t> image, const std::string& key) {
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(image));
  std::uint64_t generation = 0;
  {
    const std::lock_guard lock(mutex_);
    generation = generation_;
  }
  const auto file = fileFor(key);
  std::string error;
  if (!file.empty() && shared->size() <= kMaxImageSize)
    platform::writeFileAtomically(file, *shared, error);
  const std::lock_guard lock(mutex_);
  if (generation != generation_) {
    std::error_code ignored;
    if (!file.empty()) std::filesystem::remove(file, ignored);
    return;
  }
  memory_.insert_or_assign(key, std::move(shared));
}

void ImageCache::clearMemory() {
  decltype(memory_) emptied;
  const std::lock_guard lock(mutex_);
  memory_.swap(emptied);
}

void ImageCache::clear() {
  // Memory is emptied on both sides of the disk purge: a read that began while the files were
  // being removed may have found one, and its insert is either refused or swept by the second pass.
  const auto emptyMemory = [this] {
    decltype(memory_) emptied;
    const std::lock_guard lock(mutex_);
    ++generation_;
    memory_.swap(emptied);
  };
  emptyMemory();
  clearDisk();
  emptyMemory();
}

void ImageCache::clearDisk() {
  if (directory_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

}  // namespace halvoran::core
