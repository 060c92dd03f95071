#pragma once

#include <optional>

#include "platform/ui/values/Traits.h"

namespace halvoran::ui {

// Something with effective traits that hears when they really change: views and controllers.
class TraitEnvironment {
 public:
  TraitEnvironment();
  virtual ~TraitEnvironment() = default;

  virtual TraitCollection traitCollection() const = 0;
  // Runs after the effective traits changed, with the new ones current. `previous` is what the
  // receiver last saw.
  virtual void traitCollectionDidChange(const std::optional<TraitCollection>& previous) {
    (void)previous;
  }

  UserInterfaceStyle overrideUserInterfaceStyle() const { return overrideStyle_; }
  void setOverrideUserInterfaceStyle(UserInterfaceStyle style);

  // Runs the callback when `traits` differ from the last traits this receiver saw.
  virtual void deliverTraits(const TraitCollection& traits);
  // Told by a root view when it joined or left a superview (controllers follow their view
  // into and out of their parent's appearance).
  virtual void rootViewMoved() {}

 protected:
  // Passes the override on to whatever depends on it.
  virtual void overrideUserInterfaceStyleDidChange() = 0;

 private:
  UserInterfaceStyle overrideStyle_ = UserInterfaceStyle::unspecified;
  TraitCollection seen_;
};

}  // namespace halvoran::ui
