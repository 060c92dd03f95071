#pragma once

#include <memory>
#include <string>

#include "core/effects/EffectPorts.h"

namespace halvoran {

class Facade;

// Pops the navigation controller holding the facade's root screen to its first screen; nothing
// once the facade is gone or while the root screen sits in no navigation controller.
class FacadeRootNavigation final : public core::RootNavigation {
 public:
  explicit FacadeRootNavigation(std::weak_ptr<const Facade> facade) : facade_(std::move(facade)) {}
  void popToRoot(bool animated) override;

 private:
  std::weak_ptr<const Facade> facade_;
};

// Speaks through the toolkit's accessibility announcements.
class ToolkitAnnouncer final : public core::AccessibilityAnnouncer {
 public:
  void announce(const std::string& text) override;
};

}  // namespace halvoran
