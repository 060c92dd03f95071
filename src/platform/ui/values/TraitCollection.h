#pragma once

#include "Geometry.h"

namespace halvoran::ui {

enum class UserInterfaceStyle { unspecified, light, dark };

// The text-size setting, smallest first; the last five are the accessibility sizes.
enum class ContentSizeCategory {
  unspecified,
  extraSmall,
  small,
  medium,
  large,
  extraLarge,
  extraExtraLarge,
  extraExtraExtraLarge,
  accessibilityMedium,
  accessibilityLarge,
  accessibilityExtraLarge,
  accessibilityExtraExtraLarge,
  accessibilityExtraExtraExtraLarge,
};

enum class SizeClass { unspecified, compact, regular };
enum class UserInterfaceIdiom { unspecified, phone, pad };

// The traits a dynamic colour is resolved against.
struct TraitCollection {
  UserInterfaceStyle userInterfaceStyle = UserInterfaceStyle::unspecified;
  ContentSizeCategory preferredContentSizeCategory = ContentSizeCategory::unspecified;
  SizeClass horizontalSizeClass = SizeClass::unspecified;
  SizeClass verticalSizeClass = SizeClass::unspecified;
  UserInterfaceIdiom userInterfaceIdiom = UserInterfaceIdiom::unspecified;
  CGFloat displayScale = 0;

  TraitCollection withStyle(UserInterfaceStyle style) const;
  // The style an override leaves: `unspecified` overrides nothing.
  TraitCollection overridingStyle(UserInterfaceStyle style) const;

  // The traits in force on this thread: those made current by a trait callback or a
  // `ScopedCurrent`, else the main screen's.
  static TraitCollection current();

  // Makes traits current on this thread for the scope's lifetime; scopes nest.
  class ScopedCurrent;

  friend bool operator==(const TraitCollection&, const TraitCollection&) = default;
};

}  // namespace halvoran::ui
