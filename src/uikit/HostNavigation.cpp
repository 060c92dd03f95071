/*
 * Keeps a single provider in a function-local static and answers the host's navigation controller
 * through it. When no provider is set, or an empty one was installed, the answer is null.
 */
#include "uikit/HostNavigation.h"

#include <utility>

#include "platform/ui/controller/NavigationController.h"

namespace halvoran::uikit {

namespace {
HostNavigationProvider& provider() {
  static HostNavigationProvider installed;
  return installed;
}
}  // namespace

std::shared_ptr<ui::NavigationController> hostNavigationController() {
  const auto& installed = provider();
  return installed ? installed() : nullptr;
}

void setHostNavigationProvider(HostNavigationProvider provider_) {
  provider() = std::move(provider_);
}

}  // namespace halvoran::uikit
