#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/dispatch/Queue.h"

namespace halvoran {
class HalvoranDelegate;
}  // namespace halvoran

namespace halvoran::core {

// The pictures of the HUD's notices outside the library's core: a camera turned off (no
// haptic) and a text copied to the clipboard (the success haptic).
enum class HudIcon { noCamera, copy };

// The progress HUD as the effects and screens use it; the UI kit implements it. Called on the
// main queue.
class Hud {
 public:
  virtual ~Hud() = default;
  virtual void showThemed(bool interaction) = 0;
  virtual void showSucceedThemed(const std::string& text, bool interaction,
                                 double delaySeconds) = 0;
  virtual void showFailedThemed(const std::string& text, bool interaction, double delaySeconds) = 0;
  virtual void showIconThemed(const std::string& text, HudIcon icon, bool interaction,
                              double delaySeconds) = 0;
  virtual void dismissThemed() = 0;
};

// Spoken notices for assistive technology. Called on the main queue.
class AccessibilityAnnouncer {
 public:
  virtual ~AccessibilityAnnouncer() = default;
  virtual void announce(const std::string& text) = 0;
};

// The library's root screen: pops its navigation controller to its first screen, and does nothing
// when the root screen has no navigation controller. Called on the main queue.
class RootNavigation {
 public:
  virtual ~RootNavigation() = default;
  virtual void popToRoot(bool animated) = 0;
};

// What the effects reach outside the container; the facade fills it in at start. An absent port
// is skipped.
struct EffectPorts {
  platform::QueuePtr mainQueue;
  std::shared_ptr<Hud> hud;
  std::shared_ptr<AccessibilityAnnouncer> announcer;
  std::shared_ptr<RootNavigation> navigation;
  // The host's delegate as the facade holds it now (weakly: null once the host let it go).
  std::function<std::shared_ptr<HalvoranDelegate>()> delegate;
  // Screen changes are animated except under the test suite.
  bool animated = true;
};

}  // namespace halvoran::core
