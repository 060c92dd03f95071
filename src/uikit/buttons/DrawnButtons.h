#pragma once

#include <memory>
#include <optional>
#include <typeindex>
#include <typeinfo>

#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/values/Color.h"

namespace halvoran::uikit {

enum class ArrowButtonDirection { left = 0, right = 1 };
// The direction of a raw value; nothing for any number but 0 and 1.
std::optional<ArrowButtonDirection> arrowButtonDirection(int rawValue);

// A button that draws a chevron pointing left or right, as tall as its bounds.
class ArrowButton : public ui::Button {
  struct Tag {};

 public:
  explicit ArrowButton(Tag);
  static std::shared_ptr<ArrowButton> make();

  ArrowButtonDirection direction = ArrowButtonDirection::left;
  ui::CGFloat lineWidth = 2;
  ui::Color lineColor;

  void draw(ui::Rect rect) override;
};

// A button that draws an X of the size it was created with, centred in whatever bounds it gets.
class CloseButton : public ui::Button {
  struct Tag {};

 public:
  CloseButton(Tag, ui::Rect frame);
  static std::shared_ptr<CloseButton> make(ui::Rect frame);

  ui::Color lineColor = ui::Color::black();
  ui::CGFloat lineWidth = 1;
  ui::Rect initialFrame() const { return initialFrame_; }

  void draw(ui::Rect rect) override;

 private:
  ui::Rect initialFrame_;
};

// A bar item whose view is a white 18-point close button. Touches land on the button, so the action
// reaches the target only through the button: set the target first, then the action, which wires
// the two to the button. An action set before any target, or a target the action's method does not
// belong to, is kept but never called.
class CloseBarButtonItem : public ui::BarButtonItem {
  struct Tag {};

 public:
  explicit CloseBarButtonItem(Tag);
  static std::shared_ptr<CloseBarButtonItem> make();

  const std::shared_ptr<CloseButton>& button() const { return button_; }

  template <class T>
  void setTarget(const std::weak_ptr<T>& target) {
    target_ = target;
    targetType_ = typeid(T);
  }
  // Without a method the action is cleared and nothing is wired.
  template <class T>
  void setAction(void (T::*method)()) {
    hasAction_ = method != nullptr;
    if (method == nullptr || targetType_ != typeid(T)) return;
    const std::weak_ptr<T> target = std::static_pointer_cast<T>(target_.lock());
    button_->addTarget(target, method, ui::touchUpInside);
  }
  void setAction(std::nullptr_t) { hasAction_ = false; }
  bool hasAction() const { return hasAction_; }

  // A tap on the item is a tap on its button.
  bool performAction() override;

 private:
  std::shared_ptr<CloseButton> button_;
  std::weak_ptr<void> target_;
  std::type_index targetType_ = typeid(void);
  bool hasAction_ = false;
};

}  // namespace halvoran::uikit
