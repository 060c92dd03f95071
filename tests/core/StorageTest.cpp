/*
 * Checks three storage pieces: how hexTokenString renders a byte token as bracketed hex, how
 * SecStore holds a JWT and a credential under concurrent access, and how DataCache keeps bytes
 * keyed by URL text. The SecStore tests hand it shared pointers that alias an int owner, so they
 * can check identity by comparing addresses alone. The DataCache test relies on shared ownership
 * in two ways: a pointer a reader already took keeps its bytes after removeAll, and setDocument
 * stores the caller's own pointer.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/storage/DataCache.h"
#include "core/storage/HexTokenString.h"
#include "core/storage/SecStore.h"
#include "support/Layers.h"

namespace halvoran {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(HexTokenString, GroupsOfEightLowerCaseDigitsInBrackets) {
  Bytes thirtyTwo(32);
  // Each byte is i*8+10 cut to eight bits, so the first is 0x0a and the second 0x12, and the last
  // (31*8+10 = 258) wraps to 0x02, which ends the expected text.
  for (std::size_t i = 0; i < thirtyTwo.size(); ++i)
    thirtyTwo[i] = static_cast<std::uint8_t>(i * 8 + 0xA);
  // The cases cover an empty token, one byte padded to two digits, exactly one full group, and a
  // fifth byte that starts a new group after a space.
  const struct {
    Bytes token;
    std::string text;
  } cases[] = {
      {{}, "<>"},
      {{0x0F}, "<0f>"},
      {{0xDE, 0xAD, 0xBE, 0xEF}, "<deadbeef>"},
      {{0x01, 0xAB, 0xCD, 0xEF, 0x02}, "<01abcdef 02>"},
      {thirtyTwo, "<0a121a22 2a323a42 4a525a62 6a727a82 8a929aa2 aab2bac2 cad2dae2 eaf2fa02>"},
  };
  for (const auto& c : cases) EXPECT_EQ(hexTokenString(c.token), c.text);
  // 32 bytes give 64 digits in eight groups, so 64 + 7 spaces + 2 brackets = 73 characters.
  EXPECT_EQ(hexTokenString(thirtyTwo).size(), 73U);
}

// The store never looks inside what it holds, so stand-ins made from addresses do.
template <class T>
std::shared_ptr<const T> standIn(const std::shared_ptr<int>& owner) {
  // The aliasing constructor shares owner's control block, so the result keeps the int alive while
  // get() returns the int's address cast to T; the tests only compare that address.
  return std::shared_ptr<const T>(owner, reinterpret_cast<const T*>(owner.get()));
}

TEST(SecStore, ConfiguredOnlyWhileHoldingBothTokenAndCredential) {
  const auto owner = std::make_shared<int>(0);
  SecStore store;
  EXPECT_EQ(store.jwt(), nullptr);
  EXPECT_EQ(store.credential(), nullptr);
  EXPECT_FALSE(store.isConfigured());
  // A credential alone leaves the store unconfigured; it takes both values.
  store.setCredential(standIn<SDKCredential>(owner));
  EXPECT_FALSE(store.isConfigured());
  store.setJwt(standIn<HalvoranJWT>(owner));
  EXPECT_TRUE(store.isConfigured());
  // jwt() returns the pointer it was given, so its address is the owner's int.
  EXPECT_EQ(static_cast<const void*>(store.jwt().get()), owner.get());
  store.setJwt(nullptr);
  store.setCredential(nullptr);
  EXPECT_FALSE(store.isConfigured());
  EXPECT_EQ(store.credential(), nullptr);
}

TEST(SecStore, ConcurrentReadersAndWritersAlwaysSeeAWholeValue) {
  const auto first = std::make_shared<int>(1);
  const auto second = std::make_shared<int>(2);
  SecStore store;
  std::atomic<bool> torn{false};
  // The writer swaps the JWT between two owners and sets the credential only when i is a multiple
  // of three, clearing it otherwise, so isConfigured keeps flipping under the reader.
  std::jthread writer([&] {
    for (int i = 0; i < 2000; ++i) {
      store.setJwt(standIn<HalvoranJWT>(i % 2 ? first : second));
      store.setCredential(i % 3 ? nullptr : standIn<SDKCredential>(first));
    }
  });
  std::jthread reader([&] {
    for (int i = 0; i < 2000; ++i) {
      const auto jwt = store.jwt();
      const auto* raw = static_cast<const void*>(jwt.get());
      // A non-null JWT whose address matches neither owner would be a value no writer ever stored;
      // torn is atomic because it is written on the reader thread and read here.
      if (jwt && raw != first.get() && raw != second.get()) torn = true;
      (void)store.isConfigured();
    }
  });
  // Both threads must finish before torn is checked.
  writer.join();
  reader.join();
  EXPECT_FALSE(torn);
}

TEST(DataCache, StoresByUrlTextAndEmptiesAtOnce) {
  DataCache cache;
  EXPECT_EQ(cache.data("https://h/doc.pdf"), nullptr);
  cache.setData(Bytes{1, 2}, "https://h/doc.pdf");
  cache.setData(Bytes{3}, "https://h/other.pdf");
  // A second setData for the same URL text replaces the first bytes.
  cache.setData(Bytes{4}, "https://h/doc.pdf");
  const auto kept = cache.data("https://h/doc.pdf");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(*kept, Bytes{4});
  cache.removeAll();
  EXPECT_EQ(cache.data("https://h/doc.pdf"), nullptr);
  EXPECT_EQ(cache.data("https://h/other.pdf"), nullptr);
  EXPECT_EQ(*kept, Bytes{4});  // a reader's copy outlives the purge
  const auto held = std::make_shared<const Bytes>(Bytes{5, 6});
  cache.setDocument(held, "https://h/doc.pdf");
  EXPECT_EQ(cache.data("https://h/doc.pdf"), held);  // the same bytes, not a copy
}

}  // namespace
}  // namespace halvoran
