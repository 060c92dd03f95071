#include <gtest/gtest.h>
#include <halvoran/Halvoran.h>

#include "shell/debug/DebugViewController.h"
#include "support/Layers.h"

namespace halvoran {
namespace {

// The facade keeps no debug screen: each call makes one of its own.
TEST(HalvoranDebugScreen, EveryCallMakesANewDebugScreen) {
  const auto first = Halvoran::singleton().debugViewController();
  const auto second = Halvoran::singleton().debugViewController();
  EXPECT_NE(std::dynamic_pointer_cast<shell::DebugViewController>(first), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<shell::DebugViewController>(second), nullptr);
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace halvoran
