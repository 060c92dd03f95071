/*
 * Decodes patient goals, the goal lists grouped by status and a single goal's detail, and gives
 * each goal status a localised title. Goal start and end days are read through GoalDay::read. It
 * removes midnight UTC suffixes, parses the rest as a local day and writes it back as a local
 * short date. The end day's parsed date is also kept as the past-due date.
 */
#include "model/PatientGoals.h"

#include "model/RecordDecoding.h"
#include "platform/texts/RecordsTexts.h"

namespace halvoran::model {

using namespace records;

std::string displayTitle(PatientGoalStatus status) {
  using texts::localized;
  using texts::PatientGoalsStrings;
  switch (status) {
    case PatientGoalStatus::active:
      return localized(PatientGoalsStrings::activeGoalText, "Active");
    case PatientGoalStatus::upcoming:
      return localized(PatientGoalsStrings::upcomingGoalText, "Upcoming");
    case PatientGoalStatus::completed:
      return localized(PatientGoalsStrings::completedGoalText, "Completed");
    case PatientGoalStatus::inactive:
      return localized(PatientGoalsStrings::inactiveGoalText, "Inactive");
  }
  // Reached only for a value outside the four listed cases, giving an empty title.
  return {};
}

GoalDay GoalDay::read(std::string_view sent) {
  static constexpr std::string_view kMidnight = "T00:00:00Z";
  std::string day(sent);
  // Every occurrence is removed, searching again from the same position because the erase shifts
  // the rest left, e.g. "<day>T00:00:00Z" becomes "<day>"; a time other than midnight stays in the
  // text.
  for (auto at = day.find(kMidnight); at != std::string::npos; at = day.find(kMidnight, at)) {
    day.erase(at, kMidnight.size());
  }
  GoalDay out;
  // When parsing fails, date stays empty and text is never written.
  out.date = DateHelper::parse(DateHelper::Formatter::localDay, day);
  // Written back in the zone it was read in; a UTC writer would show the day before east of UTC.
  if (out.date) out.text = DateHelper::format(DateHelper::Formatter::localShortDate, *out.date);
  return out;
}

namespace {

void goalDay(ObjectReader& in, const json::ObjectKey& key, std::string& text,
             std::optional<Date>* pastDue = nullptr) {
  std::string sent;
  in.required(key, sent);
  const GoalDay day = GoalDay::read(sent);
  text = day.text;
  if (pastDue != nullptr) *pastDue = day.date;
}

}  // namespace

Decoded<PatientGoal::Links> PatientGoal::Links::fromJson(const JsonValue& value) {
  Links l;
  ObjectReader in(value);
  in.optional("next", l.next);
  return in.finish(std::move(l));
}

Decoded<PatientGoal::Data> PatientGoal::Data::fromJson(const JsonValue& value) {
  Data d;
  ObjectReader in(value);
  in.required("id", d.id).required("title", d.title);
  goalDay(in, "start_date", d.startDate);
  // Only the end day sets pastDueDate.
  goalDay(in, "end_date", d.endDate, &d.pastDueDate);
  return in.finish(std::move(d));
}

Decoded<PatientGoal> PatientGoal::fromJson(const JsonValue& value) {
  PatientGoal g;
  ObjectReader in(value);
  in.required("data", g.data).optional("links", g.links);
  return in.finish(std::move(g));
}

Decoded<PatientGoals> PatientGoals::fromJson(const JsonValue& value) {
  PatientGoals g;
  ObjectReader in(value);
  // The service's keys map onto other names: in_progress fills active, initiated fills upcoming,
  // and abandoned fills abandoned; each list may be missing.
  in.optional("in_progress", g.active)
      .optional("initiated", g.upcoming)
      .optional("completed", g.completed)
      .optional("abandoned", g.abandoned);
  return in.finish(std::move(g));
}

Decoded<IndividualGoal::ActionButton> IndividualGoal::ActionButton::fromJson(
    const JsonValue& value) {
  ActionButton b;
  ObjectReader in(value);
  in.required("button_action", b.buttonAction)
      .required("button_text", b.buttonText)
      .optional("action_message_name", b.actionMessageName)
      .optional("resource", b.resource);
  return in.finish(std::move(b));
}

Decoded<IndividualGoal> IndividualGoal::fromJson(const JsonValue& value) {
  IndividualGoal g;
  ObjectReader in(value);
  in.required("id", g.id)
      .required("title", g.title)
      .required("action_buttons", g.actionButtons)
      .optional("action_button_body", g.actionButtonBody)
      .required("abandonment_reason", g.abandonmentReason)
      .required("provider_name", g.providerName);
  requiredCase(in, "status", g.status, PatientGoalStatus::active);
  in.required("category_name", g.categoryName);
  goalDay(in, "start_date", g.startDate);
  goalDay(in, "end_date", g.endDate, &g.pastDueDate);
  std::string created;
  in.required("created_at", created);
  // created_at is parsed and then formatted as a long date and time; when that yields nothing,
  // value_or leaves createdAtDate empty instead of failing the goal.
  g.createdAtDate = DateHelper::longDateTimeString(DateHelper::date(created)).value_or("");
  return in.finish(std::move(g));
}

}  // namespace halvoran::model
