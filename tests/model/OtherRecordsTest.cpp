/*
 * Decodes sample server answers into the app's records and checks how each record handles missing,
 * null, mistyped and unrecognised members. Each test starts from a base text and uses the
 * testing_support helpers decodeOk, decodeError and expectRequired. Their edits name members by
 * dotted paths with list indexes as plain numbers, while error paths come back with indexes in
 * brackets. Dates are checked as the short-day or full local text that records derive from
 * timestamps, and DeviceZone pins the device zone for the tests whose output depends on it.
 */
#include <gtest/gtest.h>

#include "model/ActionMessages.h"
#include "model/HIEConsentPatient.h"
#include "model/InAppNotifications.h"
#include "model/PatientGoals.h"
#include "model/PatientLabs.h"
#include "model/Provider.h"
#include "model/VideoSession.h"
#include "model/helpers/DateHelper.h"
#include "model/json/Decode.h"
#include "support/Layers.h"
#include "support/model/JsonEdit.h"
#include "support/model/TestDates.h"

namespace halvoran {
namespace {
namespace other_records_test {

using namespace testing_support;

// The base provider text carries every member that expectRequired is given below.
constexpr std::string_view kProvider = R"({"id": 7, "name": "Dr Who", "first_name": "Dr",
  "last_name": "Who", "initials": "DW", "type": "Doctor", "profile_image_url": "p"})";

TEST(Provider, RolesTypesAndIdentity) {
  // Role text is matched exactly. Only lowercase health_coach and none change the role, while an
  // unrecognised value, null or the std::nullopt entry all end at provider.
  const std::pair<std::optional<std::string>, ProviderRole> roles[] = {
      {std::nullopt, ProviderRole::provider},
      {"\"provider\"", ProviderRole::provider},
      {"\"Health_Coach\"", ProviderRole::provider},
      {"\"health_coach\"", ProviderRole::healthCoach},
      {"\"none\"", ProviderRole::none},
      {"null", ProviderRole::provider}};
  for (const auto& [raw, role] : roles) {
    EXPECT_EQ(decodeOk<Provider>(kProvider, {{"role", raw}}).role, role) << raw.value_or("-");
  }
  const Provider p =
      decodeOk<Provider>(kProvider, {{"type", "\"Nurse\""}, {"credentials_id", "null"}});
  // An unrecognised type such as Nurse reads as UserType::provider, a null credentials_id reads as
  // 0, and a missing provider group still yields a group with id 0.
  EXPECT_EQ(p.type, UserType::provider);
  EXPECT_EQ(p.credentialId, 0);
  EXPECT_EQ(p.pronouns, "");
  EXPECT_EQ(p.phone, "");
  EXPECT_EQ(p.providerGroup->id, 0);
  EXPECT_EQ(p.identityText(), "7:provider");
  Provider coach = p;
  coach.role = ProviderRole::healthCoach;
  EXPECT_EQ(coach.debugDescription(), "Dr Who, id: 7, role: health_coach");
  Provider other = p;
  other.name = "x";
  // Equality ignores the name but not the type: a changed name still compares equal, while a
  // changed type does not.
  EXPECT_EQ(p, other);
  other.type = UserType::patient;
  EXPECT_FALSE(p == other);
  expectRequired<Provider>(kProvider, {"id", "name", "first_name", "last_name", "initials", "type",
                                       "profile_image_url"});
}

TEST(Provider, AuthorsGroupsAndShifts) {
  constexpr std::string_view author = R"({"id": 1, "name": "N", "type": "Doctor",
      "profile_image_url": "", "initials": "N"})";
  // Authors default to role none. Their type text Doctor reads as provider, and Bot reads as
  // providerGroup.
  EXPECT_EQ(decodeOk<StreamEventAuthor>(author).role, ProviderRole::none);
  EXPECT_EQ(decodeOk<StreamEventAuthor>(author).type, UserType::provider);
  EXPECT_EQ(decodeOk<StreamEventAuthor>(author, {{"type", "\"Bot\""}}).type,
            UserType::providerGroup);
  expectRequired<StreamEventAuthor>(author,
                                    {"id", "name", "type", "profile_image_url", "initials"});
  const auto group = decodeOk<ProviderGroup>(R"({"id": 3, "name": "Team", "initials": "T"})");
  // The initials sent for a group are not kept, and the group's role is none.
  EXPECT_EQ(group.initials, "");
  EXPECT_EQ(group.role, ProviderRole::none);

  const std::string shift = R"({"id": 1, "state": "on_call", "start_time": "bad",
      "end_time": "2024-03-05T14:07:00Z", "provider": )" +
                            std::string(kProvider) + "}";
  // start_time cannot be parsed, so startTime must fall at or after this moment, which is taken
  // just before decoding.
  const auto before = std::chrono::system_clock::now();
  const auto s = decodeOk<ProviderShift>(shift);
  EXPECT_EQ(s.state, ProviderShift::State::onCall);
  EXPECT_GE(s.startTime, before);
  EXPECT_EQ(s.endTime, utc(2024, 3, 5, 14, 7));
  // An unrecognised state falls back to offDuty.
  EXPECT_EQ(decodeOk<ProviderShift>(shift, {{"state", "\"busy\""}}).state,
            ProviderShift::State::offDuty);
}

