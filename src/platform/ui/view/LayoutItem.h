#pragma once

#include <memory>
#include <string>

#include "platform/ui/view/LayoutAnchor.h"

namespace halvoran::ui {

class View;

// What a constraint can name: a view or a layout guide.
class LayoutItem : public std::enable_shared_from_this<LayoutItem> {
 public:
  virtual ~LayoutItem() = default;

  // The view that places this item in a hierarchy: the view itself, or a guide's owning view.
  virtual std::shared_ptr<View> layoutOwner() const = 0;
  // A short name for constraint descriptions.
  virtual std::string layoutName() const = 0;

  XAxisAnchor leadingAnchor() { return x(LayoutAttribute::leading); }
  XAxisAnchor trailingAnchor() { return x(LayoutAttribute::trailing); }
  XAxisAnchor leftAnchor() { return x(LayoutAttribute::left); }
  XAxisAnchor rightAnchor() { return x(LayoutAttribute::right); }
  XAxisAnchor centerXAnchor() { return x(LayoutAttribute::centerX); }
  YAxisAnchor topAnchor() { return y(LayoutAttribute::top); }
  YAxisAnchor bottomAnchor() { return y(LayoutAttribute::bottom); }
  YAxisAnchor centerYAnchor() { return y(LayoutAttribute::centerY); }
  DimensionAnchor widthAnchor() { return {weak_from_this(), LayoutAttribute::width}; }
  DimensionAnchor heightAnchor() { return {weak_from_this(), LayoutAttribute::height}; }

 private:
  XAxisAnchor x(LayoutAttribute a) { return {weak_from_this(), a}; }
  YAxisAnchor y(LayoutAttribute a) { return {weak_from_this(), a}; }
};

// A rectangle that constraints can name without a view: safe area, layout margins, and the
// content and frame of a scroll view.
class LayoutGuide final : public LayoutItem {
 public:
  LayoutGuide(std::weak_ptr<View> owningView, std::string identifier)
      : owningView_(std::move(owningView)), identifier_(std::move(identifier)) {}

  std::shared_ptr<View> owningView() const { return owningView_.lock(); }
  const std::string& identifier() const { return identifier_; }

  std::shared_ptr<View> layoutOwner() const override { return owningView(); }
  std::string layoutName() const override;

 private:
  std::weak_ptr<View> owningView_;
  std::string identifier_;
};

}  // namespace halvoran::ui
