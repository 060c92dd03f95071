#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/foundation/InstalledObject.h"
#include "support/Layers.h"

namespace halvoran::platform {
namespace {

// Threads racing for the default all get the one object, made once; an installed object wins
// until it is removed, and then a new default is made.
TEST(InstalledObject, TheDefaultIsMadeOnceAndAnInstalledObjectWinsUntilRemoved) {
  InstalledObject<int> slot;
  std::atomic<int> made{0};
  const auto make = [&] {
    ++made;
    return std::make_shared<int>(made.load());
  };
  std::vector<std::shared_ptr<int>> seen(8);
  std::vector<std::thread> threads;
  for (auto& s : seen) threads.emplace_back([&] { s = slot.get(make); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(made.load(), 1);
  for (const auto& s : seen) EXPECT_EQ(s, seen[0]);

  const auto installed = std::make_shared<int>(42);
  EXPECT_EQ(slot.install(installed), seen[0]);
  EXPECT_EQ(slot.get(make), installed);
  EXPECT_EQ(slot.get(), installed);
  EXPECT_EQ(slot.install(nullptr), installed);
  EXPECT_EQ(slot.get(), nullptr);
  EXPECT_EQ(*slot.get(make), 2);
  EXPECT_EQ(made.load(), 2);
}

}  // namespace
}  // namespace halvoran::platform
