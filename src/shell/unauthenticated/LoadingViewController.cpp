/*
 * Gives the loading screen its themed background, and shows or dismisses the installed themed HUD
 * as the screen appears and disappears.
 */
#include "shell/unauthenticated/LoadingViewController.h"

#include "core/effects/EffectPorts.h"
#include "platform/dispatch/Runtime.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/theme/Styles.h"

namespace halvoran::shell {
namespace loading_view_controller_detail {

// Runs `work` with the installed HUD once the main queue turns; nothing while none is installed.
template <class Work>
void onHudLater(Work work) {
  // The HUD is looked up when the queued block runs, not when it is queued. A HUD installed in the
  // meantime is still used, and when none is installed the work is skipped.
  platform::Runtime::shared()->mainQueue()->async([work = std::move(work)] {
    if (const auto hud = uikit::installedHud()) work(*hud);
  });
}

}  // namespace loading_view_controller_detail

void LoadingViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
}

void LoadingViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  loading_view_controller_detail::onHudLater([](core::Hud& hud) { hud.showThemed(true); });
}

void LoadingViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  // Dismissal follows the same deferral, so it runs after any show queued earlier on the main
  // queue.
  loading_view_controller_detail::onHudLater([](core::Hud& hud) { hud.dismissThemed(); });
}

}  // namespace halvoran::shell
