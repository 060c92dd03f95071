#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace halvoran::core {

// Downloaded images by key (their URL text), in memory and on disk. Disk files are named by the
// SHA-256 of the key, so no key can reach outside the cache's directory, and are owner-only.
// Safe to use from any thread.
class ImageCache {
 public:
  using Image = std::shared_ptr<const std::vector<std::uint8_t>>;
  // The largest image kept on disk or read back from it.
  static constexpr std::size_t kMaxImageSize = 32 * 1024 * 1024;

  ImageCache(std::string name, std::filesystem::path directory);

  const std::string& name() const noexcept { return name_; }
  const std::filesystem::path& directory() const noexcept { return directory_; }

  // From memory, else from disk (and then kept in memory too); null when neither has it.
  Image image(const std::string& key);
  void store(std::vector<std::uint8_t> image, const std::string& key);
  void clearMemory();
  void clearDisk();
  // Empties memory and disk at once (at log-out). A read or store under way when it runs cannot
  // put its image back in memory afterwards.
  void clear();

 private:
  std::filesystem::path fileFor(const std::string& key) const;

  const std::string name_;
  const std::filesystem::path directory_;
  std::mutex mutex_;
  std::unordered_map<std::string, Image> memory_;
  std::uint64_t generation_ = 0;  // counts clear(); guarded by mutex_
};

}  // namespace halvoran::core
