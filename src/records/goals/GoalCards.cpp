/*
 * Works out how a goal's dates and card look and paints a goal card with them. The dates text
 * lists start and end dates and can add a past-due mark. Overdue means the device's calendar day
 * at `now` is later than the end day; comparing whole local days ignores the time of day.
 * goalCardLook starts from a resting look chosen by status segment, fills the details and, for
 * "in_progress" only, turns an overdue card's line to the error colour. configureGoalCard applies
 * that look per row on top of the base cell from GoalsPresenter, and goalsNow supplies the time
 * from the container's clock or the system clock.
 */
#include "records/goals/GoalCards.h"

#include <chrono>

#include "core/di/DI.h"
#include "model/helpers/DateHelper.h"
#include "platform/texts/RecordsTexts.h"
#include "platform/ui/table/TableViewCell.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::records {
namespace goal_cards_detail {

using Color = uikit::Styles::Color;

// "yyyy-MM-dd" in the device's zone: such days compare as texts.
std::string localDay(platform::Date date) {
  return model::DateHelper::format(model::DateHelper::Formatter::localDay, date);
}

// The details start empty and goalCardLook fills them. Any status not matched here, "in_progress"
// included, gets the goal line on the background card.
GoalCardLook restingLook(std::string_view status) {
  if (status == "initiated") return {{}, Color::greyBorder, Color::background};
  if (status == "completed") return {{}, Color::goalBoarder, Color::greyBorder};
  if (status == "abandoned") return {{}, Color::coal_70, Color::greyBorder};
  return {{}, Color::goalBoarder, Color::background};
}

}  // namespace goal_cards_detail

platform::Date goalsNow() {
  // A container with no date provider resolves to a null pointer, so the system clock is used.
  const auto& clock = uikit::ThemeConfiguration::container().resolve(core::DI::Name::dateProvider);
  if (clock) return clock->now();
  // The system time is truncated to the duration of `platform::Date`.
  return std::chrono::time_point_cast<platform::Date::duration>(std::chrono::system_clock::now());
}

bool isPastDue(const std::optional<platform::Date>& pastDueDate, platform::Date now) {
  if (!pastDueDate) return false;
  // Equal days give equal texts, so the end day itself is never past due; only the next local day
  // and later are.
  return goal_cards_detail::localDay(now) > goal_cards_detail::localDay(*pastDueDate);
}

std::string goalDatesText(const std::string& startDate, const std::string& endDate, bool pastDue) {
  // Labels are localized, with the English texts as fallbacks.
  std::string text = texts::localized(texts::PatientGoalsStrings::startOnLabelText, "Start on") +
                     " " + startDate + "\n" +
                     texts::localized(texts::PatientGoalsStrings::finishByLabelText, "Finish by") +
                     " " + endDate;
  if (pastDue)
    text += " - " + texts::localized(texts::PatientGoalsStrings::pastDueLabelText, "Past Due");
  return text;
}

GoalCardLook goalCardLook(const model::PatientGoal::Data& goal, std::string_view status,
                          platform::Date now) {
  auto look = goal_cards_detail::restingLook(status);
  // A goal's empty-state text takes the place of its dates.
  look.details = goal.emptyStateText ? *goal.emptyStateText
                                     : goalDatesText(goal.startDate, goal.endDate, false);
  // An overdue in-progress goal shows its dates with the past-due mark, even when it has
  // empty-state text.
  if (status == "in_progress" && isPastDue(goal.pastDueDate, now)) {
    look.line = uikit::Styles::Color::error;
    look.details = goalDatesText(goal.startDate, goal.endDate, true);
  }
  return look;
}

std::shared_ptr<ui::TableViewCell> GoalsPresenter::cell(
    const Model& goal, const uikit::TableViewProperties& properties) const {
  // Only a dequeued universal card can be configured; anything else gets a fresh plain cell.
  const auto card = std::dynamic_pointer_cast<shell::UniversalCardCell>(properties.dequeuedCell);
  if (!card) return std::make_shared<ui::TableViewCell>();
  card->configure(uikit::Styles::color(uikit::Styles::Color::background),
                  uikit::Styles::color(uikit::Styles::Color::greyBorder), true,
                  uikit::Styles::color(uikit::Styles::Color::primary), kLineWidth, nullptr,
                  goal.title, std::nullopt, std::nullopt, std::nullopt, true);
  return card;
}

void configureGoalCard(shell::UniversalCardCell& card, const model::PatientGoal::Data& goal,
                       std::string_view status, platform::Date now) {
  const auto look = goalCardLook(goal, status, now);
  // The same text is read out by accessibility, so screen readers hear the past-due mark too.
  card.detailsLabel()->setText(look.details);
  card.setAccessibilityLabel(look.details);
  card.trailingLineView()->setBackgroundColor(uikit::Styles::color(look.line));
  card.setCardBackgroundColor(uikit::Styles::color(look.card));
  card.setSelected(card.isSelected(), false);  // paints the resting colour now
}

}  // namespace halvoran::records
