/*
 * Checks that uuidString produces distinct uppercase hyphenated version-4 text, and that
 * Uuid::text prints both 64-bit halves as hex digits, most significant first.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <unordered_set>

#include "platform/foundation/Uuid.h"
#include "support/Layers.h"

namespace halvoran::platform {
namespace {

TEST(Uuid, TextIsUpperCaseHyphenatedVersion4) {
  std::unordered_set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const auto text = uuidString();
    ASSERT_EQ(text.size(), 36U);
    for (std::size_t k = 0; k < text.size(); ++k) {
      // Hyphens sit at 8, 13, 18 and 23, splitting the 32 hex digits into groups of 8-4-4-4-12.
      const bool dash = k == 8 || k == 13 || k == 18 || k == 23;
      ASSERT_EQ(text[k] == '-', dash) << text;
      if (!dash) {
        ASSERT_TRUE(std::isdigit(text[k]) || (text[k] >= 'A' && text[k] <= 'F')) << text;
      }
    }
    // Index 14 opens the third group and holds the version digit.
    EXPECT_EQ(text[14], '4') << text;
    // Index 19 opens the fourth group, whose variant bits limit it to 8, 9, A or B.
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
    seen.insert(text);
  }
  // A repeat among the 1000 strings would shrink the set.
  EXPECT_EQ(seen.size(), 1000U);
}

TEST(Uuid, TextRendersEveryNibbleInOrder) {
  const Uuid u{0x0123456789ABCDEFULL, 0xFEDCBA9876543210ULL};
  EXPECT_EQ(u.text(), "01234567-89AB-CDEF-FEDC-BA9876543210");
}

}  // namespace
}  // namespace halvoran::platform
