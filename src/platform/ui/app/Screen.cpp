/*
 * Holds the main screen's bounds and trait collection, and the device's orientation and system
 * strings, each singleton behind its own mutex. Trait changes go through setTraitCollection, which
 * stores them, asks every window to refresh its traits, and posts the text-size notification only
 * when the content-size category differs. Device stores no idiom: it reads the screen's traits.
 * Notifications are posted after the locks are released.
 */
#include "platform/ui/app/Screen.h"

#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/view/Window.h"

namespace halvoran::ui {
namespace {
// The defaults shared by the constructor and reset().
constexpr Rect kPhoneBounds{0, 0, 375, 812};
constexpr CGFloat kPhoneScale = 3;
}  // namespace

Screen& Screen::main() {
  static Screen screen;
  return screen;
}

Screen::Screen() : bounds_(kPhoneBounds), traits_(defaultTraits()) {}

TraitCollection Screen::defaultTraits() {
  TraitCollection t;
  t.userInterfaceStyle = UserInterfaceStyle::light;
  t.preferredContentSizeCategory = ContentSizeCategory::large;
  t.horizontalSizeClass = SizeClass::compact;
  t.verticalSizeClass = SizeClass::regular;
  t.userInterfaceIdiom = UserInterfaceIdiom::phone;
  t.displayScale = kPhoneScale;
  return t;
}

Rect Screen::bounds() const {
  const std::lock_guard lock(mutex_);
  return bounds_;
}

CGFloat Screen::scale() const {
  const std::lock_guard lock(mutex_);
  return traits_.displayScale;
}

TraitCollection Screen::traitCollection() const {
  const std::lock_guard lock(mutex_);
  return traits_;
}

void Screen::setBounds(Rect bounds) {
  const std::lock_guard lock(mutex_);
  bounds_ = bounds;
}

void Screen::setScale(CGFloat scale) {
  // Goes through setTraitCollection so that the windows refresh. A change of scale alone posts no
  // text-size notification, because the category stays the same.
  TraitCollection t = traitCollection();
  t.displayScale = scale;
  setTraitCollection(t);
}

void Screen::setTraitCollection(const TraitCollection& traits) {
  ContentSizeCategory before;
  {
    const std::lock_guard lock(mutex_);
    before = traits_.preferredContentSizeCategory;
    traits_ = traits;
  }
  // Outside the lock: the callbacks read the screen's traits.
  Window::updateTraitsOfAllWindows();
  // The category is compared with the one stored before this call. Example: large to large with
  // only the style changed refreshes the windows and posts nothing.
  if (before != traits.preferredContentSizeCategory) {
    NotificationCenter::defaultCenter().post(Notification{
        notifications::contentSizeCategoryDidChange,
        nullptr,
        {{notifications::contentSizeCategoryNewValueKey, traits.preferredContentSizeCategory}}});
  }
}

// The bounds are reset without any callback. The traits go through setTraitCollection, so the
// windows refresh, and a notification is posted if the text size had been changed.
void Screen::reset() {
  {
    const std::lock_guard lock(mutex_);
    bounds_ = kPhoneBounds;
  }
  setTraitCollection(defaultTraits());
}

Device& Device::current() {
  static Device device;
  return device;
}

DeviceOrientation Device::orientation() const {
  const std::lock_guard lock(mutex_);
  return orientation_;
}

void Device::setOrientation(DeviceOrientation orientation) {
  {
    const std::lock_guard lock(mutex_);
    // Setting the same orientation returns here and posts nothing.
    if (orientation_ == orientation) return;
    orientation_ = orientation;
  }
  // Posted about this device after the lock is released, so observers can call orientation().
  NotificationCenter::defaultCenter().post(notifications::deviceOrientationDidChange, this);
}

UserInterfaceIdiom Device::userInterfaceIdiom() const {
  return Screen::main().traitCollection().userInterfaceIdiom;
}

std::string Device::systemVersion() const {
  const std::lock_guard lock(mutex_);
  return systemVersion_;
}

std::string Device::model() const {
  const std::lock_guard lock(mutex_);
  return model_;
}

void Device::setSystem(std::string systemVersion, std::string model) {
  const std::lock_guard lock(mutex_);
  systemVersion_ = std::move(systemVersion);
  model_ = std::move(model);
}

// Posts no orientation notification, even when the orientation changes.
void Device::reset() {
  const std::lock_guard lock(mutex_);
  orientation_ = DeviceOrientation::portrait;
  systemVersion_ = "17.0";
  model_ = "iPhone";
}

}  // namespace halvoran::ui
