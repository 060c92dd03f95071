#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/control/TargetAction.h"
#include "platform/ui/values/AttributedString.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/values/Image.h"

namespace halvoran::ui {

class View;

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
  BarButtonItem(Image image, BarButtonItemStyle style);
  explicit BarButtonItem(std::shared_ptr<View> customView);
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
  const std::optional<Image>& image() const { return image_; }
  void setImage(std::optional<Image> image) { image_ = std::move(image); }
  const std::shared_ptr<View>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<View> view) { customView_ = std::move(view); }
  CGFloat width() const { return width_; }
  void setWidth(CGFloat width) { width_ = width; }
  // Title attributes per control state (normal 0, highlighted 1, disabled 2, selected 4).
  std::optional<TextAttributes> titleTextAttributes(unsigned state) const;
  void setTitleTextAttributes(std::optional<TextAttributes> attributes, unsigned state);
  const std::optional<std::string>& accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::optional<std::string> label) {
    accessibilityLabel_ = std::move(label);
  }
  const std::optional<std::string>& accessibilityHint() const { return accessibilityHint_; }
  void setAccessibilityHint(std::optional<std::string> hint) {
    accessibilityHint_ = std::move(hint);
  }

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
  std::optional<Image> image_;
  std::shared_ptr<View> customView_;
  CGFloat width_ = 0;
  std::vector<std::pair<unsigned, TextAttributes>> titleAttributes_;
  std::optional<std::string> accessibilityLabel_;
  std::optional<std::string> accessibilityHint_;
  TargetAction<BarButtonItem> action_;
};

using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;

}  // namespace halvoran::ui
