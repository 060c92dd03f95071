/*
 * Typed anchors from which layout constraints are built. Each anchor names one attribute of a
 * weakly held layout item, and every constraint call goes into LayoutAnchorBase::make with a
 * relation, an optional second anchor, a multiplier and a constant. The axis tag keeps x, y and
 * dimension anchors apart at compile time, and only dimension anchors take a multiplier or a
 * constant without a second anchor.
 */
#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/values/Geometry.h"

namespace halvoran::ui {

class LayoutItem;
class LayoutConstraint;

enum class LayoutAttribute {
  notAnAttribute,
  left,
  right,
  top,
  bottom,
  leading,
  trailing,
  width,
  height,
  centerX,
  centerY,
};
std::string_view name(LayoutAttribute attribute);

enum class LayoutRelation { lessThanOrEqual, equal, greaterThanOrEqual };
std::string_view symbol(LayoutRelation relation);

// Marks the multiplier argument so that it cannot be mistaken for a constant.
struct Multiplier {
  CGFloat value = 1;
};

// One attribute of a view or a layout guide, from which constraints are made. The item is held
// weakly, like the constraint that comes from it.
class LayoutAnchorBase {
 public:
  // The item is held weakly, so an anchor does not keep its view or guide alive; item() gives null
  // once the item is gone.
  LayoutAnchorBase(std::weak_ptr<LayoutItem> item, LayoutAttribute attribute)
      : item_(std::move(item)), attribute_(attribute) {}
  std::shared_ptr<LayoutItem> item() const { return item_.lock(); }
  LayoutAttribute attribute() const { return attribute_; }

 protected:
  // Every constraint call goes through here. `other` is null for the constant-only forms, and the
  // multiplier is 1 except through DimensionAnchor's Multiplier overloads.
  std::shared_ptr<LayoutConstraint> make(LayoutRelation relation, const LayoutAnchorBase* other,
                                         CGFloat multiplier, CGFloat constant) const;

 private:
  std::weak_ptr<LayoutItem> item_;
  LayoutAttribute attribute_;
};

// Anchors pair only with anchors of the same axis: the tag keeps x, y and sizes apart.
template <class AxisTag>
class LayoutAxisAnchor : public LayoutAnchorBase {
 public:
  using LayoutAnchorBase::LayoutAnchorBase;

  // Each relation passes a multiplier of 1 and the other anchor's address to make. The parameter
  // type rejects an anchor of another axis.
  std::shared_ptr<LayoutConstraint> constraintEqualTo(const LayoutAxisAnchor& other,
                                                      CGFloat constant = 0) const {
    return make(LayoutRelation::equal, &other, 1, constant);
  }
  std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualTo(const LayoutAxisAnchor& other,
                                                                   CGFloat constant = 0) const {
    return make(LayoutRelation::greaterThanOrEqual, &other, 1, constant);
  }
  std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualTo(const LayoutAxisAnchor& other,
                                                                CGFloat constant = 0) const {
    return make(LayoutRelation::lessThanOrEqual, &other, 1, constant);
  }
};

// Empty tags that exist only to make each axis a distinct anchor type.
struct XAxisTag {};
struct YAxisTag {};
struct DimensionTag {};
using XAxisAnchor = LayoutAxisAnchor<XAxisTag>;
using YAxisAnchor = LayoutAxisAnchor<YAxisTag>;

// The using-declarations bring the base overloads back into scope, since declaring the same names
// here would otherwise hide them.
class DimensionAnchor : public LayoutAxisAnchor<DimensionTag> {
 public:
  using LayoutAxisAnchor::constraintEqualTo;
  using LayoutAxisAnchor::constraintGreaterThanOrEqualTo;
  using LayoutAxisAnchor::constraintLessThanOrEqualTo;
  using LayoutAxisAnchor::LayoutAxisAnchor;

  // Multiplier has no conversion from a number, so constraintEqualTo(other, 2) still picks the
  // base overload and means a constant of 2, not a scale of 2.
  std::shared_ptr<LayoutConstraint> constraintEqualTo(const DimensionAnchor& other, Multiplier m,
                                                      CGFloat constant = 0) const {
    return make(LayoutRelation::equal, &other, m.value, constant);
  }
  std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualTo(const DimensionAnchor& other,
                                                                   Multiplier m,
                                                                   CGFloat constant = 0) const {
    return make(LayoutRelation::greaterThanOrEqual, &other, m.value, constant);
  }
  std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualTo(const DimensionAnchor& other,
                                                                Multiplier m,
                                                                CGFloat constant = 0) const {
    return make(LayoutRelation::lessThanOrEqual, &other, m.value, constant);
  }
  // The constant-only forms pass a null second anchor and a multiplier of 1.
  std::shared_ptr<LayoutConstraint> constraintEqualToConstant(CGFloat constant) const {
    return make(LayoutRelation::equal, nullptr, 1, constant);
  }
  std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualToConstant(CGFloat c) const {
    return make(LayoutRelation::greaterThanOrEqual, nullptr, 1, c);
  }
  std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualToConstant(CGFloat c) const {
    return make(LayoutRelation::lessThanOrEqual, nullptr, 1, c);
  }
};

}  // namespace halvoran::ui