TEST(VideoSession, LenientTypeAndAttendees) {
  constexpr std::string_view session = R"({"id": 9, "type": "chime", "stream_id": "s",
      "token": "t", "attendees": [{"id": 1, "type": "doctor"}, {"id": 2, "role": "health_coach",
      "type": "Doctor"}]})";
  // Attendee type text is case-sensitive: doctor reads as system and Doctor as provider, and the
  // role defaults to none.
  const auto v = decodeOk<VideoSession>(session);
  EXPECT_EQ(v.type, VideoType::chime);
  EXPECT_EQ(v.joinToken, "t");
  EXPECT_EQ(v.attendees[0].type, UserType::system);
  EXPECT_EQ(v.attendees[0].role, ProviderRole::none);
  EXPECT_EQ(v.attendees[1].role, ProviderRole::healthCoach);
  EXPECT_EQ(v.attendees[1].type, UserType::provider);
  // The session type falls back to none for a number or a differently cased name rather than
  // failing, whereas a numeric token fails at its path.
  EXPECT_EQ(decodeOk<VideoSession>(session, {{"type", "2"}}).type, VideoType::none);
  EXPECT_EQ(decodeOk<VideoSession>(session, {{"type", "\"Chime\""}}).type, VideoType::none);
  EXPECT_TRUE(decodeOk<VideoSession>(session, {{"attendees", std::nullopt}}).attendees.empty());
  // An empty urls object still yields videoURLs, with empty signaling.
  EXPECT_EQ(decodeOk<VideoSession>(session, {{"urls", "{}"}}).videoURLs->signaling, "");
  EXPECT_EQ(decodeError<VideoSession>(session, {{"token", "1"}}).path, "token");
  EXPECT_EQ(decodeError<VideoSession>(session, {{"attendees", R"([{"name":"x"}])"}}).path,
            "attendees[0].id");
  expectRequired<VideoSession>(session, {"id", "stream_id"});
  EXPECT_EQ(json::decodeBody<VideoSession>("")->type, VideoType::none);
}

