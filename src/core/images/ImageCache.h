#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/images/RecentlyUsed.h"
#include "platform/graphics/Bitmap.h"

namespace halvoran::core {

// How much an image cache keeps, in bytes.
struct ImageCacheBudgets {
  // Decoded pixels in memory: twice the largest picture decoded (64 MiB), or some five hundred
  // avatars of 256 x 256 pixels.
  static constexpr std::uintmax_t kMemory = 128 * 1024 * 1024;
  // Files on disk: eight times the largest file read back.
  static constexpr std::uintmax_t kDisk = 256 * 1024 * 1024;

  std::uintmax_t memory = kMemory;
  std::uintmax_t disk = kDisk;
};

// Downloaded pictures by key (their URL text): decoded in memory, and their files on disk, each
// within a budget in bytes that the least recently used leave first. Disk files are named by the
// SHA-256 of the key, so no key can reach outside the cache's directory, and are owner-only; each
// read stamps its file's time, so that the order of use outlives the process. Safe to use from
// any thread.
class ImageCache {
 public:
  using Image = std::shared_ptr<const std::vector<std::uint8_t>>;
  using Picture = std::shared_ptr<const platform::Bitmap>;
  // The largest image kept on disk or read back from it.
  static constexpr std::size_t kMaxImageSize = 32 * 1024 * 1024;
  using Budgets = ImageCacheBudgets;

  ImageCache(std::string name, std::filesystem::path directory, Budgets budgets = {});

  const std::string& name() const noexcept { return name_; }
  const std::filesystem::path& directory() const noexcept { return directory_; }

  // The decoded picture: from memory, else its file decoded once and kept in memory; null when
  // neither has it or the file is no picture that decodes.
  Picture picture(const std::string& key);
  // The file's bytes; null when the disk has none.
  Image image(const std::string& key);
  // Keeps `image` on disk and, when given, its decoded `picture` in memory.
  void store(std::vector<std::uint8_t> image, const std::string& key, Picture picture = nullptr);
  void clearMemory();
  void clearDisk();
  // Empties memory and disk at once (at log-out). A read or store under way when it runs cannot
  // put its picture back afterwards.
  void clear();

  // The bytes kept now: decoded pixels in memory, files on disk.
  std::uintmax_t memoryBytes();
  std::uintmax_t diskBytes();

 private:
  std::filesystem::path fileFor(const std::string& key) const;
  // Reads the file when no clear() has run since `generation`, and marks it used.
  Image readFile(const std::string& key, std::uint64_t generation);
  // The disk's files as their use ordered them, read from the directory on first use; with
  // mutex_ held.
  RecentlyUsed<bool>& diskIndex();
  void keepOnDisk(const std::string& fileName, std::uintmax_t size);
  void keepInMemory(const std::string& key, Picture picture);

  const std::string name_;
  const std::filesystem::path directory_;
  std::mutex mutex_;
  RecentlyUsed<Picture> memory_;
  RecentlyUsed<bool> disk_;  // by file name
  bool diskIndexed_ = false;
  std::uint64_t generation_ = 0;  // counts clear(); guarded by mutex_
};

}  // namespace halvoran::core
