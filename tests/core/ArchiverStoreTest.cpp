/*
 * Checks ArchiverStore, which keeps one file per key in a library directory, together with the
 * rules that pick the library and caches directories. A failed read or write is logged once at
 * error level with a fixed prefix, which CapturedLog collects, and returns nothing. The store
 * never touches disk outside its directory. The fixture gives each test a fresh temporary
 * directory with a Library path inside it that does not exist yet.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "core/storage/ArchiverStore.h"
#include "core/storage/LibraryDirectory.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/core/ScopedEnvironment.h"
#include "support/core/TemporaryDirectory.h"

namespace halvoran {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test_support::CapturedLog;
using test_support::ScopedEnvironment;
using test_support::TemporaryDirectory;

constexpr auto kUnarchiveFailure = "\U0001F539Failed to unarchive data with error: ";
constexpr auto kArchiveFailure = "\U0001F539Failed to archive data with error: ";

// Lists file names only. directory_iterator gives no fixed order, which is why callers compare
// against empty or single-entry lists.
std::vector<std::string> entries(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

class ArchiverStoreTest : public ::testing::Test {
 protected:
  TemporaryDirectory directory;
  // Members initialize in declaration order, so library must come before store, which is built
  // from it.
  std::filesystem::path library = directory.path() / "Library";
  ArchiverStore store{library};
  CapturedLog log{HalvoranLogLevel::error};
};

TEST_F(ArchiverStoreTest, RoundTripOverwriteAndRemovalOfKeysWithSpacesAndPercent) {
  // Each key becomes the file name exactly as written, spaces and percent sign included.
  // Overwriting leaves a single file, and removing it empties the directory.
  for (const std::string key : {"kAPNKey", "device token", "100%done"}) {
    store.setData(Bytes{1, 2, 3}, key);
    store.setData(Bytes{0xAB, 0x00, 0xFF, 0x10}, key);
    EXPECT_EQ(store.data(key), (Bytes{0xAB, 0x00, 0xFF, 0x10})) << key;
    EXPECT_EQ(entries(library), std::vector<std::string>{key});
    store.removeData(key);
    EXPECT_TRUE(entries(library).empty()) << key;
  }
  EXPECT_TRUE(log.records().empty());
}

TEST_F(ArchiverStoreTest, EmptyValueRoundTrips) {
  store.setData(Bytes{}, "kAPNKey");
  EXPECT_EQ(store.data("kAPNKey"), Bytes{});
}

// Permission bits: the file is read and write for the owner only, and the directory adds search.
TEST_F(ArchiverStoreTest, FilesAndTheirDirectoryAreOwnerOnly) {
  store.setData(Bytes{7}, "kAPNKey");
  struct stat file {};
  struct stat folder {};
  ASSERT_EQ(::stat((library / "kAPNKey").c_str(), &file), 0);
  ASSERT_EQ(::stat(library.c_str(), &folder), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600U);
  EXPECT_EQ(folder.st_mode & 0777, 0700U);
}

TEST_F(ArchiverStoreTest, MissingFileYieldsNothingAndOneErrorLine) {
  EXPECT_EQ(store.data("kAPNKey"), std::nullopt);
  const auto messages = log.messages();
  ASSERT_EQ(messages.size(), 1U);
  // The error text ends with the system's message for the missing file, between the same marker
  // characters as the prefix.
  EXPECT_EQ(messages[0], std::string(kUnarchiveFailure) + "No such file or directory\U0001F539");
  EXPECT_EQ(log.records()[0].category, "\u203C\uFE0FHalvoran-ERROR-none\u203C\uFE0F");
}

TEST_F(ArchiverStoreTest, RemovingAKeyNeverWrittenDoesNothingAndLogsNothing) {
  store.removeData("kAPNKey");
  // Removing a key that would leave the directory is quietly ignored, the same as a missing key.
  store.removeData("../escape");
  EXPECT_TRUE(log.records().empty());
}

TEST_F(ArchiverStoreTest, UnreadableFilesYieldNothingAndAreLogged) {
  std::filesystem::create_directories(library);
  const std::string header("HLVA\x01", 5);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"foreign", "bplist00 something else"},
      {"short", "HLV"},
      {"truncated", header + std::string("\0\0\0\x05", 4) + "abc"},
      {"trailing", header + std::string("\0\0\0\x01", 4) + "abc"},
      {"oversized", header + std::string("\0\x01\0\x01", 4) + std::string(65537, 'x')},
  };
  for (const auto& c : cases) {
    writeFile(library / c.name, c.bytes);
    // The log is cleared for each case, so exactly one line is counted per unreadable file.
    log.clear();
    EXPECT_EQ(store.data(c.name), std::nullopt) << c.name;
    ASSERT_EQ(log.messages().size(), 1U) << c.name;
    EXPECT_TRUE(log.messages()[0].starts_with(kUnarchiveFailure)) << c.name;
  }
}

TEST_F(ArchiverStoreTest, KeysThatAreNotPlainFileNamesAreRefused) {
  // Each refused key costs one archive line and one unarchive line. The library directory is never
  // created, and nothing appears beside it.
  for (const std::string key : {"", ".", "..", "../kAPNKey", "a/b"}) {
    log.clear();
    store.setData(Bytes{1}, key);
    EXPECT_EQ(store.data(key), std::nullopt) << key;
    const auto messages = log.messages();
    ASSERT_EQ(messages.size(), 2U) << key;
    EXPECT_TRUE(messages[0].starts_with(kArchiveFailure)) << messages[0];
    EXPECT_TRUE(messages[1].starts_with(kUnarchiveFailure)) << messages[1];
  }
  EXPECT_FALSE(std::filesystem::exists(library));
  EXPECT_TRUE(entries(directory.path()).empty());
}

TEST_F(ArchiverStoreTest, AFailedWriteKeepsTheEarlierValue) {
  // The temporary file's name is longer than a file name may be, so the second write fails.
  const std::string key(250, 'k');
  store.setData(Bytes{1, 2}, "short");
  std::filesystem::rename(library / "short", library / key);
  store.setData(Bytes{9, 9, 9}, key);
  ASSERT_EQ(log.messages().size(), 1U);
  EXPECT_EQ(log.messages()[0], std::string(kArchiveFailure) + "File name too long\U0001F539");
  EXPECT_EQ(store.data(key), (Bytes{1, 2}));
  // The failed write leaves no temporary file behind. Only the original entry remains.
  EXPECT_EQ(entries(library), std::vector<std::string>{key});
}

TEST_F(ArchiverStoreTest, ValuesLargerThanTheLimitAreNotWritten) {
  store.setData(Bytes{5}, "kAPNKey");
  // The limit is inclusive. kMaxValueSize + 1 bytes is refused with one log line and keeps the old
  // value, while exactly kMaxValueSize bytes is written.
  store.setData(Bytes(ArchiverStore::kMaxValueSize + 1, 0), "kAPNKey");
  EXPECT_EQ(log.messages().size(), 1U);
  EXPECT_EQ(store.data("kAPNKey"), Bytes{5});
  store.setData(Bytes(ArchiverStore::kMaxValueSize, 1), "kAPNKey");
  EXPECT_EQ(store.data("kAPNKey")->size(), ArchiverStore::kMaxValueSize);
}

// The host's choice wins over XDG_DATA_HOME plus "halvoran", which wins over HOME's .local/share.
// A relative XDG_DATA_HOME is ignored.
TEST(LibraryDirectory, HostChoiceThenDataHomeThenHome) {
  const ScopedEnvironment home("HOME", "/home/pat");
  {
    const ScopedEnvironment data("XDG_DATA_HOME", "/data");
    EXPECT_EQ(libraryDirectory(), "/data/halvoran");
    setLibraryDirectory("/host/Library");
    EXPECT_EQ(libraryDirectory(), "/host/Library");
    // Clearing the host choice restores the rule, so later tests do not see "/host/Library".
    setLibraryDirectory(std::nullopt);
  }
  const ScopedEnvironment relative("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(libraryDirectory(), "/home/pat/.local/share/halvoran");
}

// The host's caches directory wins over the rule, an empty one means there is none, and
// forgetting it brings the rule back.
TEST(LibraryDirectory, CachesDirectoryHostChoiceThenCacheHomeThenHome) {
  const ScopedEnvironment home("HOME", "/home/pat");
  const ScopedEnvironment data("XDG_DATA_HOME", nullptr);
  const ScopedEnvironment cache("XDG_CACHE_HOME", "/cache");
  EXPECT_EQ(cachesDirectory(), "/cache/halvoran");
  setCachesDirectory("/host/Caches");
  EXPECT_EQ(cachesDirectory(), "/host/Caches");
  // The caches setting leaves the library directory unchanged. With XDG_DATA_HOME unset, it falls
  // back to HOME.
  EXPECT_EQ(libraryDirectory(), "/home/pat/.local/share/halvoran");
  setCachesDirectory(std::filesystem::path());
  EXPECT_TRUE(cachesDirectory().empty());
  setCachesDirectory(std::nullopt);
  EXPECT_EQ(cachesDirectory(), "/cache/halvoran");
  const ScopedEnvironment relative("XDG_CACHE_HOME", "relative/cache");
  EXPECT_EQ(cachesDirectory(), "/home/pat/.cache/halvoran");
}

TEST(LibraryDirectory, StoreWithoutADirectoryOfItsOwnFollowsTheLibraryDirectory) {
  const TemporaryDirectory directory;
  const CapturedLog log(HalvoranLogLevel::error);
  setLibraryDirectory(directory.path());
  // A store built without a path writes into whatever the library directory is, here the host-set
  // one, so the store built with the explicit path reads the same file.
  ArchiverStore().setData(Bytes{4, 2}, "kAPNKey");
  setLibraryDirectory(std::nullopt);
  EXPECT_EQ(ArchiverStore(directory.path()).data("kAPNKey"), (Bytes{4, 2}));
  EXPECT_TRUE(log.records().empty());
}

}  // namespace
}  // namespace halvoran
