/*
 * Checks how a goal card looks. It covers when a goal's end day makes it past due across time
 * zones, how goalCardLook maps a goal, a status and a moment to a details text, a line colour and
 * a background colour, and how GoalsPresenter and configureGoalCard put that look onto a
 * UniversalCardCell. ZoneTest records the device time zone when it is built and sets it back when
 * it is destroyed. Each test can therefore switch zones freely, and every date it builds is read
 * in whatever zone is current at that moment.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "model/PatientGoals.h"
#include "model/helpers/DateHelper.h"
#include "records/goals/GoalCards.h"
#include "shell/cards/UniversalCardCell.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::records {
namespace goal_cards_test {

using Color = uikit::Styles::Color;
using namespace std::chrono_literals;

// The device's zone for one test, given back after.
class ZoneTest : public ::testing::Test {
 protected:
  // zone_ is captured by its member initializer before any test body runs, so a zone set inside a
  // test never carries over to the next one.
  ~ZoneTest() override { model::DateHelper::setDeviceTimeZone(zone_); }
  // Parses the day in the current device zone, so the same string gives a different instant after
  // each setDeviceTimeZone call.
  static platform::Date localMidnight(const char* day) {
    return *model::DateHelper::parse(model::DateHelper::Formatter::localDay, day);
  }
  // Start is fixed at 2024-03-01 and the end defaults to 2024-06-30. Both date fields take
  // GoalDay's text, and pastDueDate takes its date, which is nullopt for an unreadable end such as
  // "someday".
  static model::PatientGoal::Data goal(const char* end = "2024-06-30") {
    model::PatientGoal::Data g;
    g.id = "g1";
    g.title = "Walk daily";
    const auto start = model::GoalDay::read("2024-03-01");
    const auto finish = model::GoalDay::read(end);
    g.startDate = start.text;
    g.endDate = finish.text;
    g.pastDueDate = finish.date;
    return g;
  }

 private:
  std::string zone_ = model::DateHelper::deviceTimeZone();
};

// The Etc/GMT names use the tz database's inverted sign, so the zones run from UTC-5 to UTC+14.
TEST_F(ZoneTest, AGoalIsPastDueFromMidnightAfterItsEndDayInEveryZone) {
  for (const char* zone : {"GMT", "Etc/GMT-2", "Etc/GMT+5", "Etc/GMT-14"}) {
    SCOPED_TRACE(zone);
    model::DateHelper::setDeviceTimeZone(zone);
    // The goal is rebuilt after each zone change, so its past-due instant is read in that zone.
    const auto ending = goal().pastDueDate;
    ASSERT_TRUE(ending.has_value());
    EXPECT_FALSE(isPastDue(ending, localMidnight("2024-06-30")));
    // The last minute of the end day is still not past due; the first past-due instant is midnight
    // starting the next day.
    EXPECT_FALSE(isPastDue(ending, localMidnight("2024-06-30") + 23h + 59min));
    EXPECT_TRUE(isPastDue(ending, localMidnight("2024-07-01")));
    EXPECT_TRUE(isPastDue(ending, localMidnight("2025-01-01")));
    // Without an end date, no moment counts as past due.
    EXPECT_FALSE(isPastDue(std::nullopt, localMidnight("2025-01-01")));
  }
}

TEST_F(ZoneTest, TheCardFollowsTheStatusBeingViewed) {
  model::DateHelper::setDeviceTimeZone("Etc/GMT+5");
  const auto later = localMidnight("2024-07-02");
  const auto before = localMidnight("2024-06-01");
  // Days are shown as M/D/YYYY, without leading zeros.
  const std::string dates = "Start on 3/1/2024\nFinish by 6/30/2024";
  auto empty = goal();
  empty.emptyStateText = "No active goals";
  struct Case {
    const char* status;
    model::PatientGoal::Data goal;
    platform::Date now;
    GoalCardLook look;
  };
  // Being past due wins over emptyStateText and turns the line to error. The empty text replaces
  // the dates only for an in-progress goal that is not yet due, or for an abandoned goal.
  // Completed and abandoned goals get a greyBorder background, initiated goals get a greyBorder
  // line, and an unknown status looks like an in-progress goal that is not due.
  const std::vector<Case> cases{
      {"in_progress", goal(), before, {dates, Color::goalBoarder, Color::background}},
      {"in_progress", goal(), later, {dates + " - Past Due", Color::error, Color::background}},
      {"in_progress", empty, later, {dates + " - Past Due", Color::error, Color::background}},
      {"in_progress", empty, before, {"No active goals", Color::goalBoarder, Color::background}},
      {"initiated", goal(), later, {dates, Color::greyBorder, Color::background}},
      {"completed", goal(), later, {dates, Color::goalBoarder, Color::greyBorder}},
      {"abandoned", goal(), later, {dates, Color::coal_70, Color::greyBorder}},
      {"abandoned", empty, later, {"No active goals", Color::coal_70, Color::greyBorder}},
      {"other", goal(), later, {dates, Color::goalBoarder, Color::background}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.status) + " " + c.look.details);
    EXPECT_EQ(goalCardLook(c.goal, c.status, c.now), c.look);
  }
}

// An unreadable end leaves nothing after "Finish by ", and the line keeps goalBoarder even decades
// later, because there is no date to pass.
TEST_F(ZoneTest, AGoalWithoutAReadableEndIsNeverPastDue) {
  const auto unreadable = goal("someday");
  EXPECT_EQ(unreadable.pastDueDate, std::nullopt);
  const auto look = goalCardLook(unreadable, "in_progress", localMidnight("2030-01-01"));
  EXPECT_EQ(look.details, "Start on 3/1/2024\nFinish by ");
  EXPECT_EQ(look.line, Color::goalBoarder);
}

TEST_F(ZoneTest, TheCardShowsTheLookAndReadsOutItsDetails) {
  const ui::test_support::UiEnvironment env;
  const auto card = shell::UniversalCardCell::make("UniversalCardCell");
  // A dequeued UniversalCardCell is returned as is, with the goal's title as its name and its
  // trailing line shown.
  const auto cell = GoalsPresenter{}.cell(goal(), {card, {0, 0}, nullptr});
  ASSERT_EQ(cell, card);
  EXPECT_EQ(card->nameLabel()->text(), "Walk daily");
  EXPECT_EQ(card->trailingLineView()->isHidden(), false);
  // The card is given the same look that goalCardLook would give an abandoned goal, and its
  // accessibility label reads out the details text.
  configureGoalCard(*card, goal(), "abandoned", localMidnight("2024-07-02"));
  EXPECT_EQ(card->detailsLabel()->text(), "Start on 3/1/2024\nFinish by 6/30/2024");
  EXPECT_EQ(card->accessibilityLabel(), card->detailsLabel()->text());
  EXPECT_EQ(card->cardBackgroundColor(), uikit::Styles::color(Color::greyBorder));
  EXPECT_EQ(card->trailingLineView()->backgroundColor(), uikit::Styles::color(Color::coal_70));

  const auto plain = std::make_shared<ui::TableViewCell>();
  // A cell of another type is not reused, so the presenter hands back a different cell.
  EXPECT_NE(GoalsPresenter{}.cell(goal(), {plain, {0, 0}, nullptr}), plain);
}

}  // namespace goal_cards_test
}  // namespace halvoran::records
