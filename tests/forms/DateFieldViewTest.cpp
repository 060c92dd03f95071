/*
 * Checks the date field view against a fixed clock and device zone. Prefilled or held day strings
 * show as month/day/year in the device zone. A pick is reported once, through the delegate and
 * under the field name, as a UTC instant, and a pick later than the clock stops at it. Each check
 * builds a ComponentFixture whose clock is the moment of building, sets the device zone, then
 * calls showField, which attaches a fresh RecordingFieldDelegate before the view goes on screen.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ComponentFixture.h"
#include "FieldTestSupport.h"
#include "forms/fields/ActionMessageDateFieldView.h"
#include "support/model/ProcessLocale.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "support/ui/ValueDriver.h"

namespace halvoran::forms {
namespace date_field_view_test {
namespace date_field_test {

using component_fixture::ComponentFixture;
using test_support::makeField;
using test_support::RecordingFieldDelegate;
using test_support::Report;
using Type = model::ActionMessagesFieldType;
using namespace std::chrono;
namespace drive = ui::test_support;

// Early March 2024, before any of these zones changes its clocks.
struct Zone {
  const char* id;
  hours offset;  // from UTC
};
// One zone at UTC, one east and one west, so a local midnight falls on different UTC days:
// midnight on the 6th is 2024-03-06T00:00Z in UTC, 2024-03-05T15:00Z in Tokyo and
// 2024-03-06T08:00Z in Los Angeles.
const Zone kZones[] = {
    {"UTC", hours(0)}, {"Asia/Tokyo", hours(9)}, {"America/Los_Angeles", hours(-8)}};

// A wall-clock time in March 2024 where the device is.
struct Local {
  unsigned day;
  hours hour;
  // Subtracts the zone's fixed offset from the wall-clock time, so Local{3, hours(21)} in Tokyo
  // gives 21:00 minus 9 hours, 2024-03-03T12:00:00Z.
  platform::Date in(const Zone& zone) const {
    return sys_days{2024y / March / day} + hour - zone.offset;
  }
};

struct Shown {
  std::shared_ptr<ActionMessageDateFieldView> view;
  std::shared_ptr<RecordingFieldDelegate> delegate = std::make_shared<RecordingFieldDelegate>();
};

// Attaches the recorder before the fixture shows the view, so any report made from then on lands
// in s.delegate.
Shown showField(const ComponentFixture& fixture, FieldViewBase::Field field) {
  Shown s{ActionMessageDateFieldView::make(std::move(field))};
  s.view->setDateDelegate(s.delegate);
  fixture.show(s.view);
  return s;
}

// "dob" is the name every expected Report in these tests uses; std::nullopt gives a field without
// a name.
FieldViewBase::Field dateField(std::optional<std::string> prefill = std::nullopt,
                               std::optional<std::string> name = "dob") {
  return makeField(Type::date, std::move(name), "Date", std::move(prefill));
}

// built is the fixture's clock and so the picker's maximum; pick is the wall-clock time set on the
// picker, and when it is absent the picker is left alone.
struct DateCase {
  std::string name;
  std::optional<std::string> prefill;
  Local built;
  std::optional<Local> pick;
  std::string shown;
  std::map<std::string, std::string> reported;  // by zone; none: nothing reported
};

// The pick on the 20th lies past the building moment, 21:00 on the 4th, so that moment is reported
// instead: 2024-03-04T12:00:00Z in Tokyo and 2024-03-05T05:00:00Z in Los Angeles.
const std::vector<DateCase> kDateCases = {
    {"APrefillIsShownAsMonthDayYear", "2024-03-05", {8, hours(12)}, {}, "03/05/2024", {}},
    {"APickKeepsLocalMidnightAndIsReportedInUtc",
     "2024-03-05",
     {8, hours(12)},
     Local{6, hours(0)},
     "03/06/2024",
     {{"UTC", "2024-03-06T00:00:00Z"},
      {"Asia/Tokyo", "2024-03-05T15:00:00Z"},
      {"America/Los_Angeles", "2024-03-06T08:00:00Z"}}},
    {"APickKeepsTheTimeOfBuilding",
     {},
     {4, hours(21)},
     Local{3, hours(21)},
     "03/03/2024",
     {{"UTC", "2024-03-03T21:00:00Z"},
      {"Asia/Tokyo", "2024-03-03T12:00:00Z"},
      {"America/Los_Angeles", "2024-03-04T05:00:00Z"}}},
    {"ADateTimePrefillIsNotADay", "2024-03-05T10:00:00Z", {8, hours(12)}, {}, "", {}},
    {"AMonthDayYearPrefillIsNotADay", "03/05/2024", {8, hours(12)}, {}, "", {}},
    {"AnEmptyPrefillShowsNothing", "", {8, hours(12)}, {}, "", {}},
    {"APrefillAfterTheMaximumIsStillShown", "2024-03-05", {4, hours(21)}, {}, "03/05/2024", {}},
    {"APickAfterTheMomentOfBuildingStopsThere",
     "2024-03-02",
     {4, hours(21)},
     Local{20, hours(21)},
     "03/04/2024",
     {{"UTC", "2024-03-04T21:00:00Z"},
      {"Asia/Tokyo", "2024-03-04T12:00:00Z"},
      {"America/Los_Angeles", "2024-03-05T05:00:00Z"}}},
};

TEST(DateField, DaysAreShownInTheDeviceZoneAndPicksReportedInUtc) {
  for (const auto& zone : kZones) {
    for (const auto& c : kDateCases) {
      SCOPED_TRACE(std::string(zone.id) + ": " + c.name);
      ComponentFixture fixture(c.built.in(zone));
      model::DateHelper::setDeviceTimeZone(zone.id);
      auto s = showField(fixture, dateField(c.prefill));
      ASSERT_TRUE(drive::focus(*s.view->dateTextField()));
      // Rows without a pick are only focused and dismissed, which must report nothing.
      if (c.pick) drive::setDate(*s.view->datePicker(), c.pick->in(zone));
      s.view->dismissKeyboard();
      EXPECT_EQ(s.view->dateTextField()->text(), c.shown);
      std::vector<Report> expected;
      if (const auto it = c.reported.find(zone.id); it != c.reported.end()) {
        expected.emplace_back("dob", it->second);
      }
      EXPECT_EQ(s.delegate->reports, expected);
    }
  }
}

// Under a Thai Buddhist-calendar locale and an Arabic one, as under US English, the text stays
// Gregorian. Each locale yields the same Tokyo report for midnight on the 6th.
TEST(DateField, TheDayIsGregorianWhateverTheLanguage) {
  std::vector<std::string> reports;
  for (const char* locale : {"en_US", "th_TH@calendar=buddhist", "ar_EG"}) {
    SCOPED_TRACE(locale);
    const testing_support::ProcessLocale language(locale);
    ComponentFixture fixture(Local{8, hours(12)}.in(kZones[1]));
    model::DateHelper::setDeviceTimeZone(kZones[1].id);
    auto s = showField(fixture, dateField("2024-03-05"));
    EXPECT_EQ(s.view->dateTextField()->text(), "03/05/2024");
    ASSERT_TRUE(drive::setDate(*s.view->datePicker(), Local{6, hours(0)}.in(kZones[1])));
    EXPECT_EQ(s.view->dateTextField()->text(), "03/06/2024");
    ASSERT_EQ(s.delegate->reports.size(), 1U);
    // The size check makes index 0 valid, and reports from dateSelected always hold a value
    // because it receives a plain string.
    reports.push_back(*s.delegate->reports[0].second);
  }
  EXPECT_EQ(reports, std::vector<std::string>(3, "2024-03-05T15:00:00Z"));
}

// Tapping the toolbar's second item after a bare focus ends editing, leaves the text empty and
// reports nothing.
TEST(DateField, DoneWithoutAChangeReportsNothing) {
  ComponentFixture fixture(Local{8, hours(12)}.in(kZones[0]));
  model::DateHelper::setDeviceTimeZone("UTC");
  auto s = showField(fixture, dateField());
  ASSERT_TRUE(drive::focus(*s.view->dateTextField()));
  EXPECT_TRUE(s.view->isActive());
  const auto bar =
      std::dynamic_pointer_cast<ui::Toolbar>(s.view->dateTextField()->inputAccessoryView());
  ASSERT_TRUE(bar);
  ASSERT_TRUE(drive::tap(*bar->items()[1]));
  EXPECT_FALSE(s.view->isActive());
  EXPECT_EQ(s.view->dateTextField()->text(), "");
  EXPECT_TRUE(s.delegate->reports.empty());
}

TEST(DateField, AFieldWithoutNameChangesNothingVisible) {
  ComponentFixture fixture(Local{8, hours(12)}.in(kZones[0]));
  model::DateHelper::setDeviceTimeZone("UTC");
  auto s = showField(fixture, dateField("2024-03-05", std::nullopt));
  ASSERT_TRUE(drive::setDate(*s.view->datePicker(), Local{6, hours(0)}.in(kZones[0])));
  EXPECT_EQ(s.view->dateTextField()->text(), "03/05/2024");
  EXPECT_TRUE(s.delegate->reports.empty());
}

TEST(DateField, IsBuiltAsABorderedBoxThatOpensAnInlineCalendarWhenTapped) {
  const auto now = Local{8, hours(12)}.in(kZones[0]);
  ComponentFixture fixture(now);
  auto field = dateField();
  field.required = true;
  auto s = showField(fixture, field);
  const auto& view = *s.view;
  EXPECT_EQ(view.label()->text(), "Date *");
  const auto& input = *view.dateTextField();
  EXPECT_EQ(input.inputView(), view.datePicker());
  EXPECT_EQ(input.accessibilityLabel(), "Date: ");
  EXPECT_EQ(input.accessibilityHint(), "Double tap to select date");
  const auto& picker = *view.datePicker();
  EXPECT_EQ(picker.datePickerMode(), ui::DatePickerMode::date);
  EXPECT_EQ(picker.preferredDatePickerStyle(), ui::DatePickerStyle::inlineStyle);
  EXPECT_EQ(picker.maximumDate(), now);
  EXPECT_EQ(picker.date(), now);
  const auto& box = *view.dateContainerView();
  EXPECT_EQ(box.layer().borderWidth, 1);
  EXPECT_EQ(box.layer().cornerRadius, 5);
  EXPECT_TRUE(drive::constraintsOf(box, ui::LayoutAttribute::height).empty())
      << "the date box has no minimum heights";
  EXPECT_EQ(view.dateContainerStackView()->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{view.dateTextField(), view.dateImageView()}));
  ASSERT_TRUE(view.dateImageView()->image());
  EXPECT_EQ(view.dateImageView()->image()->name(), "calendarIcon");
  EXPECT_EQ(view.dateImageView()->explicitTintColor(),
            uikit::Styles::color(uikit::Styles::Color::text));
  EXPECT_TRUE(view.gestureRecognizers().empty()) << "no tap to dismiss on the view itself";

  component_fixture::touch(*view.dateImageView());
  EXPECT_TRUE(view.isActive()) << "a tap on the icon opens the calendar";
  s.view->dismissKeyboard();
  EXPECT_FALSE(view.isActive());
}

TEST(DateField, TheFontsFollowTheTextSize) {
  ComponentFixture fixture;
  auto s = showField(fixture, dateField());
  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityLarge);
  // bodySize() is read again after each category change, so the expected size is two points under
  // the body size of whichever category is in force.
  const auto large = component_fixture::bodySize() - 2;
  EXPECT_EQ(s.view->label()->font().pointSize(), large);
  ASSERT_TRUE(s.view->dateTextField()->font());
  EXPECT_EQ(s.view->dateTextField()->font()->pointSize(), large);
  drive::setContentSizeCategory(ui::ContentSizeCategory::large);
  EXPECT_EQ(s.view->dateTextField()->font()->pointSize(), component_fixture::bodySize() - 2);
}

// A field without a label, or of the select type, builds no subviews and ignores showAnswer; one
// fixture hosts both.
TEST(DateField, AFieldWithoutLabelOrOfAnotherTypeStaysEmpty) {
  ComponentFixture fixture;
  for (const auto& field : {makeField(Type::date, "dob", std::nullopt, "2024-03-05"),
                            makeField(Type::select, "dob", "Date", "2024-03-05")}) {
    auto s = showField(fixture, field);
    EXPECT_TRUE(s.view->subviews().empty());
    EXPECT_EQ(s.view->dateTextField()->text(), "");
    s.view->showAnswer(FormAnswer("2024-03-05T10:00:00Z"));
    EXPECT_EQ(s.view->dateTextField()->text(), "");
  }
}

// In Los Angeles, 2024-03-06T05:00:00Z is 21:00 on the 5th, so the text shows 03/05/2024. A bare
// day replaces it, while a month/day/year string, a word, an empty string and a list answer leave
// it, all without a report.
TEST(DateField, AHeldDateShowsItsDayInTheDeviceZoneWithoutReport) {
  ComponentFixture fixture(Local{8, hours(12)}.in(kZones[2]));
  model::DateHelper::setDeviceTimeZone(kZones[2].id);
  auto s = showField(fixture, dateField());
  s.view->showAnswer(FormAnswer("2024-03-06T05:00:00Z"));
  EXPECT_EQ(s.view->dateTextField()->text(), "03/05/2024");
  EXPECT_EQ(s.view->datePicker()->date(), (Local{5, hours(21)}.in(kZones[2])));
  s.view->showAnswer(FormAnswer("2024-03-02"));
  EXPECT_EQ(s.view->dateTextField()->text(), "03/02/2024");
  for (const auto* ignored : {"03/05/2024", "later", ""}) s.view->showAnswer(FormAnswer(ignored));
  s.view->showAnswer(FormAnswer(std::vector<std::string>{"2024-03-01"}));
  EXPECT_EQ(s.view->dateTextField()->text(), "03/02/2024");
  EXPECT_TRUE(s.delegate->reports.empty());
}

}  // namespace date_field_test
}  // namespace date_field_view_test
}  // namespace halvoran::forms
