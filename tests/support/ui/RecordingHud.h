#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/effects/EffectPorts.h"
#include "support/Layers.h"
#include "uikit/helpers/InstalledHud.h"

namespace halvoran::ui::test_support {

// A HUD that writes one line per notice a screen asks for ("show", "succeed:TEXT", "failed:TEXT",
// "icon.noCamera:TEXT", "icon.copy:TEXT", "dismiss"), for screen tests to compare, and how long
// each timed notice was asked to stay.
class RecordingHud final : public core::Hud {
 public:
  void showThemed(bool) override { calls.push_back("show"); }
  void showSucceedThemed(const std::string& text, bool, double delay) override {
    calls.push_back("succeed:" + text);
    delays.push_back(delay);
  }
  void showFailedThemed(const std::string& text, bool, double delay) override {
    calls.push_back("failed:" + text);
    delays.push_back(delay);
  }
  void showIconThemed(const std::string& text, core::HudIcon icon, bool interaction,
                      double delaySeconds) override {
    calls.push_back(std::string(icon == core::HudIcon::copy ? "icon.copy:" : "icon.noCamera:") +
                    text);
    iconNotices.push_back({interaction, delaySeconds});
    delays.push_back(delaySeconds);
  }
  void dismissThemed() override { calls.push_back("dismiss"); }

  // How each icon notice was asked for: whether the screen stays usable under it, and for how
  // many seconds it shows.
  struct IconNotice {
    bool interaction = false;
    double delaySeconds = 0;
    friend bool operator==(const IconNotice&, const IconNotice&) = default;
  };

  std::vector<std::string> calls;
  std::vector<IconNotice> iconNotices;
  // The delay of each notice with a text, in order.
  std::vector<double> delays;
};

// Installs a fresh recording HUD for the life of the object (a test fixture's member) and puts
// back whatever was installed before.
class InstalledRecordingHud {
 public:
  InstalledRecordingHud() : previous_(uikit::installHud(hud_)) {}
  ~InstalledRecordingHud() { uikit::installHud(previous_); }
  InstalledRecordingHud(const InstalledRecordingHud&) = delete;
  InstalledRecordingHud& operator=(const InstalledRecordingHud&) = delete;

  RecordingHud& operator*() const { return *hud_; }
  RecordingHud* operator->() const { return hud_.get(); }

 private:
  std::shared_ptr<RecordingHud> hud_ = std::make_shared<RecordingHud>();
  std::shared_ptr<core::Hud> previous_;
};

}  // namespace halvoran::ui::test_support
