#pragma once

#include <mutex>
#include <string>

#include "platform/ui/values/Geometry.h"
#include "platform/ui/values/Traits.h"

namespace halvoran::ui {

// The main screen: its size in points, its scale and the system's traits (appearance, text size,
// size classes, idiom). Readable from any thread; changes are made on the main thread.
class Screen {
 public:
  static Screen& main();

  Rect bounds() const;
  CGFloat scale() const;
  TraitCollection traitCollection() const;

  void setBounds(Rect bounds);
  // Also sets the display scale of the traits.
  void setScale(CGFloat scale);
  // Runs the trait callbacks of every window whose traits really change.
  void setTraitCollection(const TraitCollection& traits);
  // A portrait phone: 375 × 812 points at scale 3, light, default text size.
  void reset();

  static TraitCollection defaultTraits();

 private:
  Screen();
  mutable std::mutex mutex_;
  Rect bounds_;
  TraitCollection traits_;
};

// The device: orientation and the texts the User-Agent is made of. The idiom is the screen's.
class Device {
 public:
  static Device& current();

  DeviceOrientation orientation() const;
  void setOrientation(DeviceOrientation orientation);
  UserInterfaceIdiom userInterfaceIdiom() const;
  std::string systemVersion() const;
  std::string model() const;
  void setSystem(std::string systemVersion, std::string model);
  void reset();

 private:
  Device() = default;
  mutable std::mutex mutex_;
  DeviceOrientation orientation_ = DeviceOrientation::portrait;
  std::string systemVersion_ = "17.0";
  std::string model_ = "iPhone";
};

}  // namespace halvoran::ui
