#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/ui/values/Geometry.h"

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
inline constexpr std::size_t contentSizeCategoryCount = 13;

enum class SizeClass { unspecified, compact, regular };
enum class UserInterfaceIdiom { unspecified, phone, pad };
enum class DeviceOrientation {
  unknown,
  portrait,
  portraitUpsideDown,
  landscapeLeft,
  landscapeRight,
  faceUp,
  faceDown,
};

std::string_view name(UserInterfaceStyle style);
std::string_view name(ContentSizeCategory category);
std::string_view name(SizeClass sizeClass);
std::string_view name(UserInterfaceIdiom idiom);
std::string_view name(DeviceOrientation orientation);

// True exactly for the five accessibility sizes.
bool isAccessibilityCategory(ContentSizeCategory category);
// Whether a layout that is horizontal normally should stack vertically: never on a pad; on a phone
// only for an accessibility size while the device is not held sideways or face down.
bool isLargeContentSize(UserInterfaceIdiom idiom, ContentSizeCategory category,
                        DeviceOrientation orientation);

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

class TraitCollection::ScopedCurrent {
 public:
  explicit ScopedCurrent(const TraitCollection& traits);
  ~ScopedCurrent();
  ScopedCurrent(const ScopedCurrent&) = delete;
  ScopedCurrent& operator=(const ScopedCurrent&) = delete;

 private:
  std::optional<TraitCollection> previous_;
};

// Point size of the body text style for each content-size category, settable for tests and
// hosts. The default is the platform's published table (17 points at `large`); `unspecified`
// reads as `large`.
class BodySizeTable {
 public:
  using Table = std::array<CGFloat, contentSizeCategoryCount>;
  static Table defaults();
  static CGFloat pointSize(ContentSizeCategory category);
  static void set(const Table& table);
  static void reset();
};

}  // namespace halvoran::ui
