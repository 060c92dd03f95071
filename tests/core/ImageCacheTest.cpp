#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/images/HalvoranImageCache.h"
#include "core/storage/LibraryDirectory.h"
#include "support/Layers.h"
#include "support/core/ScopedEnvironment.h"
#include "support/core/TemporaryDirectory.h"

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
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    cache.store(Bytes{1, 2, 3}, "patient.png");
    cache.clearMemory();  // on disk only, so the reader goes to the disk
    std::atomic<bool> started{false};
    std::thread reader([&] {
      started = true;
      for (int i = 0; i < 20; ++i) cache.image("patient.png");
    });
    while (!started) std::this_thread::yield();
    cache.clear();
    reader.join();
    ASSERT_EQ(cache.image("patient.png"), nullptr);
  }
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
