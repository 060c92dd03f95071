#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/PatientGoals.h"
#include "platform/time/DateProvider.h"
#include "shell/cards/UniversalCardCell.h"
#include "uikit/lists/TableViewPresenter.h"
#include "uikit/theme/Styles.h"

namespace halvoran::records {

// Whether a goal ending on the day of `pastDueDate` (that day's midnight in the device's zone) is
// overdue at `now`: exactly when today, in the device's zone, is a later day. A goal without a
// readable end day never is.
bool isPastDue(const std::optional<platform::Date>& pastDueDate, platform::Date now);

// The time goals are judged at: the clock of the container the UI kit reads, else the system's.
platform::Date goalsNow();

// "Start on <start>", a line break, "Finish by <end>", with " - Past Due" when `pastDue`.
std::string goalDatesText(const std::string& startDate, const std::string& endDate, bool pastDue);

// How a goal card looks under the status segment being viewed ("in_progress", "initiated",
// "completed", "abandoned"): its details text (also its accessibility label), the accent line's
// colour and the resting card colour. Only "in_progress" marks an overdue goal.
struct GoalCardLook {
  std::string details;
  uikit::Styles::Color line = uikit::Styles::Color::goalBoarder;
  uikit::Styles::Color card = uikit::Styles::Color::background;

  friend bool operator==(const GoalCardLook&, const GoalCardLook&) = default;
};
GoalCardLook goalCardLook(const model::PatientGoal::Data& goal, std::string_view status,
                          platform::Date now);

// The base look of a goal card: a theme card with a trailing primary accent line 17 wide, the
// goal's title and a chevron. A dequeued cell of another class gives way to a plain cell.
class GoalsPresenter {
 public:
  using Model = model::PatientGoal::Data;
  static constexpr ui::CGFloat kLineWidth = 17;

  std::shared_ptr<ui::TableViewCell> cell(const Model& goal,
                                          const uikit::TableViewProperties& properties) const;
};

// The goals list's card: the base look, then the details, colours and accessibility label of
// `goalCardLook`.
void configureGoalCard(shell::UniversalCardCell& card, const model::PatientGoal::Data& goal,
                       std::string_view status, platform::Date now);

}  // namespace halvoran::records
