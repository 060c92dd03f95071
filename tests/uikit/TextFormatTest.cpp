/*
 * Tests for the placeholder formatter and localized lookup. fillPlaceholders puts values into
 * "%@", "%d", "%ld" and positional "%n$@" placeholders. placeholdersOf reports the position and
 * kind of each value a format takes, or nullopt when the format uses a specifier it cannot read.
 * localizedFormat uses a string-table translation only when its placeholders match those of the
 * fallback; otherwise it logs the key and formats the fallback. The translation test clears and
 * refills the shared string tables for every case, and clears them again at the end so later tests
 * see no leftover entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/LocalizedText.h"
#include "platform/texts/AccountTexts.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/TextFormat.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"

namespace halvoran::texts {
namespace {

// The cases show several rules. Inserted values are not scanned again, so the "%@ %n %s %d 100%"
// value stays literal. "%%" gives one "%". A missing value gives empty text. With "%5d" or "%s"
// present, the whole format comes back unchanged even though a value was supplied.
TEST(TextFormat, FillsPlaceholdersWithValuesAsText) {
  struct Case {
    std::string format;
    std::vector<TextValue> values;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"Meet %@", {"Dr. Lee"}, "Meet Dr. Lee"},
      {"Reconnecting in %d seconds.", {5}, "Reconnecting in 5 seconds."},
      {"%ld sec", {42L}, "42 sec"},
      {"%@ wants to start a video call about %@.",
       {"Ann", "Bo"},
       "Ann wants to start a video call about Bo."},
      {"%2$@ quiere hablar de %1$@.", {"Bo", "Ann"}, "Ann quiere hablar de Bo."},
      {"%@ said %@", {"Ann", "%@ %n %s %d 100%"}, "Ann said %@ %n %s %d 100%"},
      {"100%% of %d", {3}, "100% of 3"},
      {"Version %@", {}, "Version "},  // a value that is missing is left out
      {"50% off %", {}, "50% off %"},  // not placeholders: kept as written
      {"%5d and %s", {1}, "%5d and %s"},
  };
  for (const auto& c : cases) EXPECT_EQ(fillPlaceholders(c.format, c.values), c.shown) << c.format;
}

TEST(TextFormat, ReadsWhichValuesATextTakes) {
  using K = Placeholder::Kind;
  EXPECT_EQ(placeholdersOf("%@ and %d"), (std::vector<Placeholder>{{1, K::text}, {2, K::number}}));
  // Positional placeholders are reported in position order, not in order of appearance. So "%2$d y
  // %1$@" takes the same values as "%@ and %d": value 1 as text, value 2 as a number.
  EXPECT_EQ(placeholdersOf("%2$d y %1$@"), placeholdersOf("%@ and %d"));
  // "%%" is an escape, so a format with only escapes gives an empty list, which differs from
  // nullopt.
  EXPECT_EQ(placeholdersOf("no values, 100%%"), std::vector<Placeholder>{});
  // nullopt marks a format that cannot be used: an unsupported specifier or a lone trailing "%".
  EXPECT_EQ(placeholdersOf("%s"), std::nullopt);
  EXPECT_EQ(placeholdersOf("%n"), std::nullopt);
  EXPECT_EQ(placeholdersOf("%"), std::nullopt);
}

TEST(TextFormat, ATranslationThatTakesOtherValuesIsNotUsed) {
  struct Case {
    std::string translation;
    std::string shown;
  };
  // Reordered positions keep a translation usable. Fewer or more placeholders, a number where text
  // was expected, or an unsupported specifier make localizedFormat fall back to the English
  // format.
  const std::vector<Case> cases = {
      {"%2$@ quiere una videollamada sobre %1$@.", "Bo quiere una videollamada sobre Ann."},
      {"%@ quiere una videollamada.",
       "Ann wants to start a video call about Bo. Do you want to join?"},
      {"%@ %@ %@", "Ann wants to start a video call about Bo. Do you want to join?"},
      {"%d quiere %@", "Ann wants to start a video call about Bo. Do you want to join?"},
      {"%@ quiere %s", "Ann wants to start a video call about Bo. Do you want to join?"},
  };
  for (const auto& c : cases) {
    platform::StringTables::clear();
    platform::StringTables::add("Localizable",
                                {{"EncounterStrings_dependentVideoAlertBody", c.translation}});
    // Captures the log during this case so the message count below tells whether a rejected
    // translation was reported.
    const halvoran::test_support::CapturedLog log(HalvoranLogLevel::none);
    EXPECT_EQ(localizedFormat(EncounterStrings::dependentVideoAlertBody,
                              "%@ wants to start a video call about %@. Do you want to join?",
                              {"Ann", "Bo"}),
              c.shown);
    // Only the accepted translation starts with "Bo", because its swapped positions put the second
    // value first. Every fallback result starts with "Ann".
    const bool used = c.shown.starts_with("Bo");
    // A rejected translation produces exactly one log message, and that message must name the
    // string key.
    ASSERT_EQ(log.messages().size(), used ? 0U : 1U) << c.translation;
    if (!used) {
      EXPECT_NE(log.messages()[0].find("EncounterStrings_dependentVideoAlertBody"),
                std::string::npos);
    }
  }
  platform::StringTables::clear();
}

TEST(TextFormat, UnformattedLookupKeepsPlaceholders) {
  platform::StringTables::clear();
  // With empty tables, localized returns the fallback as written, placeholder included; only
  // localizedFormat fills it.
  EXPECT_EQ(localized(SettingsStrings::appVersionTitle, "Version %@"), "Version %@");
  EXPECT_EQ(localizedFormat(SettingsStrings::appVersionTitle, "Version %@", {"2.1"}),
            "Version 2.1");
}

}  // namespace
}  // namespace halvoran::texts
