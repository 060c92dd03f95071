/*
 * Builds bar button items from a title, system item, image or custom view, keeps title attributes
 * per control state, and runs the item's single action on a tap.
 */
#include "platform/ui/control/BarButtonItem.h"

#include <array>

#include "platform/ui/view/View.h"

namespace halvoran::ui {

std::string_view name(BarButtonSystemItem item) {
  // Entries follow the enum's declaration order, so the cast index maps each system item to its
  // name, e.g. done at 0 and close at 23.
  constexpr std::array<std::string_view, 24> names = {
      "done",       "cancel",  "edit",        "save",   "add",      "flexibleSpace",
      "fixedSpace", "compose", "reply",       "action", "organize", "bookmarks",
      "search",     "refresh", "stop",        "camera", "trash",    "play",
      "pause",      "rewind",  "fastForward", "undo",   "redo",     "close"};
  return names[static_cast<std::size_t>(item)];
}

BarButtonItem::BarButtonItem(std::optional<std::string> title, BarButtonItemStyle style)
    : title_(std::move(title)), style_(style) {}

// Only the done system item gets the done style; every other one is plain.
BarButtonItem::BarButtonItem(BarButtonSystemItem systemItem)
    : style_(systemItem == BarButtonSystemItem::done ? BarButtonItemStyle::done
                                                     : BarButtonItemStyle::plain),
      systemItem_(systemItem) {}

BarButtonItem::BarButtonItem(Image image, BarButtonItemStyle style)
    : style_(style), image_(std::move(image)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView)
    : customView_(std::move(customView)) {}

std::optional<TextAttributes> BarButtonItem::titleTextAttributes(unsigned state) const {
  // Exact state match only; unlike Button there is no fallback to the normal state.
  for (const auto& [s, attributes] : titleAttributes_) {
    if (s == state) return attributes;
  }
  return std::nullopt;
}

void BarButtonItem::setTitleTextAttributes(std::optional<TextAttributes> attributes,
                                           unsigned state) {
  // Erasing first keeps at most one entry per state; a nullopt leaves the state with none.
  std::erase_if(titleAttributes_, [&](const auto& entry) { return entry.first == state; });
  if (attributes) titleAttributes_.emplace_back(state, std::move(*attributes));
}

bool BarButtonItem::performAction() {
  if (!enabled_ || !action_) return false;
  return action_(*this);
}

}  // namespace halvoran::ui