TEST(ActionMessages, FormsFieldsPrefillAndButtons) {
  constexpr std::string_view form = R"({"name": "intake", "form": {"screens": [{
      "header": "H", "fields": [
        {"label": "Phone", "type": "tel", "value": "555"},
        {"type": "code", "value": ["a", "b"]},
        {"type": "TEXT", "value": 5, "options": [{"label": "x", "specialties": null}]},
        {"value": null}],
      "buttons": [{"text": "Next", "action": "next"}, {"skip_validation": false},
                  {"skip_validation": null}]}]}})";
  const auto m = decodeOk<ActionMessages>(form);
  const auto& screen = *m.form->screens.at(0);
  // Each decode gives a screen a fresh 36-character id, so decoding the same text twice yields
  // different ids.
  EXPECT_EQ(screen.screenId.size(), 36u);
  EXPECT_NE(screen.screenId, decodeOk<ActionMessages>(form).form->screens[0]->screenId);
  const auto& f = screen.fields;
  // Field type names are exact: tel and code map to their types, while TEXT and a missing type
  // both map to unknown.
  EXPECT_EQ(f[0].type, ActionMessagesFieldType::telephone);
  // value takes either a string or a list of strings. A number leaves both of them empty, and null
  // leaves value itself absent.
  EXPECT_EQ(f[0].value->stringValue, "555");
  EXPECT_EQ(f[1].type, ActionMessagesFieldType::securityCode);
  EXPECT_EQ(f[1].value->arrayValue, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(f[1].value->stringValue, std::nullopt);
  EXPECT_EQ(f[2].type, ActionMessagesFieldType::unknown);
  EXPECT_FALSE(f[2].value->stringValue || f[2].value->arrayValue);
  EXPECT_TRUE(f[2].options[0].specialties.empty());
  EXPECT_EQ(f[3].type, ActionMessagesFieldType::unknown);
  EXPECT_EQ(f[3].value, std::nullopt);
  EXPECT_EQ(f[3].required, std::nullopt);
  // skip_validation is true when it is missing or null, and false only when it is sent as false.
  EXPECT_TRUE(screen.buttons[0].skipValidation);
  EXPECT_FALSE(screen.buttons[1].skipValidation);
  EXPECT_TRUE(screen.buttons[2].skipValidation);
  // The edit path writes list items as .0., while the error path reports them as [0].
  EXPECT_EQ(decodeError<ActionMessages>(form, {{"form.screens.0.fields.0.type", "3"}}).path,
            "form.screens[0].fields[0].type");
  EXPECT_EQ(
      decodeError<ActionMessages>(form, {{"form.screens.0.fields.0.required", "\"yes\""}}).kind,
      json::JsonError::Kind::typeMismatch);
  EXPECT_EQ(decodeError<ActionMessages>(form, {{"form.screens", "{}"}}).path, "form.screens");
  // An empty object decodes with every optional part absent, and an empty body leaves form absent
  // as well.
  const auto empty = decodeOk<ActionMessages>("{}");
  EXPECT_FALSE(empty.name || empty.header || empty.body || empty.form);
  EXPECT_FALSE(json::decodeBody<ActionMessages>("")->form);
  EXPECT_TRUE(
      decodeOk<ActionMessages>(R"({"form": {"screens": [{}]}})").form->screens[0]->fields.empty());
}

TEST(PatientLabs, ShortDaysInUtcAndPaging) {
  constexpr std::string_view labs = R"({"lab_orders": {"data": [{"id": "L1",
      "lab_organization": "Lab", "lab_types": ["CBC"], "ordered_at": "2024-03-07T23:30:00-05:00",
      "ordered_by": "Dr"}], "links": {"next": 2}}})";
  const auto l = decodeOk<PatientLabs>(labs);
  const auto& entry = l.labOrders->data.at(0);
  // An ordered_at of 23:30 at -05:00 is 04:30 UTC on March 8, so the short day is taken in UTC,
  // not at the sent offset.
  EXPECT_EQ(entry.orderedAt, "3/8/2024");
  EXPECT_EQ(entry.resultsIssuedAt, std::nullopt);
  EXPECT_EQ(l.labOrders->links->next, 2);
  EXPECT_FALSE(l.labResults);
  // A date with no time, or a timestamp with fractional seconds, yields empty text rather than an
  // error.
  const std::pair<const char*, const char*> days[] = {{"\"2024-03-07T14:30:00Z\"", "3/7/2024"},
                                                      {"\"2024-03-07\"", ""},
                                                      {"\"2024-03-07T14:30:00.123Z\"", ""}};
  for (const auto& [sent, shown] : days) {
    EXPECT_EQ(decodeOk<PatientLabs>(labs, {{"lab_orders.data.0.ordered_at", sent}})
                  .labOrders->data[0]
                  .orderedAt,
              shown)
        << sent;
  }
  EXPECT_EQ(decodeOk<PatientLabs>(
                labs, {{"lab_orders.data.0.results_issued_at", "\"2024-03-09T01:00:00Z\""}})
                .labOrders->data[0]
                .resultsIssuedAt,
            "3/9/2024");
  EXPECT_EQ(decodeError<PatientLabs>(labs, {{"lab_orders.data.0.id", "1"}}).path,
            "lab_orders.data[0].id");
  // links.next must be a number, so a numeric string fails at its full path.
  EXPECT_EQ(decodeError<PatientLabs>(labs, {{"lab_orders.links.next", "\"2\""}}).path,
            "lab_orders.links.next");
  expectRequired<PatientLab>(R"({"data": []})", {"data"});
  EXPECT_FALSE(json::decodeBody<PatientLabs>("")->labOrders);
}

