#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "core/images/HalvoranImageCache.h"
#include "core/storage/LibraryDirectory.h"
#include "platform/graphics/ImageEncoding.h"
#include "support/Layers.h"
#include "support/core/ScopedEnvironment.h"
#include "support/core/TemporaryDirectory.h"
#include "support/ui/PictureFixtures.h"

namespace halvoran {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ImageCache, MemoryThenDiskAndClearingEach) {
  const test_support::TemporaryDirectory directory;
  const auto folder = directory.path() / "images";
  ImageCache cache("default", folder);
  EXPECT_EQ(cache.image("https://h/a.png"), nullptr);
  cache.store(Bytes{1, 2, 3}, "https://h/a.png");
  cache.store(Bytes{4}, "../../outside");
  ASSERT_NE(cache.image("https://h/a.png"), nullptr);
  EXPECT_EQ(*cache.image("https://h/a.png"), (Bytes{1, 2, 3}));

  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename().string().size(), 64U) << entry.path();
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()),
                          std::filesystem::directory_iterator()),
            1);

  ImageCache reopened("default", folder);
  ASSERT_NE(reopened.image("../../outside"), nullptr);
  EXPECT_EQ(*reopened.image("../../outside"), Bytes{4});

  cache.clearMemory();
  EXPECT_NE(cache.image("https://h/a.png"), nullptr) << "still on disk";
  cache.clear();
  EXPECT_EQ(cache.image("https://h/a.png"), nullptr) << "gone from memory and disk";
  EXPECT_EQ(reopened.image("https://h/a.png"), nullptr);
}

// A read that found the image on disk just before the purge must not put it back in memory after
// it: once clear() has returned and the reads under way have ended, nothing of the last session
// is left.
TEST(ImageCache, ReadsRacingTheLogOutPurgeLeaveNothingBehind) {
  const test_support::TemporaryDirectory directory;
  ImageCache cache("default", directory.path() / "images");
  const auto png = *platform::pngRepresentation(test_support::gradient(4, 4));
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    cache.store(png, "patient.png");
    cache.clearMemory();  // on disk only, so the reader goes to the disk
    std::atomic<bool> started{false};
    std::thread reader([&] {
      started = true;
      for (int i = 0; i < 20; ++i) {
        cache.image("patient.png");
        cache.picture("patient.png");
      }
    });
    while (!started) std::this_thread::yield();
    cache.clear();
    reader.join();
    ASSERT_EQ(cache.image("patient.png"), nullptr);
    ASSERT_EQ(cache.picture("patient.png"), nullptr);
  }
}

ImageCache::Picture pictureOf(int width, int height) {
  return std::make_shared<const platform::Bitmap>(test_support::gradient(width, height));
}

// Decoded pictures take far more memory than their files: memory keeps what fits in its budget,
// the least recently used leaving first, and never a picture larger than the whole budget.
TEST(ImageCache, MemoryKeepsTheMostRecentlyUsedPicturesWithinItsBudget) {
  const auto tile = pictureOf(10, 10);  // 400 bytes
  ImageCache cache("default", {}, {.memory = 3 * 400, .disk = 0});
  for (const auto* key : {"a", "b", "c"}) cache.store({}, key, pictureOf(10, 10));
  EXPECT_NE(cache.picture("a"), nullptr);  // now the most recently used
  cache.store({}, "d", tile);
  EXPECT_EQ(cache.picture("b"), nullptr);
  for (const auto* key : {"a", "c", "d"}) EXPECT_NE(cache.picture(key), nullptr) << key;
  EXPECT_EQ(cache.picture("d"), tile) << "the picture itself, shared, not a copy";
  EXPECT_EQ(cache.memoryBytes(), 3 * 400U);
  cache.store({}, "large", pictureOf(20, 20));
  EXPECT_EQ(cache.picture("large"), nullptr);
  EXPECT_EQ(cache.memoryBytes(), 3 * 400U);
  cache.store({}, "a", pictureOf(5, 5));  // replaced, not counted twice
  EXPECT_EQ(cache.memoryBytes(), 2 * 400U + 100U);
}

// The disk keeps files within its budget, the least recently used (written or read) leaving
// first; the order of use is the files' time, so a cache opened later drops the same ones.
TEST(ImageCache, DiskKeepsTheMostRecentlyUsedFilesWithinItsBudget) {
  const test_support::TemporaryDirectory directory;
  const auto folder = directory.path() / "images";
  const auto files = [&] {
    return std::distance(std::filesystem::directory_iterator(folder),
                         std::filesystem::directory_iterator());
  };
  // Each file's bytes are its key's letter, so that the test can tell the files apart.
  const auto fileOf = [](char key) { return Bytes(1000, static_cast<std::uint8_t>(key)); };
  {
    ImageCache cache("default", folder, {.memory = 0, .disk = 3000});
    for (const char key : {'a', 'b', 'c'}) cache.store(fileOf(key), std::string(1, key));
    EXPECT_NE(cache.image("a"), nullptr);
    cache.store(fileOf('d'), "d");
    EXPECT_EQ(cache.image("b"), nullptr);
    EXPECT_EQ(files(), 3);
    EXPECT_EQ(cache.diskBytes(), 3000U);
    cache.store(Bytes(3001, 'e'), "e");
    EXPECT_EQ(cache.image("e"), nullptr);
    EXPECT_EQ(files(), 3);
  }
  // Used last: d, then a, then c (file times a second apart, whatever the clock's resolution).
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const auto key = static_cast<char>(in.get());
    const auto age = std::chrono::seconds(key == 'c' ? 3 : key == 'a' ? 2 : 1);
    std::filesystem::last_write_time(entry.path(), now - age);
  }
  ImageCache reopened("default", folder, {.memory = 0, .disk = 2000});
  EXPECT_EQ(reopened.diskBytes(), 2000U);
  EXPECT_EQ(reopened.image("c"), nullptr);
  ASSERT_NE(reopened.image("a"), nullptr);
  EXPECT_EQ(*reopened.image("a"), fileOf('a'));
  EXPECT_NE(reopened.image("d"), nullptr);
  EXPECT_EQ(files(), 2);
}

TEST(HalvoranImageCache, TwoSeparateCachesUnderTheUserCacheDirectory) {
  const test_support::TemporaryDirectory directory;
  const auto images = [&] {
    const test_support::ScopedEnvironment cacheHome("XDG_CACHE_HOME", directory.path().c_str());
    return HalvoranImageCache::makeDefault();
  }();
  EXPECT_EQ(images->nonPHICache()->directory(), directory.path() / "halvoran" / "non-phi-cache");
  images->cache()->store(Bytes{1}, "k");
  images->nonPHICache()->store(Bytes{2}, "k");
  images->cache()->clear();
  EXPECT_EQ(images->cache()->image("k"), nullptr);
  ASSERT_NE(images->nonPHICache()->image("k"), nullptr);
  EXPECT_EQ(*images->nonPHICache()->image("k"), Bytes{2});
}

}  // namespace
}  // namespace halvoran
