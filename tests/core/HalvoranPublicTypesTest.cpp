/*
 * Checks the public value types a host uses. Enumerations are made only from raw values in range.
 * A new HalvoranConfig holds every default, and its equality compares only five of its fields. A
 * copy of a config is a snapshot, while a shared object shows later changes. Banner types expose
 * no readers to the host, and the library's BannerReader reads them back in order. HalvoranChannel
 * has no public constructor.
 */
#include <gtest/gtest.h>
#include <halvoran/HalvoranChannel.h>
#include <halvoran/HalvoranConfig.h>
#include <halvoran/HalvoranContactIcon.h>
#include <halvoran/HalvoranDelegate.h>
#include <halvoran/HalvoranResult.h>
#include <halvoran/HalvoranTokenState.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "core/config/BannerReader.h"
#include "support/Layers.h"

namespace halvoran {
namespace {
namespace halvoran_public_types_test {

// One table row: a label for failure output, the raw value to try, and the raw value expected
// back.
struct RawCase {
  std::string name;
  int raw;
  std::optional<int> expected;  // the raw value of the case made, or none
};

template <class E>
std::optional<int> roundTrip(std::optional<E> made) {
  // Converts the made case back to its raw value so rows compare as plain ints; a rejected value
  // stays nullopt.
  return made ? std::optional<int>(rawValue(*made)) : std::nullopt;
}

TEST(HalvoranPublicTypesTest, EnumerationsAreMadeOnlyFromRawValuesInTheirRange) {
  // 0 and 4 round-trip while 5 and -1 are rejected, which fixes HalvoranResult's accepted range at
  // 0 through 4.
  const RawCase cases[] = {
      {"result 0", 0, 0},
      {"result 4", 4, 4},
      {"result 5", 5, std::nullopt},
      {"result -1", -1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(roundTrip(makeHalvoranResult(c.raw)), c.expected) << c.name;
  EXPECT_EQ(makeHalvoranResult(4), HalvoranResult::sdkAlreadyConfiguredMustCallLogout);
  // Token state accepts 1 but rejects 3 and -1; contact icon accepts 5 (none) but rejects 6 and
  // -1.
  EXPECT_EQ(makeHalvoranTokenState(1), HalvoranTokenState::unknown);
  EXPECT_EQ(makeHalvoranTokenState(3), std::nullopt);
  EXPECT_EQ(makeHalvoranTokenState(-1), std::nullopt);
  EXPECT_EQ(makeHalvoranLogLevel(5), HalvoranLogLevel::verbose);
  EXPECT_EQ(makeHalvoranContactIcon(5), HalvoranContactIcon::none);
  EXPECT_EQ(makeHalvoranContactIcon(6), std::nullopt);
  EXPECT_EQ(makeHalvoranContactIcon(-1), std::nullopt);
}

TEST(HalvoranPublicTypesTest, NewConfigurationHoldsEveryDefault) {
  const HalvoranConfig config;
  const auto v = config.values();
  // Every optional field of a new configuration is unset and every flag below is false.
  EXPECT_FALSE(v.title || v.primaryColor || v.primaryColorDarkMode || v.offHoursColor ||
               v.unassignedColor || v.assignedColor || v.errorColor || v.successColor ||
               v.warningColor || v.rightBarButtonItems || v.userAgentPrefix || v.pinnedBanner);
  EXPECT_FALSE(v.enableSettings || v.enableUserLogOut || v.enableDependents ||
               v.showDebugInSettings || v.accountDeletionEnabled);
  EXPECT_EQ(v.overrideUserInterfaceStyle, ui::UserInterfaceStyle::unspecified);
  EXPECT_EQ(v.logLevel, HalvoranLogLevel::none);
}

struct EqualityCase {
  std::string name;
  std::function<void(HalvoranConfig&)> change;
  bool staysEqual;
};

// Only title, primaryColor, primaryColorDarkMode, enableSettings and logLevel make a changed
// config unequal to a default one; setting any other field, such as warningColor, leaves the two
// equal.
TEST(HalvoranPublicTypesTest, ConfigurationEqualityComparesOnlyItsFiveFields) {
  const ui::Color red(1, 0, 0);
  const EqualityCase cases[] = {
      {"warningColor", [&](auto& c) { c.setWarningColor(red); }, true},
      {"pinnedBanner",
       [](auto& c) { c.setPinnedBanner(std::make_shared<HalvoranPinnedBanner>(nullptr, "info")); },
       true},
      {"userAgentPrefix", [](auto& c) { c.setUserAgentPrefix("Host/1"); }, true},
      {"enableUserLogOut", [](auto& c) { c.setEnableUserLogOut(true); }, true},
      {"overrideUserInterfaceStyle",
       [](auto& c) { c.setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::dark); }, true},
      {"title", [](auto& c) { c.setTitle("Care"); }, false},
      {"primaryColor", [&](auto& c) { c.setPrimaryColor(red); }, false},
      {"primaryColorDarkMode", [&](auto& c) { c.setPrimaryColorDarkMode(red); }, false},
      {"enableSettings", [](auto& c) { c.setEnableSettings(true); }, false},
      {"logLevel", [](auto& c) { c.setLogLevel(HalvoranLogLevel::debug); }, false},
  };
  for (const auto& c : cases) {
    HalvoranConfig changed;
    c.change(changed);
    // Each row changes one field of a fresh config and compares it with a default config; for
    // example, setting logLevel to debug must give false.
    EXPECT_EQ(changed == HalvoranConfig(), c.staysEqual) << c.name;
    // Whatever changed, a config must still compare equal to itself.
    EXPECT_TRUE(changed == changed) << c.name;
  }
}

TEST(HalvoranPublicTypesTest, ConfigurationCopyIsASnapshotAndSharedObjectShowsLaterChanges) {
  auto shared = std::make_shared<HalvoranConfig>();
  // `reader` is a second, const view of the same object; `copy` is a separate value taken before
  // the change below.
  const std::shared_ptr<const HalvoranConfig> reader = shared;
  const HalvoranConfig copy = *shared;
  shared->setLogLevel(HalvoranLogLevel::info);
  EXPECT_EQ(reader->logLevel(), HalvoranLogLevel::info);
  EXPECT_EQ(copy.logLevel(), HalvoranLogLevel::none);
}

// The host reads none of a banner's fields back; it can only build one.
template <class T>
concept HostReadable = requires(const T& value) {
  // Satisfied if any one of the five accessors compiles on a const value, so `!HostReadable`
  // asserts that none of them is available to the host.
  value.actionModal();
}
|| requires(const T& value) {
  value.bannerTitle();
}
|| requires(const T& value) {
  value.contactOptions();
}
|| requires(const T& value) {
  value.contactURL();
}
|| requires(const T& value) {
  value.icon();
};

TEST(HalvoranPublicTypesTest, PinnedBannerKeepsItsModalAndContactLinesInOrder) {
  static_assert(!HostReadable<HalvoranPinnedBanner>);
  static_assert(!HostReadable<HalvoranActionModal>);
  static_assert(!HostReadable<HalvoranContactOption>);
  using Option = HalvoranContactOption;
  using Read = detail::BannerReader;
  // The modal holds four texts and two options in order; the second option has no URL.
  auto modal = std::make_shared<HalvoranActionModal>(
      "Need help?", "Contact us", "We are here", "Any time",
      HalvoranActionModal::ContactOptions{
          std::make_shared<Option>(HalvoranContactIcon::phone, "Call", "tel:555"),
          std::make_shared<Option>(HalvoranContactIcon::none, "Visit", std::nullopt)});
  // The banner has a modal but no info message, so infoBannerMessage is expected to be empty.
  const HalvoranPinnedBanner banner(modal, std::nullopt);
  const auto& options = Read::contactOptions(*Read::actionModal(banner));
  ASSERT_EQ(options.size(), 2U);
  EXPECT_EQ(Read::contactURL(*options[0]), "tel:555");
  EXPECT_EQ(Read::contactText(*options[0]), "Call");
  EXPECT_EQ(Read::icon(*options[1]), HalvoranContactIcon::none);
  EXPECT_EQ(Read::bannerTitle(*modal), "Need help?");
  EXPECT_EQ(Read::modalSubHeader(*modal), "Any time");
  EXPECT_FALSE(Read::infoBannerMessage(banner));
}

// The host lists channels that the library made; it cannot make one of its own.
TEST(HalvoranChannel, OnlyTheLibraryMakesChannels) {
  // The host cannot construct a channel from two strings or by default, but it can copy one it
  // received from the library.
  static_assert(!std::is_constructible_v<HalvoranChannel, std::string, std::string>);
  static_assert(!std::is_default_constructible_v<HalvoranChannel>);
  static_assert(std::is_copy_constructible_v<HalvoranChannel>);
  SUCCEED();
}

}  // namespace halvoran_public_types_test
}  // namespace
}  // namespace halvoran
