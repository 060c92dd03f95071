#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/view/View.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {

// A view whose size follows a subview invalidates that subview through the base call.
TEST(IntrinsicSize, InvalidationThroughTheBaseReachesAnOverride) {
  const test_support::UiEnvironment env;
  struct Counting : View {
    void invalidateIntrinsicContentSize() override {
      ++calls;
      View::invalidateIntrinsicContentSize();
    }
    int calls = 0;
  };
  const auto parent = std::make_shared<View>();
  const auto child = std::make_shared<Counting>();
  parent->addSubview(child);
  parent->layoutIfNeeded();
  View& plain = *child;
  plain.invalidateIntrinsicContentSize();
  EXPECT_EQ(child->calls, 1);
  EXPECT_TRUE(parent->needsLayout());
  EXPECT_TRUE(child->needsLayout());
}

}  // namespace
}  // namespace halvoran::ui
