/*
 * Implements the effect ports: a root navigation that reaches the facade weakly and pops its host
 * navigation controller, and an announcer posting accessibility announcements.
 */
#include "facade/FacadePorts.h"

#include "facade/Facade.h"
#include "platform/ui/app/Accessibility.h"
#include "platform/ui/controller/NavigationController.h"

namespace halvoran {

void FacadeRootNavigation::popToRoot(bool animated) {
  const auto facade = facade_.lock();
  if (!facade) return;
  if (const auto navigation = facade->hostNavigationController()) {
    navigation->popToRootViewController(animated);
  }
}

void ToolkitAnnouncer::announce(const std::string& text) {
  ui::Accessibility::post(ui::AccessibilityNotification::announcement, text);
}

}  // namespace halvoran
