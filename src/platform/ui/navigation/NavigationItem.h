#pragma once

#include <optional>
#include <string>

namespace halvoran::ui {

// What a screen shows in the navigation bar while it is on top: for now, its title. Owned through
// std::shared_ptr and changed on the main thread only.
class NavigationItem {
 public:
  NavigationItem() = default;
  explicit NavigationItem(std::optional<std::string> title) : title_(std::move(title)) {}

  const std::optional<std::string>& title() const noexcept { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }

 private:
  std::optional<std::string> title_;
};

}  // namespace halvoran::ui
