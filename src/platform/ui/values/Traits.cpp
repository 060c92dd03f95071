/*
 * Names the trait enums, classifies content size categories, resolves the current traits per
 * thread and keeps a process-wide table of body text point sizes. The current traits live in a
 * thread_local optional that ScopedCurrent saves and restores, so scopes nest and unwind in
 * reverse order. Without a scope, current() falls back to the main screen's traits. The body size
 * table has its own mutex and is indexed by the category's enum value.
 */
#include "platform/ui/values/Traits.h"

#include <mutex>

#include "platform/ui/app/Screen.h"

namespace halvoran::ui {
namespace {

// Indexed by the enum value, so the order must match ContentSizeCategory.
constexpr std::array<std::string_view, contentSizeCategoryCount> kCategoryNames = {
    "unspecified",
    "extraSmall",
    "small",
    "medium",
    "large",
    "extraLarge",
    "extraExtraLarge",
    "extraExtraExtraLarge",
    "accessibilityMedium",
    "accessibilityLarge",
    "accessibilityExtraLarge",
    "accessibilityExtraExtraLarge",
    "accessibilityExtraExtraExtraLarge",
};

// xS 14, S 15, M 16, L 17, XL 19, XXL 21, XXXL 23, AX-M 28 … AX-XXXL 53.
constexpr BodySizeTable::Table kDefaultBodySizes = {17, 14, 15, 16, 17, 19, 21,
                                                    23, 28, 33, 40, 47, 53};

// A separate mutex for the body size table, created on first use.
std::mutex& tableMutex() {
  static std::mutex m;
  return m;
}
BodySizeTable::Table& bodySizes() {
  static BodySizeTable::Table t = kDefaultBodySizes;
  return t;
}

// Empty means no scope is active on this thread.
thread_local std::optional<TraitCollection> tCurrent;

}  // namespace

std::string_view name(UserInterfaceStyle style) {
  switch (style) {
    case UserInterfaceStyle::light:
      return "light";
    case UserInterfaceStyle::dark:
      return "dark";
    case UserInterfaceStyle::unspecified:
      break;
  }
  return "unspecified";
}

// Expects a declared enumerator, because the value indexes kCategoryNames directly.
std::string_view name(ContentSizeCategory category) {
  return kCategoryNames[static_cast<std::size_t>(category)];
}

std::string_view name(SizeClass sizeClass) {
  switch (sizeClass) {
    case SizeClass::compact:
      return "compact";
    case SizeClass::regular:
      return "regular";
    case SizeClass::unspecified:
      break;
  }
  return "unspecified";
}

std::string_view name(UserInterfaceIdiom idiom) {
  switch (idiom) {
    case UserInterfaceIdiom::phone:
      return "phone";
    case UserInterfaceIdiom::pad:
      return "pad";
    case UserInterfaceIdiom::unspecified:
      break;
  }
  return "unspecified";
}

// Expects a declared enumerator, because the value indexes the seven names directly.
std::string_view name(DeviceOrientation orientation) {
  constexpr std::array<std::string_view, 7> names = {
      "unknown", "portrait", "portraitUpsideDown", "landscapeLeft", "landscapeRight",
      "faceUp",  "faceDown"};
  return names[static_cast<std::size_t>(orientation)];
}

// Relies on declaration order, since the five accessibility sizes come last.
bool isAccessibilityCategory(ContentSizeCategory category) {
  return category >= ContentSizeCategory::accessibilityMedium;
}

// True only off the pad idiom, at an accessibility size, and with an orientation that is unknown,
// portrait or face up. For example, phone with accessibilityLarge in landscapeLeft gives false.
bool isLargeContentSize(UserInterfaceIdiom idiom, ContentSizeCategory category,
                        DeviceOrientation orientation) {
  if (idiom == UserInterfaceIdiom::pad || !isAccessibilityCategory(category)) return false;
  switch (orientation) {
    case DeviceOrientation::unknown:
    case DeviceOrientation::portrait:
    case DeviceOrientation::portraitUpsideDown:
    case DeviceOrientation::faceUp:
      return true;
    default:
      return false;
  }
}

TraitCollection TraitCollection::withStyle(UserInterfaceStyle style) const {
  TraitCollection t = *this;
  t.userInterfaceStyle = style;
  return t;
}

TraitCollection TraitCollection::overridingStyle(UserInterfaceStyle style) const {
  return style == UserInterfaceStyle::unspecified ? *this : withStyle(style);
}

TraitCollection TraitCollection::current() {
  return tCurrent ? *tCurrent : Screen::main().traitCollection();
}

// Saves whatever was current, possibly nothing, and the destructor restores it, so nested scopes
// unwind to the enclosing traits.
TraitCollection::ScopedCurrent::ScopedCurrent(const TraitCollection& traits) : previous_(tCurrent) {
  tCurrent = traits;
}

TraitCollection::ScopedCurrent::~ScopedCurrent() {
  tCurrent = previous_;
}

BodySizeTable::Table BodySizeTable::defaults() {
  return kDefaultBodySizes;
}

// unspecified reads the large entry. For example, extraLarge reads index 5, which holds 19 points
// by default.
CGFloat BodySizeTable::pointSize(ContentSizeCategory category) {
  if (category == ContentSizeCategory::unspecified) category = ContentSizeCategory::large;
  const std::lock_guard lock(tableMutex());
  return bodySizes()[static_cast<std::size_t>(category)];
}

// Replaces the whole table under the lock, so readers see either the old table or the new one.
void BodySizeTable::set(const Table& t) {
  const std::lock_guard lock(tableMutex());
  bodySizes() = t;
}

// Goes through set, so it takes the same lock.
void BodySizeTable::reset() {
  set(kDefaultBodySizes);
}

}  // namespace halvoran::ui
