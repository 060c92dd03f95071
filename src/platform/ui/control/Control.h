#pragma once

#include <string>
#include <vector>

#include "platform/ui/control/TargetAction.h"
#include "platform/ui/view/View.h"

namespace halvoran::ui {

// Flags, combined with |.
enum ControlState : unsigned {
  controlStateNormal = 0,
  controlStateHighlighted = 1U << 0,
  controlStateDisabled = 1U << 1,
  controlStateSelected = 1U << 2,
};

// Flags, combined with |.
enum ControlEvent : unsigned {
  touchDown = 1U << 0,
  touchUpInside = 1U << 6,
  touchUpOutside = 1U << 7,
  touchCancel = 1U << 8,
  valueChanged = 1U << 12,
  primaryActionTriggered = 1U << 13,
  editingDidBegin = 1U << 16,
  editingChanged = 1U << 17,
  editingDidEnd = 1U << 18,
};

enum class ContentHorizontalAlignment { center, left, right, fill, leading, trailing };
enum class ContentVerticalAlignment { center, top, bottom, fill };

// A view that turns touches into actions sent to targets. Targets are held weakly.
class Control : public View {
 public:
  using View::View;

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected) { selected_ = selected; }
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
  unsigned state() const;

  ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
  void setContentHorizontalAlignment(ContentHorizontalAlignment a) { hAlign_ = a; }
  ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
  void setContentVerticalAlignment(ContentVerticalAlignment a) { vAlign_ = a; }

  template <class T, class Method>
  void addTarget(std::weak_ptr<T> target, Method method, unsigned events) {
    targets_.push_back({TargetAction<Control>::bind(std::move(target), method), events});
  }
  void addAction(std::function<void(Control&)> action, unsigned events);
  // An action with no target: when sent, it travels up the responder chain (ActionResponder.h).
  void addAction(std::string action, unsigned events);
  // Removes every action of `target` for any of `events`.
  void removeTarget(const void* target, unsigned events);
  // Runs the actions registered for any of `events`, in the order they were added.
  void sendActions(unsigned events);
  std::size_t actionCount(unsigned events) const;

  // Whether a touch can reach us now: enabled, not hidden and interactive, with every ancestor
  // visible and interactive too.
  bool acceptsTouches() const;
  // The touch sequence: a touch down highlights and sends touchDown; the end removes the
  // highlight and sends touchUpInside (or touchUpOutside). Nothing happens, and false is
  // answered, when touches cannot reach us at that moment.
  bool beginTouch();
  bool endTouch(bool inside);
  void cancelTouch();
  bool isTracking() const { return tracking_; }

 protected:
  // After the actions of a touch that ended inside: what a control does of its own on a tap.
  virtual void touchEndedInside() {}

 private:
  struct Entry {
    TargetAction<Control> action;
    unsigned events;
  };
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::center;
  ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::center;
  std::vector<Entry> targets_;
};

}  // namespace halvoran::ui
