#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/control/TargetAction.h"
#include "platform/ui/values/Color.h"

namespace halvoran::ui {

enum class BarButtonItemStyle { plain, done };
enum class BarButtonSystemItem {
  done,
  cancel,
  edit,
  save,
  add,
  flexibleSpace,
  fixedSpace,
  compose,
  reply,
  action,
  organize,
  bookmarks,
  search,
  refresh,
  stop,
  camera,
  trash,
  play,
  pause,
  rewind,
  fastForward,
  undo,
  redo,
  close,
};
std::string_view name(BarButtonSystemItem item);

// A button of a navigation bar or toolbar: a title or a system item, a style, an enabled flag, a
// tint and one action whose target is held weakly. Shared by reference, as bars hold it.
class BarButtonItem {
 public:
  BarButtonItem(std::optional<std::string> title, BarButtonItemStyle style);
  explicit BarButtonItem(BarButtonSystemItem systemItem);
  virtual ~BarButtonItem() = default;
  BarButtonItem(const BarButtonItem&) = delete;
  BarButtonItem& operator=(const BarButtonItem&) = delete;

  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  BarButtonItemStyle style() const { return style_; }
  void setStyle(BarButtonItemStyle style) { style_ = style; }
  std::optional<BarButtonSystemItem> systemItem() const { return systemItem_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  const std::optional<Color>& tintColor() const { return tintColor_; }
  void setTintColor(std::optional<Color> color) { tintColor_ = std::move(color); }

  template <class T, class Method>
  void setAction(std::weak_ptr<T> target, Method method) {
    action_ = TargetAction<BarButtonItem>::bind(std::move(target), method);
  }
  void setAction(std::function<void(BarButtonItem&)> action) {
    action_ = TargetAction<BarButtonItem>::closure(std::move(action));
  }
  void clearAction() { action_ = {}; }
  bool hasAction() const { return static_cast<bool>(action_); }
  // The target's address, null for a closure or no action.
  const void* target() const { return action_.target(); }

  // What a tap does: runs the action when enabled. False when nothing ran (disabled, no
  // action, or the target is gone). Subclasses that redirect the action override it.
  virtual bool performAction();

 private:
  std::optional<std::string> title_;
  BarButtonItemStyle style_ = BarButtonItemStyle::plain;
  std::optional<BarButtonSystemItem> systemItem_;
  bool enabled_ = true;
  std::optional<Color> tintColor_;
  TargetAction<BarButtonItem> action_;
};

using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;

}  // namespace halvoran::ui