// Sets the device zone for one test and restores the system's afterwards.
struct DeviceZone {
  explicit DeviceZone(const char* id) { DateHelper::setDeviceTimeZone(id); }
  // Runs on scope exit, so the zone is restored even when an assertion ends the test early.
  ~DeviceZone() { DateHelper::setDeviceTimeZone(""); }
};

TEST(PatientGoals, DaysKeepTheSentDayEastAndWestOfUtc) {
  constexpr std::string_view goal = R"({"id": "g", "title": "Walk", "action_buttons": [],
      "abandonment_reason": "", "provider_name": "Dr", "status": "abandoned",
      "category_name": "Fitness", "start_date": "2024-03-07", "end_date": "2024-03-09T00:00:00Z",
      "created_at": "2024-03-05T19:07:00Z"})";
  // Zones on both sides of UTC: a date-only start_date and a midnight-UTC end_date must both keep
  // the sent day rather than shifting a day west.
  for (const char* zone : {"Asia/Tokyo", "UTC", "America/Los_Angeles"}) {
    SCOPED_TRACE(zone);
    const DeviceZone device(zone);
    const auto g = decodeOk<IndividualGoal>(goal);
    EXPECT_EQ(g.startDate, "3/7/2024");
    EXPECT_EQ(g.endDate, "3/9/2024");
    // pastDueDate is the local-day parse of the end day, whatever the device zone.
    EXPECT_EQ(g.pastDueDate, DateHelper::parse(DateHelper::Formatter::localDay, "2024-03-09"));
  }
  const DeviceZone device("America/New_York");
  const auto g = decodeOk<IndividualGoal>(goal);
  // abandoned reads as inactive, while an unrecognised status such as archived falls back to
  // active.
  EXPECT_EQ(g.status, PatientGoalStatus::inactive);
  EXPECT_EQ(displayTitle(g.status), "Inactive");
  // A created_at of 19:07 UTC is 14:07 in New York on March 5 at UTC-5, and it is shown with the
  // weekday and a 12-hour time.
  EXPECT_EQ(g.createdAtDate, "Tuesday, 3/5/2024 @ 2:07 PM");
  EXPECT_EQ(g.actionButtonBody, "");
  EXPECT_EQ(decodeOk<IndividualGoal>(goal, {{"status", "\"archived\""}}).status,
            PatientGoalStatus::active);
  const auto odd = decodeOk<IndividualGoal>(
      goal, {{"end_date", "\"03/07/2024\""}, {"created_at", "\"2024-03-05T19:07:00\""}});
  EXPECT_EQ(odd.endDate, "");
  EXPECT_EQ(odd.pastDueDate, std::nullopt);
  EXPECT_EQ(odd.createdAtDate, "");
  expectRequired<IndividualGoal>(
      goal, {"id", "title", "action_buttons", "abandonment_reason", "provider_name", "status",
             "category_name", "start_date", "end_date", "created_at"});
  // in_progress fills active. A bad end_date empties only that text, and groups that are not sent
  // stay absent.
  const auto list = decodeOk<PatientGoals>(
      R"({"in_progress": {"data": [{"id": "1", "title": "t", "start_date": "2024-03-07",
          "end_date": "bad"}]}})");
  EXPECT_EQ(list.active->data[0].startDate, "3/7/2024");
  EXPECT_EQ(list.active->data[0].endDate, "");
  EXPECT_FALSE(list.upcoming || list.completed || list.abandoned);
  EXPECT_FALSE(json::decodeBody<PatientGoals>("")->active);
}

