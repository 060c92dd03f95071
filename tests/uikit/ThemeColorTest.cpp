/*
 * Tests the Styles colour table. Raw values name each colour and lead back to it. Each role is
 * resolved under light, dark and unspecified appearance for four host configurations pushed
 * through a store fixture. Colour objects are cached until emptyColorCache, and the cache is
 * exercised while configuration updates run on another queue. ThemeColorTest uses a manual
 * runtime, so a configuration takes effect only after runUntilIdle. shown makes the style current
 * while looking a role up and resolves it under the same style, because some roles are built from
 * the current appearance at lookup time.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <future>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "core/state/app/AppAction.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/values/Traits.h"
#include "support/Layers.h"
#include "uikit/ThemeStoreFixture.h"
#include "uikit/theme/HexColor.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {
namespace {

using C = Styles::Color;
using ui::UserInterfaceStyle;

ui::TraitCollection traits(UserInterfaceStyle style) {
  return ui::TraitCollection{}.withStyle(style);
}

// "#RRGGBB", with the alpha after an "@" when the colour is not opaque.
std::string describe(const ui::ResolvedColor& c) {
  // The exact comparison means any alpha below opaque gets a suffix, printed to two decimals, so
  // 0.2 reads "@0.20".
  if (c.alpha == 1.0) return c.hexString();
  std::array<char, 16> alpha{};
  std::snprintf(alpha.data(), alpha.size(), "@%.2f", c.alpha);
  return c.hexString() + alpha.data();
}

std::string shown(C role, UserInterfaceStyle style) {
  // Makes these traits current for the rest of this call, so a role built at lookup time sees the
  // same style it is then resolved in.
  const ui::TraitCollection::ScopedCurrent current(traits(style));
  return describe(Styles::color(role).resolve(traits(style)));
}

ui::Color hex(std::string_view text) {
  return colorFromHexString(text);
}

class ThemeColorTest : public ::testing::Test {
 protected:
  // Queued work runs only when runUntilIdle is called, so configure drains the queue before any
  // colour is read.
  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeManual();
  test_support::ThemeStoreFixture fixture{runtime};

  void configure(HalvoranConfig::Values values) {
    fixture.updateConfig(std::move(values));
    runtime->runUntilIdle();
  }
};

// Each of the kColorCount raw values is unique and maps back to its colour. Lookup by raw value is
// exact and case-sensitive: "#1A1A1A" finds coal_90 but "#1a1a1a" does not. A case name like
// "coal_90" is not a raw value.
TEST(ThemeColorRawValues, AreDistinctAndReadBack) {
  EXPECT_EQ(Styles::rawValue(C::peridot_05), "#F2fBEA");
  EXPECT_EQ(Styles::rawValue(C::saphire_90), "#101010");
  EXPECT_EQ(Styles::rawValue(C::goalBoarder), "goalBoarder");
  EXPECT_EQ(Styles::rawValue(C::preAssigned), "#27343d");
  EXPECT_EQ(Styles::rawValue(C::pinnedBannerInfo), "#F9F3D1");
  std::unordered_set<std::string_view> seen;
  for (std::size_t i = 0; i < Styles::kColorCount; ++i) {
    const auto color = static_cast<C>(i);
    EXPECT_TRUE(seen.insert(Styles::rawValue(color)).second) << Styles::rawValue(color);
    EXPECT_EQ(Styles::color(Styles::rawValue(color)), color);
  }
  EXPECT_EQ(Styles::color(std::string_view("#1A1A1A")), C::coal_90);
  EXPECT_EQ(Styles::color(std::string_view("primary")), C::primary);
  EXPECT_EQ(Styles::color(std::string_view("coal_90")), std::nullopt);
  EXPECT_EQ(Styles::color(std::string_view("#1a1a1a")), std::nullopt);
  // pinnedBannerInfo is the last enumerator, so the loop above covers every colour.
  EXPECT_EQ(static_cast<std::size_t>(C::pinnedBannerInfo) + 1, Styles::kColorCount);
}

// The host colours of the four configurations the role table walks.
constexpr std::string_view P = "#112233", PD = "#445566", E = "#AA0001", S = "#00AA02",
                           W = "#AAAA03", O = "#0000A4", U = "#0A0A05", A = "#A0A006";

// Each configuration extends the previous one: nothing, then primaryColor, then the dark-mode
// primary, then all six status colours. Configuration k is checked against columns 2k and 2k+1 of
// each row.
std::array<HalvoranConfig::Values, 4> tableConfigs() {
  HalvoranConfig::Values none;
  HalvoranConfig::Values primaryOnly;
  primaryOnly.primaryColor = hex(P);
  HalvoranConfig::Values both = primaryOnly;
  both.primaryColorDarkMode = hex(PD);
  HalvoranConfig::Values every = both;
  every.errorColor = hex(E);
  every.successColor = hex(S);
  every.warningColor = hex(W);
  every.offHoursColor = hex(O);
  every.unassignedColor = hex(U);
  every.assignedColor = hex(A);
  return {none, primaryOnly, both, every};
}

struct RoleRow {
  C role;
  // Light and dark under: no host colours, primaryColor only, both primaries, every colour.
  std::array<std::string_view, 8> shown;
};

// clang-format off
const std::vector<RoleRow> kRoles = {
  {C::primary, {"#1A1A1A", "#4D4D4D", P, P, P, PD, P, PD}},
  {C::background, {"#FFFFFF", "#000000", "#FFFFFF", "#000000", "#FFFFFF", "#000000", "#FFFFFF", "#000000"}},
  {C::backgroundDark, {"#F2F2F2", "#1A1A1A", "#F2F2F2", "#1A1A1A", "#F2F2F2", "#1A1A1A", "#F2F2F2", "#1A1A1A"}},
  {C::backgroundLight, {"#FFFFFF", "#333333", "#FFFFFF", "#333333", "#FFFFFF", "#333333", "#FFFFFF", "#333333"}},
  {C::backgroundFlipped, {"#000000", "#FFFFFF", "#000000", "#FFFFFF", "#000000", "#FFFFFF", "#000000", "#FFFFFF"}},
  {C::backgroundBlob, {"#1A1A1A", "#FFFFFF", P, "#FFFFFF", P, "#FFFFFF", P, "#FFFFFF"}},
  {C::quenorPrimary, {"#1A1A1A", "#0066FF", P, "#0066FF", P, "#0066FF", P, "#0066FF"}},
  {C::quenorPrimarySubText, {"#1A1A1A", "#FFFFFF", P, "#FFFFFF", P, "#FFFFFF", P, "#FFFFFF"}},
  {C::border, {"#CCCCCC", "#4D4D4D", "#CCCCCC", "#4D4D4D", "#CCCCCC", "#4D4D4D", "#CCCCCC", "#4D4D4D"}},
  {C::disabledButton, {"#000000@0.20", "#1A1A1A", "#000000@0.20", "#1A1A1A", "#000000@0.20", "#1A1A1A", "#000000@0.20", "#1A1A1A"}},
  {C::text, {"#1A1A1A", "#FFFFFF", "#1A1A1A", "#FFFFFF", "#1A1A1A", "#FFFFFF", "#1A1A1A", "#FFFFFF"}},
  {C::link, {"#005EA2", "#23CACA", "#005EA2", "#23CACA", "#005EA2", "#23CACA", "#005EA2", "#23CACA"}},
  {C::greyHighlight, {"#D3D3D3", "#808080", "#D3D3D3", "#808080", "#D3D3D3", "#808080", "#D3D3D3", "#808080"}},
  {C::greyBorder, {"#DCDCDC", "#1A1A1A", "#DCDCDC", "#1A1A1A", "#DCDCDC", "#1A1A1A", "#DCDCDC", "#1A1A1A"}},
  {C::healthCoachBorder, {"#00B2FF", "#006B99", "#00B2FF", "#006B99", "#00B2FF", "#006B99", "#00B2FF", "#006B99"}},
  {C::healthCoachBackground, {"#CCF0FF", "#004766", "#CCF0FF", "#004766", "#CCF0FF", "#004766", "#CCF0FF", "#004766"}},
  {C::goalBoarder, {"#66A824", "#66A824", "#66A824", "#66A824", "#66A824", "#66A824", "#66A824", "#66A824"}},
  {C::goalBackground, {"#F2FBEA", "#335412", "#F2FBEA", "#335412", "#F2FBEA", "#335412", "#F2FBEA", "#335412"}},
  {C::error, {"#CC1800", "#CC1800", "#CC1800", "#CC1800", "#CC1800", "#CC1800", E, E}},
  {C::success, {"#4C7E1B", "#4C7E1B", "#4C7E1B", "#4C7E1B", "#4C7E1B", "#4C7E1B", S, S}},
  {C::support, {"#0052CC", "#0052CC", "#0052CC", "#0052CC", "#0052CC", "#0052CC", "#0052CC", "#0052CC"}},
  {C::warning, {"#FFCD00", "#FFCD00", "#FFCD00", "#FFCD00", "#FFCD00", "#FFCD00", W, W}},
  {C::offHours, {"#4D4D4D", "#4D4D4D", "#4D4D4D", "#4D4D4D", "#4D4D4D", "#4D4D4D", O, O}},
  {C::unassigned, {"#004766", "#004766", "#004766", "#004766", "#004766", "#004766", U, U}},
  {C::preAssigned, {"#27343D", "#27343D", "#27343D", "#27343D", "#27343D", "#27343D", "#27343D", "#27343D"}},
  {C::inactive, {"#FF4B33", "#FF4B33", "#FF4B33", "#FF4B33", "#FF4B33", "#FF4B33", "#FF4B33", "#FF4B33"}},
  {C::actionButtonGreen, {"#4C7E1B", "#4C7E1B", "#4C7E1B", "#4C7E1B", "#4C7E1B", "#4C7E1B", S, S}},
  {C::formValidationRed, {"#FF101A", "#FF101A", "#FF101A", "#FF101A", "#FF101A", "#FF101A", "#FF101A", "#FF101A"}},
  {C::assigned, {"#4C7E1B", "#4C7E1B", "#4C7E1B", "#4C7E1B", "#4C7E1B", "#4C7E1B", A, A}},
  {C::shadowColor, {"#666666", "#1A1A1A", "#666666", "#1A1A1A", "#666666", "#1A1A1A", "#666666", "#1A1A1A"}},
  {C::pinnedBannerModal, {"#7F1C10", "#7F1C10", "#7F1C10", "#7F1C10", "#7F1C10", "#7F1C10", "#7F1C10", "#7F1C10"}},
  {C::pinnedBannerInfo, {"#F9F3D1", "#F9F3D1", "#F9F3D1", "#F9F3D1", "#F9F3D1", "#F9F3D1", "#F9F3D1", "#F9F3D1"}},
};
// clang-format on

// The primary shade brightened or darkened, as the two derived roles are built in light.
std::string derived(std::string_view primaryLight, float factor) {
  return describe(adjustedBrightness(hex(primaryLight), factor).resolve({}));
}

// Unspecified must resolve like light. primaryDark and primaryLight are not in the table because
// they are derived: the light primary at brightness 0.5 and 1.3, the same in every style.
TEST_F(ThemeColorTest, EveryRoleUnderEveryStyleAndConfiguration) {
  const auto configs = tableConfigs();
  for (std::size_t k = 0; k < configs.size(); ++k) {
    configure(configs[k]);
    SCOPED_TRACE("configuration " + std::to_string(k));
    for (const auto& row : kRoles) {
      SCOPED_TRACE(std::string(Styles::rawValue(row.role)));
      EXPECT_EQ(shown(row.role, UserInterfaceStyle::light), row.shown[2 * k]);
      EXPECT_EQ(shown(row.role, UserInterfaceStyle::dark), row.shown[2 * k + 1]);
      EXPECT_EQ(shown(row.role, UserInterfaceStyle::unspecified), row.shown[2 * k]);
    }
    // With no host colours the light primary is "#1A1A1A". Once primaryColor is set, P is used
    // even when a dark-mode primary exists, because the derived roles come from the light shade.
    const std::string_view primary = k == 0 ? "#1A1A1A" : P;
    for (const auto style :
         {UserInterfaceStyle::light, UserInterfaceStyle::dark, UserInterfaceStyle::unspecified}) {
      EXPECT_EQ(shown(C::primaryDark, style), derived(primary, 0.5F));
      EXPECT_EQ(shown(C::primaryLight, style), derived(primary, 1.3F));
    }
  }
  // The 32 table rows plus the two derived roles make 34 roles checked.
  EXPECT_EQ(kRoles.size() + 2, 34U);
}

// With successColor set and no assignedColor, both assigned and actionButtonGreen take the success
// colour. In the full configuration, assigned takes assignedColor instead.
TEST_F(ThemeColorTest, AssignedAndActionButtonFollowSuccessWithoutAssigned) {
  HalvoranConfig::Values values;
  values.successColor = hex(S);
  configure(values);
  EXPECT_EQ(shown(C::assigned, UserInterfaceStyle::light), S);
  EXPECT_EQ(shown(C::actionButtonGreen, UserInterfaceStyle::dark), S);
}

TEST_F(ThemeColorTest, PaletteShadesAreTheirRawValues) {
  // The first 70 enumerators are palette shades, and each resolves to its own raw value in any
  // style. Some raw values mix case, such as "#F2fBEA", so the expected text is upper-cased to
  // match hexString.
  for (std::size_t i = 0; i < 70; ++i) {
    const auto shade = static_cast<C>(i);
    auto expected = std::string(Styles::rawValue(shade));
    // Casting to unsigned char before std::toupper keeps negative char values out of its domain.
    for (auto& ch : expected) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(shown(shade, UserInterfaceStyle::dark), expected);
  }
  EXPECT_EQ(shown(C::peridot_05, UserInterfaceStyle::light), "#F2FBEA");
  EXPECT_EQ(shown(C::saphire_90, UserInterfaceStyle::light), "#101010");
}

TEST_F(ThemeColorTest, StaticRolesKeepTheirValueUntilTheStoreTakesANewConfiguration) {
  const auto config = std::make_shared<HalvoranConfig>();
  // The store keeps a pointer to this shared object, which the test then changes in place.
  fixture.store()->dispatch(App::Action::configUpdated(config));
  runtime->runUntilIdle();
  EXPECT_EQ(shown(C::error, UserInterfaceStyle::light), "#CC1800");

  // The host changes its object in place: dynamic roles see it at once, cached static ones do not.
  config->setErrorColor(hex(E));
  config->setPrimaryColor(hex(P));
  // error is a cached static role and keeps the old value. primary is dynamic and reads the
  // changed object at once.
  EXPECT_EQ(shown(C::error, UserInterfaceStyle::light), "#CC1800");
  EXPECT_EQ(shown(C::primary, UserInterfaceStyle::light), P);

  // Dispatching the same object again is enough for the store to rebuild the static roles from its
  // current values.
  fixture.store()->dispatch(App::Action::configUpdated(config));
  runtime->runUntilIdle();
  EXPECT_EQ(shown(C::error, UserInterfaceStyle::light), E);
}

// primaryDark built while light is current is cached, so the dark lookup returns the light-built
// value. Only after emptyColorCache is it rebuilt from the dark primary "#4D4D4D".
TEST_F(ThemeColorTest, DerivedPrimariesStayWithTheAppearanceTheyWereBuiltIn) {
  configure({});
  const std::string light = shown(C::primaryDark, UserInterfaceStyle::light);
  EXPECT_EQ(light, derived("#1A1A1A", 0.5F));
  EXPECT_EQ(shown(C::primaryDark, UserInterfaceStyle::dark), light);

  Styles::emptyColorCache();  // as the root controller does on a trait change
  EXPECT_EQ(shown(C::primaryDark, UserInterfaceStyle::dark), derived("#4D4D4D", 0.5F));
  EXPECT_EQ(shown(C::primaryLight, UserInterfaceStyle::dark), derived("#4D4D4D", 1.3F));
}

TEST_F(ThemeColorTest, HandsOutTheCachedObjectUntilAReset) {
  // Equality must tell objects apart here. After the reset, a fresh dynamic colour for the same
  // role compares unequal to the first one.
  const ui::Color first = Styles::color(C::primary);
  EXPECT_TRUE(first.isDynamic());
  EXPECT_EQ(Styles::color(C::primary), first);
  Styles::emptyColorCache();
  EXPECT_NE(Styles::color(C::primary), first);
}

// Configuration updates arrive on the store's queue while this thread keeps looking colours up and
// resolving them; the resets posted to the main queue run at the end. Run under ThreadSanitizer
// this shows the cache is guarded.
TEST(ThemeColorConcurrency, ResetsOnTheStoreQueueRaceLookUpsSafely) {
  // Two threads, so store work runs alongside the lookups below.
  const auto runtime = platform::Runtime::makeThreaded(2);
  test_support::ThemeStoreFixture fixture(runtime);
  constexpr int kUpdates = 200;
  std::shared_ptr<const HalvoranConfig> last;
  // 200 updates alternate the error colour between E and S. Index 199 is odd, so the last
  // configuration carries S.
  for (int i = 0; i < kUpdates; ++i) {
    HalvoranConfig::Values values;
    values.errorColor = i % 2 == 0 ? hex(E) : hex(S);
    last = std::make_shared<const HalvoranConfig>(values);
    fixture.store()->dispatch(App::Action::configUpdated(last));
  }
  std::size_t lookUps = 0;
  // Lookups continue until the store's state holds the last configuration, with at most 100,000
  // rounds. The assertion after the loop fails if the limit ran out first.
  for (int round = 0; round < 100'000; ++round) {
    for (const C role : {C::error, C::primary, C::primaryDark, C::greyBorder}) {
      (void)Styles::color(role).resolve(traits(UserInterfaceStyle::dark));
      ++lookUps;
    }
    if (fixture.store()->state()->config.value() == last) break;
  }
  ASSERT_EQ(fixture.store()->state()->config.value(), last);
  EXPECT_GT(lookUps, 0U);
  // A task posted on the state queue runs only after the updates queued before it, so waiting on
  // it means every update has finished.
  std::promise<void> drained;
  fixture.store()->stateQueue()->async([&drained] { drained.set_value(); });
  drained.get_future().wait();
  runtime->pumpMain();  // the resets the store posted to the main queue
  // Once the posted resets have run, error resolves to S from the final configuration.
  EXPECT_EQ(shown(C::error, UserInterfaceStyle::light), S);
}

}  // namespace
}  // namespace halvoran::uikit
