#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/ui/values/TraitCollection.h"

namespace halvoran::ui {

// The trait values and the collection are public (the host's configuration shows them); what the
// toolkit does with them is here.

inline constexpr std::size_t contentSizeCategoryCount = 13;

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
