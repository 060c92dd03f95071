#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/values/Image.h"

namespace halvoran::ui {

// A titled command of a menu or a segment; the handler gets the action itself.
struct Action {
  std::string title;
  std::optional<Image> image;
  std::string accessibilityLabel;
  std::function<void(const Action&)> handler;

  void perform() const {
    if (handler) handler(*this);
  }
};

// A menu of actions shown from a button.
struct Menu {
  std::string title;
  std::vector<Action> children;

  // The first action with `title`, or null.
  const Action* action(const std::string& title) const {
    for (const auto& a : children) {
      if (a.title == title) return &a;
    }
    return nullptr;
  }
};

}  // namespace halvoran::ui