TEST(InAppNotifications, PagesAndCounts) {
  constexpr std::string_view page = R"({"data": [{"id": 1, "message": "m",
      "sent_at": "2024-03-07T23:30:00-05:00", "action_buttons": null}]})";
  const auto n = decodeOk<InAppNotifications>(page);
  // sent_at is shown as its UTC day, as with lab orders, and a null action_buttons gives an empty
  // list.
  EXPECT_EQ(n.data[0].sentAt, "3/8/2024");
  EXPECT_TRUE(n.data[0].actionButtons.empty());
  EXPECT_EQ(
      decodeOk<InAppNotifications>(page, {{"data.0.sent_at", "\"2024-03-07\""}}).data[0].sentAt,
      "");
  expectRequired<InAppNotifications>(page,
                                     {"data", "data.0.id", "data.0.message", "data.0.sent_at"});
  // A button with no button_action fails at the full path through both lists.
  EXPECT_EQ(
      decodeError<InAppNotifications>(page, {{"data.0.action_buttons", R"([{"button_text":"x"}])"}})
          .path,
      "data[0].action_buttons[0].button_action");
  const auto empty = json::decodeBody<InAppNotifications>("");
  EXPECT_TRUE(empty->data.empty());

  const auto counts =
      decodeOk<NotificationCounts>(R"({"owner_type": "Patient", "counts": {"101": 2, "7": 0}})");
  EXPECT_EQ(counts.counts.at("101"), 2);
  EXPECT_EQ(counts.counts.size(), 2u);
  EXPECT_TRUE(decodeOk<NotificationCounts>(R"({"counts": null})").counts.empty());
  EXPECT_EQ(decodeError<NotificationCounts>(R"({"counts": {"1": "2"}})", {}).path, "counts.1");
  EXPECT_EQ(json::decodeBody<NotificationCounts>("")->ownerType, "");
}

TEST(ConsentPharmacyAndPhone, Records) {
  constexpr std::string_view consent = R"({"id": 1, "name": "A", "initials": "A",
      "hie_consent_decision": {"id": "d1", "decision": "opt_in"},
      "dependents": [{"id": 2, "name": "K", "initials": "K", "dependents": [{"bad": true}]}]})";
  const auto c = decodeOk<HIEConsentPatient>(consent);
  // A missing PDF link stays nullopt. The dependent's own dependents list, which holds an object
  // with no id, does not fail the decode.
  EXPECT_EQ(c.hieConsentDecision->pdfUrl, std::nullopt);
  EXPECT_EQ(c.dependents.size(), 1u);
  // The screens read the patient and each dependent alike.
  const auto decided = [](const HIEPatientModel auto& person) {
    return std::pair(person.id, person.hieConsentDecision.has_value());
  };
  EXPECT_EQ(decided(c), std::pair(std::int64_t{1}, true));
  EXPECT_EQ(decided(c.dependents[0]), std::pair(std::int64_t{2}, false));
  expectRequired<HIEConsentPatient>(consent, {"id", "name", "initials", "dependents",
                                              "hie_consent_decision.decision", "dependents.0.id"});

  // Numeric ids become their decimal text, negatives included. A missing id stays nullopt, and
  // missing specialties give an empty list.
  const auto p = decodeOk<Pharmacies>(R"({"data": [{"id": 17}, {"id": -4, "name": "Rx"}, {}]})");
  EXPECT_EQ(p.pharmacies[0].id, "17");
  EXPECT_EQ(p.pharmacies[1].id, "-4");
  EXPECT_EQ(p.pharmacies[2].id, std::nullopt);
  EXPECT_TRUE(p.pharmacies[2].specialties.empty());
  EXPECT_TRUE(decodeOk<Pharmacies>(R"({"data": null})").pharmacies.empty());
  // An id sent as a string is refused, so only numeric ids are read.
  EXPECT_EQ(decodeError<Pharmacies>(R"({"data": [{"id": "17"}]})", {}).path, "data[0].id");

  const auto mfa = decodeOk<MFAPhoneResponse>(R"({"access_token": "secret"})");
  // An answer carrying only access_token leaves mfaToken as nullopt.
  EXPECT_EQ(mfa.mfaToken, std::nullopt);
  expectRequired<MFAPhoneResponse>(R"({"access_token": "x"})", {"access_token"});
  EXPECT_EQ(json::decodeBody<MFAPhoneResponse>("")->accessToken, "");
}

}  // namespace other_records_test
}  // namespace
}  // namespace halvoran
