#pragma once

#include <halvoran/HalvoranLogLevel.h>
#include <halvoran/HalvoranPinnedBanner.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/values/Color.h"
#include "platform/ui/values/TraitCollection.h"

namespace halvoran {

namespace ui {
class BarButtonItem;
}

// The host's appearance and feature configuration. The host makes one with std::make_shared, sets
// what it needs and hands it to the library, which keeps that very object: the library's readers
// take each field at the moment they need it, so a field the host changes later is seen by them
// (observers of the configuration are not told; only a new hand-over does that).
//
// Every accessor takes the object's lock, so the host may change fields on its own thread while
// the library reads them on others. `values()` reads all fields at once, consistently.
class HalvoranConfig {
 public:
  using BarButtonItems = std::vector<std::shared_ptr<ui::BarButtonItem>>;

  struct Values {
    std::optional<std::string> title;
    std::optional<ui::Color> primaryColor;
    std::optional<ui::Color> primaryColorDarkMode;
    std::optional<ui::Color> offHoursColor;
    std::optional<ui::Color> unassignedColor;
    std::optional<ui::Color> assignedColor;
    std::optional<ui::Color> errorColor;
    std::optional<ui::Color> successColor;
    std::optional<ui::Color> warningColor;
    ui::UserInterfaceStyle overrideUserInterfaceStyle = ui::UserInterfaceStyle::unspecified;
    std::optional<BarButtonItems> rightBarButtonItems;
    bool enableSettings = false;
    bool enableUserLogOut = false;
    bool enableDependents = false;
    std::optional<std::string> userAgentPrefix;
    bool showDebugInSettings = false;
    HalvoranLogLevel logLevel = HalvoranLogLevel::none;
    bool accountDeletionEnabled = false;
    std::shared_ptr<const HalvoranPinnedBanner> pinnedBanner;
  };

  HalvoranConfig() = default;
  explicit HalvoranConfig(Values values) : values_(std::move(values)) {}
  HalvoranConfig(const HalvoranConfig& other) : values_(other.values()) {}
  HalvoranConfig& operator=(const HalvoranConfig& other);

  Values values() const;
  void setValues(Values values);

  auto title() const { return get(&Values::title); }
  void setTitle(std::optional<std::string> v) { set(&Values::title, std::move(v)); }
  auto primaryColor() const { return get(&Values::primaryColor); }
  void setPrimaryColor(std::optional<ui::Color> v) { set(&Values::primaryColor, std::move(v)); }
  auto primaryColorDarkMode() const { return get(&Values::primaryColorDarkMode); }
  void setPrimaryColorDarkMode(std::optional<ui::Color> v) {
    set(&Values::primaryColorDarkMode, std::move(v));
  }
  auto offHoursColor() const { return get(&Values::offHoursColor); }
  void setOffHoursColor(std::optional<ui::Color> v) { set(&Values::offHoursColor, std::move(v)); }
  auto unassignedColor() const { return get(&Values::unassignedColor); }
  void setUnassignedColor(std::optional<ui::Color> v) {
    set(&Values::unassignedColor, std::move(v));
  }
  auto assignedColor() const { return get(&Values::assignedColor); }
  void setAssignedColor(std::optional<ui::Color> v) { set(&Values::assignedColor, std::move(v)); }
  auto errorColor() const { return get(&Values::errorColor); }
  void setErrorColor(std::optional<ui::Color> v) { set(&Values::errorColor, std::move(v)); }
  auto successColor() const { return get(&Values::successColor); }
  void setSuccessColor(std::optional<ui::Color> v) { set(&Values::successColor, std::move(v)); }
  auto warningColor() const { return get(&Values::warningColor); }
  void setWarningColor(std::optional<ui::Color> v) { set(&Values::warningColor, std::move(v)); }
  auto overrideUserInterfaceStyle() const { return get(&Values::overrideUserInterfaceStyle); }
  void setOverrideUserInterfaceStyle(ui::UserInterfaceStyle v) {
    set(&Values::overrideUserInterfaceStyle, v);
  }
  auto rightBarButtonItems() const { return get(&Values::rightBarButtonItems); }
  void setRightBarButtonItems(std::optional<BarButtonItems> v) {
    set(&Values::rightBarButtonItems, std::move(v));
  }
  bool enableSettings() const { return get(&Values::enableSettings); }
  void setEnableSettings(bool v) { set(&Values::enableSettings, v); }
  bool enableUserLogOut() const { return get(&Values::enableUserLogOut); }
  void setEnableUserLogOut(bool v) { set(&Values::enableUserLogOut, v); }
  bool enableDependents() const { return get(&Values::enableDependents); }
  void setEnableDependents(bool v) { set(&Values::enableDependents, v); }
  auto userAgentPrefix() const { return get(&Values::userAgentPrefix); }
  void setUserAgentPrefix(std::optional<std::string> v) {
    set(&Values::userAgentPrefix, std::move(v));
  }
  bool showDebugInSettings() const { return get(&Values::showDebugInSettings); }
  void setShowDebugInSettings(bool v) { set(&Values::showDebugInSettings, v); }
  HalvoranLogLevel logLevel() const { return get(&Values::logLevel); }
  void setLogLevel(HalvoranLogLevel v) { set(&Values::logLevel, v); }
  bool accountDeletionEnabled() const { return get(&Values::accountDeletionEnabled); }
  void setAccountDeletionEnabled(bool v) { set(&Values::accountDeletionEnabled, v); }
  auto pinnedBanner() const { return get(&Values::pinnedBanner); }
  void setPinnedBanner(std::shared_ptr<const HalvoranPinnedBanner> v) {
    set(&Values::pinnedBanner, std::move(v));
  }

  // Equal when title, both primary colours, enableSettings and logLevel agree; no other field
  // takes part.
  friend bool operator==(const HalvoranConfig& a, const HalvoranConfig& b);

  // "HalvoranConfig(title: …, logLevel: …, …)": the compared fields and the feature switches.
  std::string description() const;

 private:
  template <class T>
  T get(T Values::*member) const {
    const std::lock_guard lock(mutex_);
    return values_.*member;
  }
  template <class T>
  void set(T Values::*member, T value) {
    const std::lock_guard lock(mutex_);
    values_.*member = std::move(value);
  }

  mutable std::mutex mutex_;
  Values values_;
};

}  // namespace halvoran
