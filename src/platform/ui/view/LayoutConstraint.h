#pragma once

#include <compare>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view/LayoutAnchor.h"

namespace halvoran::ui {

class View;

struct LayoutPriority {
  float value = 1000;
  static constexpr LayoutPriority required() { return {1000}; }
  static constexpr LayoutPriority defaultHigh() { return {750}; }
  static constexpr LayoutPriority defaultLow() { return {250}; }
  friend auto operator<=>(const LayoutPriority&, const LayoutPriority&) = default;
};

// A layout rule recorded as data (nothing solves it here):
//   first.attribute  relation  multiplier × second.attribute + constant
// Active constraints are installed on the closest common ancestor of their items' views.
// Constant and priority change in place; the constraint keeps its identity.
class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
 public:
  enum class Event { activated, deactivated, refused };
  using Observer = std::function<void(const LayoutConstraint&, Event)>;

  struct Terms {
    std::weak_ptr<LayoutItem> firstItem;
    LayoutAttribute firstAttribute = LayoutAttribute::notAnAttribute;
    LayoutRelation relation = LayoutRelation::equal;
    std::weak_ptr<LayoutItem> secondItem;
    LayoutAttribute secondAttribute = LayoutAttribute::notAnAttribute;
    CGFloat multiplier = 1;
    CGFloat constant = 0;
  };

  explicit LayoutConstraint(Terms terms) : terms_(std::move(terms)) {}

  std::shared_ptr<LayoutItem> firstItem() const { return terms_.firstItem.lock(); }
  LayoutAttribute firstAttribute() const { return terms_.firstAttribute; }
  LayoutRelation relation() const { return terms_.relation; }
  std::shared_ptr<LayoutItem> secondItem() const { return terms_.secondItem.lock(); }
  LayoutAttribute secondAttribute() const { return terms_.secondAttribute; }
  CGFloat multiplier() const { return terms_.multiplier; }
  CGFloat constant() const { return terms_.constant; }
  void setConstant(CGFloat constant) { terms_.constant = constant; }
  LayoutPriority priority() const { return priority_; }
  void setPriority(LayoutPriority priority) { priority_ = priority; }
  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

  bool isActive() const { return active_; }
  // Activating between views that share no ancestor is a programming error: it is refused,
  // reported at fault level to the log, and answered with false.
  bool setActive(bool active);
  // Activates each; false when any was refused.
  static bool activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
  static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

  // The view it is installed on while active.
  std::shared_ptr<View> installedOn() const { return installedOn_.lock(); }
  // True when an item of the constraint lies in the subtree of `root` (root included).
  bool touchesSubtree(const View& root) const;

  // "Label.leading == View.leading + 8 @750".
  std::string description() const;

  // Hears every activation, deactivation and refusal (tests keep a log with it); null stops it.
  static void setObserver(Observer observer);

 private:
  bool activateNow();
  void deactivateNow();

  Terms terms_;
  LayoutPriority priority_;
  std::string identifier_;
  bool active_ = false;
  std::weak_ptr<View> installedOn_;
};

using ConstraintPtr = std::shared_ptr<LayoutConstraint>;

}  // namespace halvoran::ui
