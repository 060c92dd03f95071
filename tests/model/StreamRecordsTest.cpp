/*
 * Checks how the stream, encounter, queue and state-list records decode from JSON: which keys are
 * required, which values fall back to defaults when they are bad or missing, and how equality and
 * hashing treat the records. Most cases start from a shared fixture and change single keys through
 * decodeOk's edit list, so each assertion isolates one field's rule. expectRequired takes dotted
 * key paths into nested objects that the decoder must insist on. One test compares the built-in
 * state table with the system's ISO 3166-2 file, so that file must be installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"
#include "model/json/Decode.h"
#include "model/json/JsonDocument.h"
#include "support/Layers.h"
#include "support/model/Fixtures.h"
#include "support/model/JsonEdit.h"
#include "support/model/TestDates.h"

namespace halvoran {
namespace {

using namespace testing_support;
using fixtures::kEncounter;
using fixtures::kStream;

// The fixture has no active encounter, so that pointer stays null; each later decode changes one
// key and checks only the field it feeds.
TEST(MembershipStream, DecodesAndFallsBack) {
  const MembershipStream s = decodeOk<MembershipStream>(kStream);
  EXPECT_EQ(s.id, "stream-1");
  EXPECT_TRUE(s.imageUploadsEnabled);
  EXPECT_EQ(s.queueLength, 3);
  EXPECT_EQ(s.patient->name, "Ada Lovelace");
  EXPECT_EQ(s.plan.config.serviceHours, "9-5");
  EXPECT_EQ(s.providerGroup->type, UserType::providerGroup);
  EXPECT_EQ(s.providerGroup->initials, "");
  EXPECT_EQ(s.activeEncounter, nullptr);

  // Edit values are raw JSON text, so string values carry their own quotes, as in "\"inactive\"".
  EXPECT_FALSE(decodeOk<MembershipStream>(kStream, {{"is_message_images_enabled", "false"}})
                   .imageUploadsEnabled);
  EXPECT_EQ(decodeOk<MembershipStream>(kStream, {{"state", "\"inactive\""}}).state,
            MembershipStream::State::inactive);
  // A state the decoder does not recognise, such as paused, decodes as active rather than failing.
  EXPECT_EQ(decodeOk<MembershipStream>(kStream, {{"state", "\"paused\""}}).state,
            MembershipStream::State::active);
  const auto withQueue = decodeOk<MembershipStream>(
      kStream, {{"patient_queue_status",
                 R"({"body": "<b>You</b> are next", "headline": "Queue", "position": 1,
                     "status": "off-hours"})"}});
  // Markup in the queue body is stripped on decode, so <b>You</b> are next becomes You are next,
  // and the hyphenated off-hours maps to offHours.
  EXPECT_EQ(withQueue.queueStatus->body, "You are next");
  EXPECT_EQ(withQueue.queueStatus->status, QueueStatus::Status::offHours);
  const auto withAlert = decodeOk<MembershipStream>(
      kStream, {{"pre_encounter_alert", R"({"header":"h","body":"b","logo_image_url":"l"})"},
                {"active_encounter", std::string(kEncounter)}});
  EXPECT_EQ(withAlert.preEncounterAlert->header, "h");
  EXPECT_EQ(withAlert.activeEncounter->uuid, "enc-1");
}

TEST(MembershipStream, RequiredKeysPropagate) {
  // Dotted paths reach into nested objects; a missing key such as patient.gender or
  // provider_group.name fails the whole stream decode, not just the nested record.
  expectRequired<MembershipStream>(
      kStream, {"id", "state", "queue_length", "patient", "plan", "provider_group", "plan.id",
                "plan.name", "plan.patient_location_selection_enabled", "plan.config",
                "plan.config.stream_welcome_message", "plan.config.service_hours_display",
                "patient.gender", "provider_group.name"});
}

TEST(MembershipStream, SatisfactionSurvey) {
  const std::string survey = R"({"footer": "f", "post_survey_thank_you": "t",
      "post_survey_text": "x", "post_survey_url": "u", "post_survey_url_text": "ut",
      "fields": [{"label": "Rate", "name": "r", "type": "star", "required": true, "value": 5},
                 {"label": "Why", "name": "w", "type": "essay", "required": false,
                  "value": "because", "options": ["a"]},
                 {"label": "Ok", "name": "o", "type": "binary", "required": false,
                  "value": true}]})";
  const auto s = decodeOk<MembershipStream>(kStream, {{"patient_sat_survey", survey}});
  const auto& q = s.patientSatSurvey->questions;
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].type, MembershipStream::PatientSatSurveyQuestionType::star);
  // A star question's integer value fills intValue while the string slot stays empty.
  EXPECT_EQ(q[0].value->intValue, 5);
  EXPECT_EQ(q[0].value->stringValue, std::nullopt);
  EXPECT_EQ(q[1].type, MembershipStream::PatientSatSurveyQuestionType::binary);
  // A string value lands in stringValue, leaving intValue empty.
  EXPECT_EQ(q[1].value->stringValue, "because");
  EXPECT_EQ(q[1].value->intValue, std::nullopt);
  EXPECT_EQ(q[2].value->boolValue, true);
  // post_survey_url is required once a survey is present: removing it fails the decode, and the
  // error path names the dotted key.
  EXPECT_EQ(
      decodeError<MembershipStream>(kStream, {{"patient_sat_survey", survey},
                                              {"patient_sat_survey.post_survey_url", std::nullopt}})
          .path,
      "patient_sat_survey.post_survey_url");
}

TEST(MembershipStream, EmptyValueEqualityAndStates) {
  // An empty body decodes to a default stream instead of an error, with uploads enabled and the
  // stock welcome message.
  const auto empty = json::decodeBody<MembershipStream>("");
  EXPECT_TRUE(empty->imageUploadsEnabled);
  EXPECT_EQ(empty->plan.config.welcomeMessage,
            "Welcome. This is the very beginning of your medical encounter history.");
  EXPECT_EQ(empty->patient->registrationAge, 0);
  // empty builds the same default record but with the given id and state.
  EXPECT_EQ(MembershipStream::empty("s", MembershipStream::State::inactive).state,
            MembershipStream::State::inactive);

  MembershipStream a = decodeOk<MembershipStream>(kStream);
  MembershipStream b = a;
  b.queueLength = 99;
  // Equality ignores queueLength, and the set keeps one element, so the hash must agree with that
  // equality.
  EXPECT_EQ(a, b);
  std::unordered_set<MembershipStream> set{a, b};
  EXPECT_EQ(set.size(), 1u);

  const auto& states = SupportedStates::states();
  // 52 entries: the empty placeholder, then the 50 states and DC.
  ASSERT_EQ(states.size(), 52u);
  EXPECT_EQ(states[0].code, "");
  EXPECT_EQ(states[0].displayName, "Select State");
  // Sorting by display name puts DC, shown as Washington D.C., between WA (Washington, index 47)
  // and WV (West Virginia, index 49).
  EXPECT_EQ(states[48].code, "DC");
  EXPECT_EQ(states[47].code, "WA");
  EXPECT_EQ(states[49].code, "WV");
  // A single State decodes from its displayName and code keys.
  EXPECT_EQ(decodeOk<SupportedStates::State>(R"({"displayName":"Ohio","code":"OH"})"),
            (SupportedStates::State{"Ohio", "OH"}));
}

// The table after the placeholder is exactly the US "State" and "District" subdivisions of the
// system's ISO 3166-2 list, the district under its usual name, sorted by the name shown.
TEST(SupportedStates, MatchesTheUsStatesAndDistrictOfTheIsoList) {
  // The test reads the system's iso-codes file at a fixed path and fails, rather than skips, when
  // it is absent.
  std::ifstream file("/usr/share/iso-codes/json/iso_3166-2.json", std::ios::binary);
  ASSERT_TRUE(file) << "the iso-codes package is missing (scripts/setup-deps installs it)";
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  auto document = json::JsonDocument::parse(text);
  ASSERT_TRUE(document.ok());
  const auto entries = document->root().member("3166-2");
  const auto list = entries ? entries->array() : std::nullopt;
  ASSERT_TRUE(list);

  std::vector<SupportedStates::State> expected;
  for (const json::JsonValue entry : *list) {
    // value_or substitutes an empty value for a missing member, so the entry is skipped by the
    // null checks below instead of stopping the loop.
    const auto code = entry.member("code").value_or(json::JsonValue{{}}).string();
    const auto type = entry.member("type").value_or(json::JsonValue{{}}).string();
    const auto name = entry.member("name").value_or(json::JsonValue{{}}).string();
    if (!code || !type || !name || !code->starts_with("US-")) continue;
    if (*type != "State" && *type != "District") continue;
    // Codes have the form US-OH; dropping the three-character prefix leaves the postal code.
    const std::string postal(code->substr(3));
    expected.push_back({postal == "DC" ? "Washington D.C." : std::string(*name), postal});
  }
  // Only the entries after the placeholder are sorted, matching the table, whose placeholder stays
  // first.
  std::ranges::sort(expected, {}, &SupportedStates::State::displayName);

  const auto& states = SupportedStates::states();
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.front().code, "");
  EXPECT_EQ(std::vector(states.begin() + 1, states.end()), expected);
}

TEST(SupportedStates, DecodingReadsNothingAndAlwaysSucceeds) {
  // Bodies of every JSON kind, including null, arrays and a states member of the wrong type,
  // decode successfully, since the list is built in rather than read.
  for (const char* body : {"{}", R"({"states": 7})", "[1, 2]", "null", "\"x\""}) {
    SCOPED_TRACE(body);
    EXPECT_TRUE(json::decode<SupportedStates>(body).ok());
  }
  // An empty body succeeds as well.
  EXPECT_TRUE(json::decodeBody<SupportedStates>("").ok());
}

TEST(Encounter, DecodesDatesStatesAndPeople) {
  const Encounter e = decodeOk<Encounter>(kEncounter);
  EXPECT_EQ(e.uuid, "enc-1");
  EXPECT_EQ(e.state, Encounter::State::assigned);
  // created_at is read as UTC; utc(2024, 3, 5, 14, 7) is the fixture's moment.
  EXPECT_EQ(e.createdAt, utc(2024, 3, 5, 14, 7));
  EXPECT_EQ(e.provider->name, "Dr Who");
  EXPECT_EQ(e.patient->id, 101);
  EXPECT_EQ(e.completedAt, std::nullopt);

  // Unparseable dates do not fail the decode: a required date falls back to the default Date, and
  // an optional one to nullopt.
  const auto odd =
      decodeOk<Encounter>(kEncounter, {{"created_at", "\"yesterday\""},
                                       {"completed_at", "\"soon\""},
                                       {"patient_waiting_since", "\"2024-03-05T14:00:00Z\""},
                                       {"state", "\"Assigned\""},
                                       {"doctor", std::nullopt}});
  EXPECT_EQ(odd.createdAt, platform::Date{});
  EXPECT_EQ(odd.completedAt, std::nullopt);
  EXPECT_EQ(odd.patientWaitingSince, utc(2024, 3, 5, 14));
  // State matching is case-sensitive, so Assigned decodes as unknown, not assigned.
  EXPECT_EQ(odd.state, Encounter::State::unknown);
  EXPECT_EQ(odd.provider, nullptr);
  // doctor may be absent, but once it is present its initials are required.
  expectRequired<Encounter>(kEncounter, {"id", "stream_id", "created_at", "last_updated_at",
                                         "patient", "state", "doctor.initials"});
}

TEST(Encounter, EmptyValueAndIdentity) {
  const auto empty = json::decodeBody<Encounter>("");
  // The empty encounter still carries a patient object rather than null.
  ASSERT_NE(empty->patient, nullptr);
  EXPECT_EQ(empty->patient, empty->patient);
  EXPECT_EQ(empty->lastUpdatedAt, platform::Date{});
  Encounter a = decodeOk<Encounter>(kEncounter);
  Encounter b = a;
  b.state = Encounter::State::completed;
  // Equality and the hash both ignore state, so changing it keeps the two equal and gives the same
  // hash.
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<Encounter>()(a), std::hash<Encounter>()(b));
}

TEST(QueueStatus, DefaultsAndHtml) {
  // An empty object decodes with status unassigned and an empty body.
  const auto q = decodeOk<QueueStatus>("{}");
  EXPECT_EQ(q.status, QueueStatus::Status::unassigned);
  EXPECT_EQ(q.body, "");
  // An unknown status string falls back to unassigned.
  EXPECT_EQ(decodeOk<QueueStatus>(R"({"status":"nope"})").status, QueueStatus::Status::unassigned);
  // Headline markup is stripped and entities are decoded, so &amp; becomes &.
  EXPECT_EQ(decodeOk<QueueStatus>(R"({"headline":"<p>A &amp; B</p>"})").headline, "A & B");
  // A position given as a string is a type error rather than a fallback, and the error names
  // position.
  EXPECT_EQ(decodeError<QueueStatus>(R"({"position":"1"})", {}).path, "position");
  expectRequired<ResolutionTag>(R"({"name":"n","value":"v","category":"c"})",
                                {"name", "value", "category"});
  expectRequired<DismissEncounterReason>(R"({"id":1,"name":"n"})", {"id", "name"});
}

}  // namespace
}  // namespace halvoran
