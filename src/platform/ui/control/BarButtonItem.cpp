#include "platform/ui/control/BarButtonItem.h"

#include <array>

namespace halvoran::ui {

std::string_view name(BarButtonSystemItem item) {
  constexpr std::array<std::string_view, 24> names = {
      "done",       "cancel",  "edit",        "save",   "add",      "flexibleSpace",
      "fixedSpace", "compose", "reply",       "action", "organize", "bookmarks",
      "search",     "refresh", "stop",        "camera", "trash",    "play",
      "pause",      "rewind",  "fastForward", "undo",   "redo",     "close"};
  return names[static_cast<std::size_t>(item)];
}

BarButtonItem::BarButtonItem(std::optional<std::string> title, BarButtonItemStyle style)
    : title_(std::move(title)), style_(style) {}

BarButtonItem::BarButtonItem(BarButtonSystemItem systemItem)
    : style_(systemItem == BarButtonSystemItem::done ? BarButtonItemStyle::done
                                                     : BarButtonItemStyle::plain),
      systemItem_(systemItem) {}

bool BarButtonItem::performAction() {
  if (!enabled_ || !action_) return false;
  return action_(*this);
}

}  // namespace halvoran::ui
