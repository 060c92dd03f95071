/*
 * Checks how patient, dependent, customer and payor-plan records decode from JSON. It covers which
 * keys must be present, which bad values fall back to defaults instead of failing, and which error
 * kind and path a failure inside a nested record reports. Most cases start from the shared patient
 * fixture and edit a few keys before decoding, so each case differs from the fixture only in the
 * keys it names. One test builds deeply nested patients by hand and decodes them on a small stack
 * to exercise the depth limit. The rest cover default-constructed values, equality rules and the
 * family rows built from a patient or a dependent.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/Customer.h"
#include "model/Patient.h"
#include "model/json/Decode.h"
#include "model/json/ObjectReader.h"
#include "platform/foundation/LocalizedText.h"
#include "support/Layers.h"
#include "support/core/SmallStack.h"
#include "support/model/Fixtures.h"
#include "support/model/JsonEdit.h"
#include "support/model/TestDates.h"

namespace halvoran {
namespace {

using namespace testing_support;
using fixtures::kPatient;

// Names a whole calendar day in UTC, the form that decoded birth dates are compared against.
platform::Date utcDay(int y, unsigned m, unsigned d) {
  return utc(y, m, d);
}

// Decoding the unedited fixture leaves every key the fixture lacks at its default: empty lists,
// null pointers, an unset marketing flag and no HIE consent. The display first name keeps its
// surrounding spaces.
TEST(Patient, DecodesFieldsAndDefaults) {
  const Patient p = decodeOk<Patient>(kPatient);
  EXPECT_EQ(p.id, 101);
  EXPECT_EQ(p.credentialId, 9001);
  EXPECT_EQ(p.analyticsTrackerId, "trk-1");
  EXPECT_EQ(p.sex, "female");
  EXPECT_EQ(p.dob, utcDay(1990, 12, 10));
  EXPECT_EQ(p.displayFirstName, " Addy ");
  EXPECT_EQ(p.registrationAge, 21);
  EXPECT_EQ(p.genderIdentity, std::vector<std::string>{"woman"});
  EXPECT_EQ(p.type, UserType::patient);
  EXPECT_EQ(p.role, ProviderRole::none);
  EXPECT_TRUE(p.dependents.empty());
  EXPECT_TRUE(p.streams.empty());
  EXPECT_EQ(p.preferences, nullptr);
  EXPECT_EQ(p.costAndQuality, nullptr);
  EXPECT_EQ(p.agreeToMarketingPush, std::nullopt);
  EXPECT_FALSE(p.needsHIEConsent);
}

// Every edit here must still decode. A std::nullopt value and the JSON literal null both leave the
// registration age at 18, while a default-constructed Patient has 0. An unknown type becomes
// patient, and a date not in ISO form gives no dob. A first name of only whitespace gives no
// display name. The language "fr" maps to english, but the literal "unknown" stays unknown.
TEST(Patient, FallbacksNeverFail) {
  struct Case {
    std::vector<JsonChange> changes;
    std::function<void(const Patient&)> check;
  };
  const Case cases[] = {
      {{{"registration_age", std::nullopt}},
       [](const Patient& p) { EXPECT_EQ(p.registrationAge, 18); }},
      {{{"registration_age", "null"}}, [](const Patient& p) { EXPECT_EQ(p.registrationAge, 18); }},
      {{{"type", "\"Doctor\""}}, [](const Patient& p) { EXPECT_EQ(p.type, UserType::provider); }},
      {{{"type", "\"Robot\""}}, [](const Patient& p) { EXPECT_EQ(p.type, UserType::patient); }},
      {{{"dob", "\"1990-12-10\""}},
       [](const Patient& p) { EXPECT_EQ(p.dob, utcDay(1990, 12, 10)); }},
      {{{"dob", "\"12/10/1990\""}}, [](const Patient& p) { EXPECT_EQ(p.dob, std::nullopt); }},
      {{{"display_first_name", "\" \\t \""}},
       [](const Patient& p) { EXPECT_EQ(p.displayFirstName, std::nullopt); }},
      {{{"tracker_id", "null"}, {"initials", std::nullopt}},
       [](const Patient& p) { EXPECT_EQ(p.analyticsTrackerId + p.initials, ""); }},
      {{{"dependents", "null"}, {"streams", "[]"}},
       [](const Patient& p) { EXPECT_TRUE(p.dependents.empty() && p.streams.empty()); }},
      {{{"preferences", R"({"preferred_language":"es"})"}},
       [](const Patient& p) {
         EXPECT_EQ(p.preferences->preferredLanguageType, LanguageType::spanish);
       }},
      {{{"preferences", R"({"preferred_language":"fr"})"}},
       [](const Patient& p) {
         EXPECT_EQ(p.preferences->preferredLanguageType, LanguageType::english);
       }},
      {{{"preferences", R"({"preferred_language":"unknown"})"}},
       [](const Patient& p) {
         EXPECT_EQ(p.preferences->preferredLanguageType, LanguageType::unknown);
       }},
  };
  for (const auto& c : cases) {
    // Tags any failure with the first edited key, so the case that failed can be identified.
    SCOPED_TRACE(c.changes.front().path);
    c.check(decodeOk<Patient>(kPatient, c.changes));
  }
}

// A string id is a type mismatch rather than a fallback. Failures inside nested records report the
// full path with array indices. For example, a dependent holding only an id fails at
// dependents[0].dob.
TEST(Patient, RequiredKeysAndNestedFailures) {
  expectRequired<Patient>(kPatient, {"id", "credential_id", "first_name", "last_name", "name",
                                     "type", "profile_image_url", "dob", "gender"});
  EXPECT_EQ(decodeError<Patient>(kPatient, {{"id", "\"101\""}}).kind,
            json::JsonError::Kind::typeMismatch);
  EXPECT_EQ(decodeError<Patient>(kPatient, {{"dependents", R"([{"id":1}])"}}).path,
            "dependents[0].dob");
  EXPECT_EQ(
      decodeError<Patient>(kPatient, {{"cost_and_quality", R"({"title":"t","body":"b"})"}}).path,
      "cost_and_quality.sso_url");
  EXPECT_EQ(
      decodeError<Patient>(kPatient, {{"payor_plans", R"([{"name":"p","copay_message":"c"}])"}})
          .path,
      "payor_plans[0].payor");
}

// Fills every optional part of the profile at once. A payor without a subscriber label decodes it
// as an empty string.
TEST(Patient, ProfileWithDependentsStreamsPlansPreferencesAndCostAndQuality) {
  const std::string profile =
      edited(kPatient,
             {{"dependents", R"([{"id": 2, "dob": "2015-01-02", "first_name": "Kid", "gender": "m",
                          "last_name": "L", "name": "Kid L", "streams": []}])"},
              {"streams", std::string(fixtures::kStream)},
              {"payor_plans", R"([{"name": "PPO", "subscriber_id": "S1", "copay_message": "$10",
                           "payor": {"name": "Insurer", "card_image_url": "card"}}])"},
              {"preferences", R"({"preferred_language": "es"})"},
              {"cost_and_quality", R"({"title": "T", "body": "B", "sso_url": "https://sso"})"}});
  // The stream fixture is an object; profiles carry a list.
  const Patient p =
      decodeOk<Patient>(edited(profile, {{"streams", "[" + std::string(fixtures::kStream) + "]"}}));
  ASSERT_EQ(p.dependents.size(), 1u);
  EXPECT_EQ(p.dependents[0]->name, "Kid L");
  EXPECT_EQ(p.dependents[0]->dob, utcDay(2015, 1, 2));
  ASSERT_EQ(p.streams.size(), 1u);
  EXPECT_EQ(p.streams[0].plan.name, "Gold");
  ASSERT_EQ(p.payorPlans.size(), 1u);
  EXPECT_EQ(p.payorPlans[0]->payor->name, "Insurer");
  EXPECT_EQ(p.payorPlans[0]->payor->subscriberIdDisplayLabel, "");
  EXPECT_EQ(p.preferences->preferredLanguageType, LanguageType::spanish);
  EXPECT_EQ(p.costAndQuality->ssoURL, "https://sso");
}

// A patient whose stream holds a patient whose stream holds a patient … `levels` patients deep.
std::string nestedPatients(int levels) {
  // Left without its closing brace, so that a streams key can follow.
  static constexpr std::string_view kPerson =
      R"({"id": 1, "credential_id": 2, "first_name": "A", "last_name": "B", "name": "A B",
          "type": "Patient", "profile_image_url": "", "dob": "1990-12-10", "gender": "female")";
  // Ends at "patient": so that the next person nests inside this stream.
  static constexpr std::string_view kStreamHead =
      R"({"id": "s", "state": "active", "queue_length": 0, "provider_group": {"id": 5, "name": "C"},
          "plan": {"id": 7, "external_id": "e", "name": "P", "logo_image_url": "",
                   "patient_location_selection_enabled": false,
                   "config": {"stream_welcome_message": "", "inactive_stream_message": "",
                              "service_hours_display": ""}},
          "patient": )";
  std::string text;
  // Every level but the innermost opens a person, its streams list and one stream.
  for (int i = 1; i < levels; ++i)
    text.append(kPerson).append(R"(, "streams": [)").append(kStreamHead);
  text.append(kPerson).append("}");
  // Each outer level is closed by three characters: the stream object, the list and the person.
  // With levels = 2 the text is person, streams list, stream, inner person, then "}]}".
  for (int i = 1; i < levels; ++i) text.append("}]}");
  return text;
}

// Records nest only a few levels in any real answer; a broken or hostile one nested hundreds of
// levels deep fails with a decoding error instead of exhausting the thread's stack.
TEST(Patient, NestingPastTheBoundFailsWithoutExhaustingTheStack) {
  // kMaxDepth / 2 patients is the deepest that decodes on the normal stack. One more level must
  // fail.
  EXPECT_TRUE(json::decode<Patient>(nestedPatients(json::ObjectReader::kMaxDepth / 2)).ok());
  struct Outcome {
    int levels;
    std::optional<json::JsonError> error;
  };
  for (const int levels : {json::ObjectReader::kMaxDepth / 2 + 1, 300}) {
    SCOPED_TRACE(levels);
    Outcome outcome{levels, std::nullopt};
    // Decoding runs on a 512 KiB stack, so recursion that ignored the limit would exhaust it
    // instead of returning an error. The result leaves the lambda through the captured outcome.
    test_support::onSmallStack(512 * 1024, [&outcome] {
      const auto decoded = json::decode<Patient>(nestedPatients(outcome.levels));
      if (!decoded.ok()) outcome.error = decoded.error();
    });
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->kind, json::JsonError::Kind::nestedTooDeep);
    // The rfind(..., 0) == 0 check means the error path begins inside the nesting.
    EXPECT_EQ(outcome.error->path.rfind("streams[0].patient.streams[0]", 0), 0U);
  }
}

// Equality ignores the name: a copy differing only in name compares equal. The default-constructed
// value differs from the decoded fixture.
TEST(Patient, EmptyValueAndEquality) {
  const Patient empty;
  EXPECT_EQ(empty.registrationAge, 0);
  EXPECT_EQ(empty.type, UserType::patient);
  Patient other = decodeOk<Patient>(kPatient);
  Patient same = other;
  same.name = "changed";
  EXPECT_EQ(other, same);
  EXPECT_FALSE(other == empty);
}

// A patient row joins the display first name and the last name with a space, without trimming. A
// blank display name falls back to the first name, giving "Ada Lovelace".
TEST(FamilyPatient, RowsFromPatientAndDependent) {
  auto patient = std::make_shared<const Patient>(decodeOk<Patient>(kPatient));
  const FamilyPatient row = FamilyPatient::from(patient, true);
  EXPECT_EQ(row.name, " Addy  Lovelace");  // display name kept untrimmed
  EXPECT_EQ(row.patient, patient);
  EXPECT_EQ(row.dependent, nullptr);
  EXPECT_TRUE(row.showRedDot);
  auto plain = std::make_shared<const Patient>(
      decodeOk<Patient>(kPatient, {{"display_first_name", "\"  \""}}));
  EXPECT_EQ(FamilyPatient::from(plain, false).name, "Ada Lovelace");

  auto dependent = std::make_shared<Dependent>();
  dependent->id = 101;
  dependent->name = "Kid";
  const FamilyPatient child =
      FamilyPatient::from(std::shared_ptr<const Dependent>(dependent), false);
  EXPECT_EQ(child.name, "Kid");
  EXPECT_EQ(child.patient, nullptr);
  // The dependent row matches even though its name, patient pointer and red-dot flag all differ
  // from the patient row.
  EXPECT_EQ(child, row);  // same number: same row identity
}

// A dependent's dob also accepts a full timestamp, and a missing profile image URL decodes as
// empty. An empty body yields a value with id 0 and no dob rather than an error.
TEST(Dependent, RequiredKeysAndEmptyBody) {
  const std::string_view dep = R"({"id": 2, "dob": "2015-01-02T00:00:00Z", "first_name": "K",
      "gender": "m", "last_name": "L", "name": "K L"})";
  const Dependent d = decodeOk<Dependent>(dep);
  EXPECT_EQ(d.dob, utcDay(2015, 1, 2));
  EXPECT_EQ(d.profileImageUrl, "");
  expectRequired<Dependent>(dep, {"id", "dob", "first_name", "gender", "last_name", "name"});
  const auto empty = json::decodeBody<Dependent>("");
  EXPECT_EQ(empty->id, 0);
  EXPECT_EQ(empty->dob, std::nullopt);
}

// The dependent-linking flag is deliberately a string, so the wrong-type fallback can be checked.
constexpr std::string_view kCustomer = R"({"id": 3, "name": "", "support_email": "",
  "patient_concern_hotline": "555", "is_patient_settings_visible": true,
  "is_settings_editable": false, "delete_account_legal_text": "legal",
  "is_dependent_linking_enabled": "yes", "patient_goals_enabled": true})";

// An empty name stays empty, but an empty support email becomes unset. Absent URLs take the class
// defaults. A wrong type on patient_goals_enabled fails at that key, unlike the linking flag.
TEST(Customer, DecodesWithDefaultsAndExceptions) {
  const Customer c = decodeOk<Customer>(kCustomer);
  EXPECT_EQ(c.name, "");
  EXPECT_EQ(c.supportEmail, std::nullopt);
  EXPECT_EQ(c.patientConcernHotline, "555");
  EXPECT_FALSE(c.isDependentLinkingEnabled);  // wrong type: off, not a failure
  EXPECT_TRUE(c.patientGoalsEnabled);
  EXPECT_EQ(c.termsOfServiceUrl, Customer::kDefaultTermsOfServiceUrl);
  EXPECT_EQ(c.privacyPolicyUrl, Customer::kDefaultPrivacyPolicyUrl);
  EXPECT_EQ(c.noStreamsAccessMessage,
            "You do not have access to any chat streams. Please contact your plan's "
            "administrator.");
  EXPECT_EQ(decodeError<Customer>(kCustomer, {{"patient_goals_enabled", "\"yes\""}}).path,
            "patient_goals_enabled");
  expectRequired<Customer>(kCustomer, {"id", "is_patient_settings_visible", "is_settings_editable",
                                       "delete_account_legal_text"});
}

// An empty body leaves the URLs empty, so the default URLs come only from decoding JSON. A
// Localizable table entry replaces the built-in no-streams message. Clearing the tables afterwards
// keeps other tests on the built-in text.
TEST(Customer, EmptyBodyAndLocalisedDefaults) {
  const auto empty = json::decodeBody<Customer>("");
  EXPECT_EQ(empty->termsOfServiceUrl, "");
  EXPECT_EQ(empty->privacyPolicyUrl, "");
  EXPECT_NE(empty->emptyStatePatientGoalsText, "");
  platform::StringTables::add("Localizable",
                              {{"MembershipStreamStrings_noStreamsAccessMessageTitle", "Kein"}});
  EXPECT_EQ(decodeOk<Customer>(kCustomer).noStreamsAccessMessage, "Kein");
  platform::StringTables::clear();
}

// Plans compare by subscriber id alone: two unset ids match, and a differing name does not matter.
TEST(PayorPlan, EqualityBySubscriberId) {
  PayorPlan a, b;
  EXPECT_EQ(a, b);
  a.subscriberId = "S1";
  EXPECT_FALSE(a == b);
  b.subscriberId = "S1";
  b.name = "other";
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace halvoran
