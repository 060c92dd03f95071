/*
 * Writes a patterned file with `writeFileAtomically`, then reads it back with `readFileBounded`
 * under each case's bound. The bound is inclusive: 3 bytes under 3 are read, 4 are refused with an
 * error naming the bound. A read that succeeds must return the same bytes in a buffer sized for
 * the file, not for the bound.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/AtomicFile.h"
#include "support/Layers.h"
#include "support/core/TemporaryDirectory.h"

namespace halvoran::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A bounded read takes what the file holds, no more memory than that, and refuses a file past
// the bound.
TEST(AtomicFile, BoundedReadsTakeTheFileAndRefuseOneLongerThanTheBound) {
  const test_support::TemporaryDirectory directory;
  struct Case {
    std::size_t size;
    std::size_t maxSize;
    bool read;
  } const cases[] = {
      {0, 16, true},           {3, 3, true}, {4, 3, false}, {100000, 32 * 1024 * 1024, true},
      {100001, 100000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, at most " + std::to_string(c.maxSize));
    const auto file = directory.path() / "f";
    Bytes bytes(c.size);
    // Bytes of i * 7 differ from their neighbours, so a shifted or cut read cannot compare equal.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, bytes, error)) << error;
    const auto back = readFileBounded(file, c.maxSize, error);
    ASSERT_EQ(back.has_value(), c.read) << error;
    if (!back) {
      EXPECT_EQ(error, "file larger than " + std::to_string(c.maxSize) + " bytes");
      continue;
    }
    EXPECT_EQ(*back, bytes);
    // For example, 100000 bytes read under a 32 MiB bound may hold at most 100001 bytes of
    // capacity.
    EXPECT_LE(back->capacity(), c.size + 1) << "memory for the bound, not for the file";
  }
}

}  // namespace
}  // namespace halvoran::platform
