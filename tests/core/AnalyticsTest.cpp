/*
 * Checks how analytics events become JSON. A SegmentPayload serializes its event name and
 * metadata, and absent metadata fields are left out. Helper functions map click types and screen
 * indices to fixed texts. trackInStreamClick builds the in-stream click event from the open
 * conversation and hands it to an AnalyticsSender. A recording sender captures each sent event as
 * serialized text, so every case can check both the number of sends and the exact JSON.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/analytics/AnalyticsClickType.h"
#include "core/analytics/AnalyticsEvents.h"
#include "core/analytics/AnalyticsSender.h"
#include "core/analytics/SegmentPayload.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"
#include "support/Layers.h"

namespace halvoran {
namespace {

std::string json(const SegmentPayload& payload) {
  const auto object = payload.asDictionary();
  return object ? boost::json::serialize(*object) : "<none>";
}

// Output keys follow a fixed order, not the order of the Metadata fields. In the aggregate,
// activation ("activation") comes before customer id (34), yet the JSON writes customer_id before
// activation_type. An empty Metadata encodes as {}, and a null optional encodes as null.
TEST(SegmentPayload, EncodesKeysInTheServiceOrderLeavingOutAbsentFields) {
  SegmentPayload::Metadata everything{"page",     "click",      "patient", 12,
                                      "activity", "activation", 34,        "s-1",
                                      "e-1",      "button",     "detail"};
  // Only click_type is set here, so the encoded metadata must hold that single key and drop all
  // the others.
  SegmentPayload::Metadata clickOnly;
  clickOnly.clickType = "settings_change_pronouns";
  const struct {
    SegmentPayload payload;
    std::string json;
  } cases[] = {
      {{"exit_action", std::nullopt}, R"({"event_name":"exit_action","metadata":null})"},
      {{"e", SegmentPayload::Metadata{}}, R"({"event_name":"e","metadata":{}})"},
      {{"product_patient_settings_click", clickOnly},
       R"({"event_name":"product_patient_settings_click",)"
       R"("metadata":{"click_type":"settings_change_pronouns"}})"},
      {{"all", everything},
       R"({"event_name":"all","metadata":{"page_name":"page","click_type":"click",)"
       R"("patient_type":"patient","plan_id":12,"activity_type":"activity","customer_id":34,)"
       R"("activation_type":"activation","stream_id":"s-1","encounter_id":"e-1",)"
       R"("button_type":"button","detail":"detail"}})"},
  };
  // Comparing whole strings checks key order and omission together, not only the values.
  for (const auto& c : cases) EXPECT_EQ(json(c.payload), c.json);
}

TEST(AnalyticsClickType, TextsInOrder) {
  const std::vector<std::string_view> expected = {"start",
                                                  "next",
                                                  "previous",
                                                  "search",
                                                  "close",
                                                  "view",
                                                  "revise",
                                                  "no",
                                                  "yes",
                                                  "add_pharmacy",
                                                  "pharmacy_click",
                                                  "goals_card",
                                                  "labs_card",
                                                  "notification_center",
                                                  "view_patient_labs_ordered",
                                                  "view_patient_lab_results",
                                                  "care_guidance",
                                                  "start_chat",
                                                  "care_guidance_card",
                                                  "needs_review",
                                                  "opt_out",
                                                  "next"};
  std::vector<std::string_view> texts;
  // Casting each int from 0 through proceed assumes the enum is dense and that proceed is its last
  // value. The list has 22 texts, so proceed is 21. Its text repeats "next", so two click types
  // share one text.
  for (int i = 0; i <= static_cast<int>(AnalyticsClickType::proceed); ++i) {
    texts.push_back(analyticsClickText(static_cast<AnalyticsClickType>(i)));
  }
  EXPECT_EQ(texts, expected);
}

TEST(AnalyticsEvents, PatientTypeAndPageNames) {
  // The result is "patient" when the two ids match or the first is absent, and "dependent"
  // otherwise, including when only the second is absent.
  EXPECT_EQ(analyticsPatientType(7, 7), "patient");
  EXPECT_EQ(analyticsPatientType(7, 8), "dependent");
  EXPECT_EQ(analyticsPatientType(7, std::nullopt), "dependent");
  EXPECT_EQ(analyticsPatientType(std::nullopt, 8), "patient");
  EXPECT_EQ(formPageName(3), "action_message_screen_3");
  EXPECT_EQ(pharmacySubscreenPageName(3, 2), "action_message_screen_3_subscreen_2");
  // Unlike the form name, the consent name wraps the index in braces, and the test asserts this
  // literally.
  EXPECT_EQ(consentPageName(0), "action_message_screen_{0}");
}

// Stores each tracked event as serialized text, so a test can check that exactly one event was
// sent and compare its full JSON.
class RecordingSender final : public AnalyticsSender {
 public:
  void trackSegmentEvent(const boost::json::object& event) override {
    sent.push_back(boost::json::serialize(event));
  }
  std::vector<std::string> sent;
};

// button_type is "start" in every case. With no active stream, stream_id is the empty string and
// the patient counts as a dependent. encounter_id appears only when the stream has an encounter,
// and click_type only when one is given.
TEST(AnalyticsEvents, InStreamClickDescribesTheOpenConversation) {
  using Stream = InStreamClickContext::ActiveStream;
  const struct {
    std::optional<std::string> clickType;
    InStreamClickContext context;
    std::string metadata;
  } cases[] = {
      {"phq9",
       {7, std::nullopt},
       R"({"click_type":"phq9","patient_type":"dependent","stream_id":"","button_type":"start"})"},
      {"phq9",
       {7, Stream{"s-7", 7, "enc-1"}},
       R"({"click_type":"phq9","patient_type":"patient","stream_id":"s-7",)"
       R"("encounter_id":"enc-1","button_type":"start"})"},
      {std::nullopt,
       {7, Stream{"s-9", 9, std::nullopt}},
       R"({"patient_type":"dependent","stream_id":"s-9","button_type":"start"})"},
      {"gad7",
       {std::nullopt, Stream{"s-9", 9, std::nullopt}},
       R"({"click_type":"gad7","patient_type":"patient","stream_id":"s-9","button_type":"start"})"},
  };
  for (const auto& c : cases) {
    RecordingSender sender;
    trackInStreamClick(c.clickType, c.context, sender);
    // ASSERT stops the case before sent[0] is read when nothing or too much was sent.
    ASSERT_EQ(sender.sent.size(), 1U);
    EXPECT_EQ(sender.sent[0],
              R"({"event_name":"product_patient_instream_click","metadata":)" + c.metadata + "}");
  }
}

// The click reads the open conversation from the application state: the signed-in patient, the
// active stream and that stream's active encounter.
TEST(AnalyticsEvents, InStreamClickContextComesFromTheState) {
  // A fresh state has no user and no stream, so both the encounter and the click context start out
  // empty.
  App::State state(platform::Date{});
  EXPECT_EQ(currentActiveEncounter(state), nullptr);
  EXPECT_EQ(inStreamClickContext(state).signedInPatientId, std::nullopt);
  EXPECT_EQ(inStreamClickContext(state).activeStream.has_value(), false);

  auto patient = std::make_shared<Patient>();
  patient->id = 7;
  auto encounter = std::make_shared<Encounter>();
  encounter->uuid = "enc-1";
  auto stream = std::make_shared<MembershipStream>();
  stream->id = "s-9";
  // The stream shows patient 9 while patient 7 is signed in, which makes the click below report
  // "dependent".
  auto shown = std::make_shared<Patient>();
  shown->id = 9;
  stream->patient = shown;
  stream->activeEncounter = encounter;
  // Each field is replaced with a new Version, not mutated in place, which is how the state's
  // versioned fields take new values.
  state.currentUser = Version<App::State::UserPtr>(patient);
  state.activeStream = EventStream::State(stream);

  ASSERT_NE(currentActiveEncounter(state), nullptr);
  EXPECT_EQ(currentActiveEncounter(state)->uuid, "enc-1");
  RecordingSender sender;
  trackInStreamClick("phq9", inStreamClickContext(state), sender);
  ASSERT_EQ(sender.sent.size(), 1U);
  EXPECT_EQ(sender.sent[0],
            R"({"event_name":"product_patient_instream_click","metadata":{"click_type":"phq9",)"
            R"("patient_type":"dependent","stream_id":"s-9","encounter_id":"enc-1",)"
            R"("button_type":"start"}})");
}

}  // namespace
}  // namespace halvoran
