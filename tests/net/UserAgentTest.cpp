/*
 * Tests the User-Agent builder, the staging-host check and the Linux system-fact parsers.
 * `phone()` supplies one complete set of facts; each case passes an optional prefix, an optional
 * SDK id and those facts (or a copy with one field reset) to `userAgentString` and compares the
 * whole string. Two tests change process-wide state, the running-test-suite flag and the installed
 * system facts, and each restores it before returning so that later tests see the defaults.
 */
#include <gtest/gtest.h>

#include "halvoran_build/BuildVersion.h"
#include "net/UserAgent.h"
#include "platform/foundation/SystemFacts.h"
#include "platform/foundation/TestSuite.h"
#include "support/Layers.h"

namespace halvoran {
namespace {

// Every field is filled, so a case that resets one field shows exactly the empty label that field
// leaves behind.
platform::SystemFacts phone() {
  platform::SystemFacts f;
  f.systemVersion = "17.2";
  f.model = "iPhone";
  f.machine = "iPhone15,2";
  f.hostIdentifier = "com.example.health";
  f.sdkVersion = "3.4.5";
  f.sdkBuild = "678";
  return f;
}

TEST(UserAgent, PiecesInOrderWithEmptyLabelsForMissingInputs) {
  const std::string full =
      "HalvoranSDK SdkID/sdk-1 Host/com.example.health V/3.4.5 B/678 iOS/17.2 Device/iPhone "
      "iPhone15,2";
  auto noHost = phone();
  noHost.hostIdentifier.reset();
  auto noBuild = phone();
  noBuild.sdkBuild.reset();
  struct Case {
    const char* name;
    std::optional<std::string> prefix;
    std::optional<std::string> sdkID;
    platform::SystemFacts facts;
    std::string expected;
  };
  // An absent prefix adds nothing, an empty one still adds its separating space, and a prefix with
  // CR/LF or a tab is dropped whole, giving the same string as no prefix. With nothing known,
  // every label stays and the space before the machine survives, so the text ends in "Device/ ".
  const Case cases[] = {
      {"no prefix", std::nullopt, "sdk-1", phone(), full},
      {"prefix", "HostApp/2.0", "sdk-1", phone(), "HostApp/2.0 " + full},
      {"empty prefix", "", "sdk-1", phone(), " " + full},
      {"no sdk id (web view)", std::nullopt, std::nullopt, phone(),
       "HalvoranSDK SdkID/ Host/com.example.health V/3.4.5 B/678 iOS/17.2 Device/iPhone "
       "iPhone15,2"},
      {"no host", std::nullopt, "sdk-1", noHost,
       "HalvoranSDK SdkID/sdk-1 Host/ V/3.4.5 B/678 iOS/17.2 Device/iPhone iPhone15,2"},
      {"no build", std::nullopt, "sdk-1", noBuild,
       "HalvoranSDK SdkID/sdk-1 Host/com.example.health V/3.4.5 B/ iOS/17.2 Device/iPhone "
       "iPhone15,2"},
      {"nothing at all", std::nullopt, std::nullopt, platform::SystemFacts{},
       "HalvoranSDK SdkID/ Host/ V/ B/ iOS/ Device/ "},
      {"prefix with a line break is refused", "X\r\nEvil: 1", "sdk-1", phone(), full},
      {"prefix with a tab is refused", "X\tY", "sdk-1", phone(), full},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(userAgentString(c.prefix, c.sdkID, c.facts), c.expected) << c.name;
  }
}

// A control character empties that piece instead of being stripped: "x86_64\r" leaves nothing
// after "Device/iPhone ", and "s\n" leaves SdkID empty.
TEST(UserAgent, HostFactsWithControlCharactersCountAsMissing) {
  auto facts = phone();
  facts.hostIdentifier = "com.example\nX-Injected: 1";
  facts.machine = "x86_64\r";
  EXPECT_EQ(userAgentString(std::nullopt, "s\n", facts),
            "HalvoranSDK SdkID/ Host/ V/3.4.5 B/678 iOS/17.2 Device/iPhone ");
}

TEST(UserAgent, StagingHostCheck) {
  struct Case {
    std::optional<std::string> host;
    bool testSuite;
    bool staging;
  };
  // By these cases the match is case-sensitive ("Staging" fails), it accepts "staging" in the
  // middle of the identifier, and a test-suite run turns it off even for a staging identifier.
  const Case cases[] = {
      {"com.example.staging", false, true}, {"com.example.staging.app", false, true},
      {"com.example.staging", true, false}, {"com.example.Staging", false, false},
      {"com.example.prod", false, false},   {std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    platform::SystemFacts facts;
    facts.hostIdentifier = c.host;
    platform::setRunningTestSuite(c.testSuite);
    EXPECT_EQ(isStagingHostApp(facts), c.staging) << c.host.value_or("<none>");
  }
  // The flag is process-wide; leaving it set would make later staging checks in this binary answer
  // false.
  platform::setRunningTestSuite(false);
}

TEST(SystemFacts, LinuxSourcesAreRead) {
  // VERSION_ID or VERSION is taken with its double or single quotes removed; a text with neither
  // gives no version.
  EXPECT_EQ(platform::osReleaseVersion("NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"), "12");
  EXPECT_EQ(platform::osReleaseVersion("VERSION='22.04 LTS'\n"), "22.04 LTS");
  EXPECT_EQ(platform::osReleaseVersion("ID=arch\n"), std::nullopt);
  // The expected "x86_64" shows that an interior NUL in the fixed field is skipped rather than
  // ending the text.
  const char field[8] = {'x', '8', 0, '6', '_', '6', '4', 0};
  EXPECT_EQ(platform::machineFromField({field, sizeof field}), "x86_64");
  // Colon lists are split, "C" locales dropped, encodings cut off, "_" turned into "-", and the
  // repeated de_CH kept only once, in first-seen order.
  EXPECT_EQ(platform::languagesFromLocaleValues({"de_CH:fr_CH", "C.UTF-8", "en_US.UTF-8", "de_CH"}),
            (std::vector<std::string>{"de-CH", "fr-CH", "en-US"}));
  EXPECT_EQ(deviceModelIdentifier(), platform::linuxSystemFacts().machine);
  EXPECT_FALSE(deviceModelIdentifier().empty());
}

TEST(SystemFacts, HostOverridesReplaceTheDefaults) {
  const auto defaults = platform::systemFacts();
  // The version and build come from the build's generated header.
  EXPECT_EQ(defaults.sdkVersion, build::kVersion);
  EXPECT_EQ(defaults.sdkBuild, build::kBuildNumber);
  const auto agent = userAgentString(std::nullopt, "sdk", defaults);
  EXPECT_NE(agent.find(std::string(" V/") + build::kVersion + " B/" + build::kBuildNumber + " "),
            std::string::npos)
      << agent;
  auto mine = phone();
  const auto previous = platform::setSystemFacts(mine);
  EXPECT_EQ(previous, defaults);
  EXPECT_EQ(platform::systemFacts(), mine);
  platform::setSystemFacts(defaults);
}

}  // namespace
}  // namespace halvoran
