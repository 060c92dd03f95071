#pragma once

#include <halvoran/HalvoranDelegate.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "support/Layers.h"

namespace halvoran::test_support {

// A host's delegate that answers nothing and counts the sign-outs it is told of (from any thread).
struct SilentHostDelegate : HalvoranDelegate {
  std::shared_ptr<ui::View> viewForError(HalvoranResult) override { return nullptr; }
  std::shared_ptr<ui::View> viewForLoggedOut() override { return nullptr; }
  void userLoggedIn(std::int64_t, const std::string&) override {}
  void userLoggedOut() override { ++loggedOut; }
  void errorReceived(const NSError&, const std::optional<Attributes>&) override {}
  void videoSessionConnectionStatus(const std::optional<Attributes>&) override {}
  void requestInAppReview() override {}
  std::atomic<int> loggedOut = 0;
};

}  // namespace halvoran::test_support
