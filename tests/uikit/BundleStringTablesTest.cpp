/*
 * Checks localized lookups against a bundle on disk. SetUp writes English and Spanish
 * Localizable.json files into a temporary folder and makes it the resource bundle, and TearDown
 * restores the saved system facts and unsets the path. prefer sets the preferred languages and
 * clears the cached tables, since the language is chosen when a table is first read. The tests
 * cover language matching, caching until the path is set again, whole refusal of malformed tables
 * with one log line, lookups with no bundle, and yes/no titles kept after the first read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/LocalizedText.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/foundation/SystemFacts.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/SharedTexts.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/core/TemporaryDirectory.h"

namespace halvoran::platform {
namespace {

using texts::localized;
using texts::SharedStrings;

// A two-language bundle in a fresh folder, made the library's bundle for the test, with the
// user's preferred languages set; everything is put back afterwards.
class BundleStringTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    write("en",
          R"({"SharedStrings_okButtonTitle": "Okay", "SharedStrings_doneButtonTitle": "Done!"})");
    write("es", R"({"SharedStrings_okButtonTitle": "Aceptar",
                    "SharedStrings_somethingWentWrontTitle": "Algo salió mal"})");
    ResourceBundle::setPath(bundle.path());
  }
  void TearDown() override {
    setSystemFacts(savedFacts);
    ResourceBundle::setPath(std::nullopt);
  }

  // Each language gets its own .lproj folder holding one Localizable.json, overwritten when
  // written again.
  void write(std::string_view language, std::string_view json) const {
    const auto folder = bundle.path() / (std::string(language) + ".lproj");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Localizable.json") << json;
  }
  void prefer(std::vector<std::string> languages) const {
    SystemFacts facts = savedFacts;
    facts.preferredLanguages = std::move(languages);
    setSystemFacts(facts);
    StringTables::clear();  // the language is taken when a table is first read
  }

  test_support::TemporaryDirectory bundle;
  // Captured when the fixture is built, before any prefer, so TearDown puts back the facts the
  // process started with.
  const SystemFacts savedFacts = systemFacts();
};

TEST_F(BundleStringTablesTest, TheTableOfTheBestLanguageWinsOverTheDefault) {
  struct Case {
    std::vector<std::string> preferred;
    std::string ok;
  };
  // Matching ignores the region, accepts the underscore spelling and letter case, and takes the
  // first listed language the bundle has. With no match it falls back to the English table.
  const std::vector<Case> cases = {
      {{"es-MX"}, "Aceptar"},        // by its language part
      {{"es_ES", "en"}, "Aceptar"},  // locale spelling
      {{"fr", "es"}, "Aceptar"},     // the first the bundle has
      {{"fr"}, "Okay"},              // none: the development language
      {{"EN-us"}, "Okay"},
  };
  for (const auto& c : cases) {
    prefer(c.preferred);
    EXPECT_EQ(localized(SharedStrings::okButtonTitle, "OK"), c.ok) << c.preferred.front();
  }
  prefer({"es"});
  EXPECT_EQ(localized(SharedStrings::somethingWentWrontTitle, "Something went wrong"),
            "Algo salió mal");
  // A key missing from the chosen table gives the default passed in, not the English text.
  EXPECT_EQ(localized(SharedStrings::doneButtonTitle, "DONE"), "DONE");  // not in the es table
  prefer({"en"});
  EXPECT_EQ(localized(SharedStrings::doneButtonTitle, "DONE"), "Done!");  // whatever was passed
  // With a key in the table, the default passed in does not matter.
  EXPECT_EQ(localized(SharedStrings::doneButtonTitle, "Done"), "Done!");
}

TEST_F(BundleStringTablesTest, EachTableIsReadOnce) {
  prefer({"es"});
  EXPECT_EQ(localized(SharedStrings::okButtonTitle, "OK"), "Aceptar");
  write("es", R"({"SharedStrings_okButtonTitle": "Vale"})");
  // The overwritten file is not read again; the cached table still answers.
  EXPECT_EQ(localized(SharedStrings::okButtonTitle, "OK"), "Aceptar");
  // Setting the path again drops the cached tables, so the next lookup reads the new file.
  ResourceBundle::setPath(bundle.path());
  EXPECT_EQ(localized(SharedStrings::okButtonTitle, "OK"), "Vale");
}

TEST_F(BundleStringTablesTest, ABrokenTableIsRefusedWholeWithOneLineNamingIt) {
  // A non-string value, a nested object, an array, an unterminated object and invalid bytes each
  // make the table be refused whole.
  const std::vector<std::string> broken = {
      R"({"SharedStrings_okButtonTitle": "Aceptar", "SharedStrings_doneButtonTitle": 3})",
      R"({"SharedStrings_okButtonTitle": "Aceptar", "nested": {"a": "b"}})",
      R"(["SharedStrings_okButtonTitle", "Aceptar"])",
      R"({"SharedStrings_okButtonTitle": "Aceptar")",
      "{\"SharedStrings_okButtonTitle\": \"Acep\xFFtar\"}",  // not UTF-8
  };
  for (const auto& json : broken) {
    write("es", json);
    prefer({"es"});
    const test_support::CapturedLog log(HalvoranLogLevel::none);
    // Asked twice, yet only one line is logged, so a refusal is remembered and not retried on each
    // lookup.
    EXPECT_EQ(localized(SharedStrings::okButtonTitle, "OK"), "OK") << json;
    EXPECT_EQ(localized(SharedStrings::okButtonTitle, "OK"), "OK") << json;
    const auto lines = log.messages();
    ASSERT_EQ(lines.size(), 1U) << json;
    // The single line names the table's full file path.
    EXPECT_NE(lines[0].find((bundle.path() / "es.lproj" / "Localizable.json").string()),
              std::string::npos);
  }
}

TEST_F(BundleStringTablesTest, WithoutABundleEveryTextIsItsDefaultExactly) {
  const test_support::CapturedLog log(HalvoranLogLevel::none);
  ResourceBundle::setPath(bundle.path() / "missing");
  // A folder that does not exist gives no bundle, and asking twice still logs only once.
  EXPECT_EQ(ResourceBundle::sdk(), nullptr);
  EXPECT_EQ(ResourceBundle::sdk(), nullptr);
  // One line for the search, naming where it looked; the host's folder is the only place then.
  const auto lines = log.messages();
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_NE(lines[0].find((bundle.path() / "missing").string()), std::string::npos);
  // The one line names the searched path and not the other location the find looks for.
  EXPECT_EQ(lines[0].find("share/halvoran"), std::string::npos);
  EXPECT_EQ(localized(SharedStrings::oopsSomethingWentWrongTitle, "Oops, something went wrong"),
            "Oops, something went wrong");
  EXPECT_EQ(localized(SharedStrings::okButtonTitle, "OK"), "OK");
  const std::string notice =
      "\xE2\x80\x9DWe\xE2\x80\x99ve detected Spanish is your preferred language. Real-time "
      "translations will be enabled for your chat messages and progress notes. Due to 3rd party "
      "technology limitations, translation errors may occur.\xE2\x80\x9C";
  // The default comes back unchanged; the byte count below confirms it is neither trimmed nor
  // re-encoded.
  const auto shown =
      localized(texts::SessionViewControllerStrings::languageChangeAlertMessage, notice);
  EXPECT_EQ(shown, notice);
  EXPECT_EQ(shown.size(), 211U);
}

TEST_F(BundleStringTablesTest, YesAndNoAreTakenOnceAndKept) {
  write("es", R"({"BoolStrings_yesTitle": "Sí", "BoolStrings_noTitle": "No"})");
  prefer({"es"});
  EXPECT_EQ(texts::yesTitle(), "Sí");
  EXPECT_EQ(texts::noTitle(), "No");
  prefer({"en"});
  // The yes title keeps the Spanish text even after the language changes, because it was taken
  // once.
  EXPECT_EQ(texts::yesTitle(), "Sí");
  // A fresh lookup gives the default, because the English table has no yes entry.
  EXPECT_EQ(localized(texts::BoolStrings::yesTitle, "Yes"), "Yes");
}

}  // namespace
}  // namespace halvoran::platform
