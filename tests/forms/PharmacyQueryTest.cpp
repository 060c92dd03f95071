/*
 * Checks three pure pieces of the pharmacy search with table-driven cases: how
 * PharmacySearchParameters folds a sequence of field reports into the query object, how
 * pharmacyAddressLine joins an address, and what the pharmacy click events contain. Each case
 * lists inputs and the exact expected result, and the loop replays them against fresh objects. A
 * Report is either a named text value or a specialty choice, and the loop routes it to
 * updateParameter or updateSpecialty. RecordingPharmacyAnalytics keeps every event sent, and
 * clickContext builds the signed-in and stream context that the payload reads.
 */
#include <gtest/gtest.h>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticsSender.h"
#include "forms/pharmacy/PharmacyAddressLine.h"
#include "forms/pharmacy/PharmacyAnalytics.h"
#include "forms/pharmacy/PharmacySearchParameters.h"

namespace halvoran::forms {
namespace pharmacy_query_test {

// One report of a field of the search screen.
struct Report {
  // A specialty report has no name and always has a value; a text report may carry std::nullopt to
  // clear its key.
  enum class Kind { text, specialty } kind;
  std::string name;
  std::optional<std::string> value;
};

Report text(std::string name, std::optional<std::string> value) {
  return {Report::Kind::text, std::move(name), std::move(value)};
}
Report specialty(std::string value) {
  // The name stays empty and the value is always set, which the loop relies on when it
  // dereferences the value.
  return {Report::Kind::specialty, "", std::move(value)};
}

TEST(PharmacySearchParametersTest, ReportSequencesLeaveExactlyTheQueryToSend) {
  struct Case {
    const char* what;
    std::vector<Report> reports;
    boost::json::object expected;
  };
  // Specialties replace one another: 24-Hour then Mail Order leaves only mail_order, "all" clears
  // the flag, and an unknown one keeps the previous flag. For text, std::nullopt removes the key,
  // and "" removes a present key but is stored when the key is absent.
  const std::vector<Case> cases = {
      {"nothing entered", {}, {}},
      {"All at first adds nothing", {specialty("all")}, {}},
      {"24-Hour then Mail Order",
       {specialty("open_24hr"), specialty("mail_order")},
       {{"mail_order", true}}},
      {"Mail Order then 24-Hour",
       {specialty("mail_order"), specialty("open_24hr")},
       {{"open_24hr", true}}},
      {"then All", {specialty("open_24hr"), specialty("mail_order"), specialty("all")}, {}},
      {"an unknown specialty changes nothing",
       {specialty("open_24hr"), specialty("drive_thru")},
       {{"open_24hr", true}}},
      {"a city typed then cleared", {text("city", "Boston"), text("city", std::nullopt)}, {}},
      {"an empty value for an absent key", {text("name", "")}, {{"name", ""}}},
      {"an empty value for a present key", {text("name", "Rite"), text("name", "")}, {}},
      {"a state then Select State", {text("state", "NY"), text("state", "")}, {}},
      {"Select State with no state stored", {text("state", "")}, {{"state", ""}}},
      {"texts and a flag together",
       {text("zipcode", "10001"), specialty("open_24hr"), text("name", "Corner Drug"),
        text("zipcode", "10002")},
       {{"zipcode", "10002"}, {"open_24hr", true}, {"name", "Corner Drug"}}},
  };
  for (const auto& c : cases) {
    // Fresh parameters per case, so no key survives from an earlier case.
    PharmacySearchParameters parameters;
    for (const auto& report : c.reports) {
      if (report.kind == Report::Kind::specialty) {
        parameters.updateSpecialty(*report.value);
      } else {
        parameters.updateParameter(report.name, report.value);
      }
    }
    // On failure the serialized query is printed next to the case description.
    EXPECT_EQ(parameters.values(), c.expected)
        << c.what << ": " << boost::json::serialize(parameters.values());
  }
}

TEST(PharmacyAddressLineTest, AddsCityAndStateOnlyWhenBothAreKnown) {
  struct Case {
    std::optional<std::string> line1, city, state;
    std::string expected;
  };
  // City words are capitalised and the state is upper-cased, even for "NEW YORK" or the non-ASCII
  // "são paulo". With either part missing only line1 is kept, and a missing line1 leaves a leading
  // space.
  const std::vector<Case> cases = {
      {"1 Main St", "new york", "ny", "1 Main St New York, NY"},
      {"1 Main St", "NEW YORK", "ny", "1 Main St New York, NY"},
      {"Rua A", "são paulo", "sp", "Rua A São Paulo, SP"},
      {"1 Main St", std::nullopt, "ny", "1 Main St"},
      {"1 Main St", "new york", std::nullopt, "1 Main St"},
      {std::nullopt, "new york", "ny", " New York, NY"},
      {std::nullopt, std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pharmacyAddressLine(c.line1, c.city, c.state), c.expected)
        << c.line1.value_or("-") << " / " << c.city.value_or("-");
  }
}

class RecordingPharmacyAnalytics final : public core::AnalyticsSender {
 public:
  void trackSegmentEvent(const boost::json::object& event) override { events.push_back(event); }
  std::vector<boost::json::object> events;
};

// The stream id is always "stream-9". A stream exists only when streamPatientId is given, and the
// encounter is dropped otherwise.
core::InStreamClickContext clickContext(std::optional<std::int64_t> signedInPatientId,
                                        std::optional<std::int64_t> streamPatientId,
                                        std::optional<std::string> encounter) {
  core::InStreamClickContext context;
  context.signedInPatientId = signedInPatientId;
  if (streamPatientId) {
    context.activeStream = core::InStreamClickContext::ActiveStream{"stream-9", *streamPatientId,
                                                                    std::move(encounter)};
  }
  return context;
}

TEST(PharmacyAnalyticsTest, EachTriggerNamesItsPageButtonAndDetail) {
  struct Case {
    std::string pageName, expectedPage;
    std::string buttonType;
    std::optional<std::string> detail;
  };
  // addPharmacy(n) names subscreen 1 of screen n, search names subscreen 2, cancel names the bare
  // screen, and resultsBack(3) names subscreen 1.
  const std::vector<Case> cases = {
      {PharmacyPageNames::addPharmacy(1), "action_message_screen_1_subscreen_1", "add_pharmacy",
       std::nullopt},
      {PharmacyPageNames::addPharmacy(2), "action_message_screen_2_subscreen_1", "add_pharmacy",
       std::nullopt},
      {PharmacyPageNames::search(2), "action_message_screen_2_subscreen_2", "search", std::nullopt},
      {PharmacyPageNames::cancel(2), "action_message_screen_2", "previous", std::nullopt},
      {PharmacyPageNames::resultsBack(3), "action_message_screen_3_subscreen_1", "previous",
       std::nullopt},
      {PharmacyPageNames::resultChosen(3), "action_message_screen_3", "pharmacy_click",
       "preferred_pharmacy_added"},
  };
  for (const auto& c : cases) {
    RecordingPharmacyAnalytics sender;
    // The same own-stream context is used for every case, so only the page, button and detail
    // vary.
    trackPharmacyClick(c.pageName, c.buttonType, c.detail, clickContext(7, 7, "enc-1"), sender);
    // ASSERT stops the case before front() could be read from an empty list.
    ASSERT_EQ(sender.events.size(), 1U) << c.expectedPage;
    const auto& event = sender.events.front();
    EXPECT_EQ(event.at("event_name").as_string(), "product_patient_instream_click");
    const auto& metadata = event.at("metadata").as_object();
    EXPECT_EQ(metadata.at("page_name").as_string(), c.expectedPage);
    EXPECT_EQ(metadata.at("button_type").as_string(), c.buttonType);
    EXPECT_EQ(metadata.at("click_type").as_string(), "rx");
    if (c.detail) {
      EXPECT_EQ(metadata.at("detail").as_string(), *c.detail);
    } else {
      // Without a detail the key must be absent, not present with an empty value.
      EXPECT_FALSE(metadata.contains("detail")) << c.expectedPage;
    }
  }
}

TEST(PharmacyAnalyticsTest, ReportsStreamPatientTypeAndEncounterOfTheOpenConversation) {
  struct Case {
    const char* what;
    core::InStreamClickContext context;
    std::string streamId, patientType;
    std::optional<std::string> encounter;
  };
  // The type is "dependent" when the stream's patient differs from the signed-in one, or when a
  // signed-in patient has no stream. It is "patient" when they match or when nobody is signed in.
  // With no stream the id is an empty string.
  const std::vector<Case> cases = {
      {"own stream with encounter", clickContext(7, 7, "enc-1"), "stream-9", "patient", "enc-1"},
      {"dependent's stream", clickContext(7, 8, std::nullopt), "stream-9", "dependent",
       std::nullopt},
      {"patient without a stream", clickContext(7, std::nullopt, std::nullopt), "", "dependent",
       std::nullopt},
      {"not a patient", clickContext(std::nullopt, 8, std::nullopt), "stream-9", "patient",
       std::nullopt},
  };
  for (const auto& c : cases) {
    const auto payload = pharmacyClickPayload("page", "search", std::nullopt, c.context);
    const auto& metadata = *payload.metadata;
    EXPECT_EQ(metadata.streamId, c.streamId) << c.what;
    EXPECT_EQ(metadata.patientType, c.patientType) << c.what;
    EXPECT_EQ(metadata.encounterId, c.encounter) << c.what;
    // None of these optional metadata fields is filled for a pharmacy click.
    EXPECT_FALSE(metadata.planId || metadata.customerId || metadata.activityType ||
                 metadata.activationType)
        << c.what;
  }
}

}  // namespace pharmacy_query_test
}  // namespace halvoran::forms
