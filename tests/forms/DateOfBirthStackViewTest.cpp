/*
 * Checks the wheel-style date-of-birth view, whose picker starts at and is capped by the fixture's
 * clock. On ending the edit, the view writes the picker's day into the text field and tells its
 * delegate the picked date. openField wires a HeardDates recorder, shows the view and focuses its
 * text field, so each test begins mid-edit. DefaultLocale swaps the ICU default locale for one
 * scope to show that the text stays Gregorian.
 */
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ComponentFixture.h"
#include "forms/components/DateOfBirthStackView.h"
#include "support/ui/TextDriver.h"

namespace halvoran::forms {
namespace date_of_birth_stack_view_test {

using namespace component_fixture;
using namespace std::chrono;

class HeardDates : public DateOfBirthStackViewDelegate {
 public:
  // Keeps every notification in order, so a test sees both how many arrived and which dates they
  // carried.
  void dateOfBirthDidChange(std::optional<platform::Date> date) override { heard.push_back(date); }
  std::vector<std::optional<platform::Date>> heard;
};

// 5 March 2024, 23:30 where the device is.
struct Zone {
  const char* id;
  hours offset;  // from UTC on that day
};
const Zone kZones[] = {
    {"UTC", hours(0)}, {"Asia/Tokyo", hours(9)}, {"America/Los_Angeles", hours(-8)}};

// 23:30 local on 5 March gives 2024-03-05T23:30Z in UTC and 2024-03-05T14:30Z in Tokyo. In Los
// Angeles it gives 2024-03-06T07:30Z, a different UTC day, yet the text must still read
// 03/05/2024.
platform::Date lateOnTheFifth(const Zone& zone) {
  return sys_days{2024y / March / 5} + hours(23) + minutes(30) - zone.offset;
}

// The ICU default locale, set for a scope.
class DefaultLocale {
 public:
  explicit DefaultLocale(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(name), status);
  }
  ~DefaultLocale() {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(saved_, status);
  }
  // Copying is deleted so only one object restores the saved locale.
  DefaultLocale(const DefaultLocale&) = delete;
  DefaultLocale& operator=(const DefaultLocale&) = delete;

 private:
  // This member is initialised before the constructor body replaces the default, so it holds the
  // previous locale for the destructor to restore.
  icu::Locale saved_ = icu::Locale::getDefault();
};

struct Opened {
  std::shared_ptr<DateOfBirthStackView> view;
  std::shared_ptr<HeardDates> delegate = std::make_shared<HeardDates>();
};

Opened openField(const ComponentFixture& fixture) {
  Opened o{DateOfBirthStackView::make("Date of Birth")};
  o.view->setDelegate(o.delegate);
  fixture.show(o.view);
  // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that yields a
  // value.
  EXPECT_TRUE(ui::test_support::focus(*o.view->textField()));
  return o;
}

// Closing without touching the wheels reports the fixture's clock exactly once, in each zone and
// locale.
TEST(DateOfBirthStackView, ClosedWithoutMovingTheWheelsItShowsAndReportsTheMomentItWasMade) {
  for (const auto& zone : kZones) {
    for (const char* locale : {"en_US", "th_TH@calendar=buddhist"}) {
      SCOPED_TRACE(std::string(zone.id) + ", " + locale);
      const DefaultLocale language(locale);
      const auto now = lateOnTheFifth(zone);
      ComponentFixture fixture(now);
      model::DateHelper::setDeviceTimeZone(zone.id);
      auto o = openField(fixture);
      ui::test_support::endEditing(*fixture.window());
      EXPECT_EQ(o.view->textField()->text(), "03/05/2024");
      EXPECT_EQ(o.delegate->heard, (std::vector<std::optional<platform::Date>>{now}));
    }
  }
}

TEST(DateOfBirthStackView, AWheelTurnedPastTheMomentItWasMadeStopsThere) {
  const auto now = lateOnTheFifth(kZones[0]);
  ComponentFixture fixture(now);
  model::DateHelper::setDeviceTimeZone("UTC");
  auto o = openField(fixture);
  EXPECT_EQ(o.view->datePicker()->maximumDate(), now);
  // A pick 40 days past the maximum is clamped, so the report is now; the later 2015 birthday lies
  // within range and passes through unchanged.
  o.view->datePicker()->userPick(now + days(40));
  o.view->doneButtonAction();
  EXPECT_EQ(o.delegate->heard, (std::vector<std::optional<platform::Date>>{now}));

  o.delegate->heard.clear();
  ASSERT_TRUE(ui::test_support::focus(*o.view->textField()));
  const auto birthday = sys_days{2015y / July / 14} + hours(12);
  o.view->datePicker()->userPick(birthday);
  o.view->doneButtonAction();
  EXPECT_EQ(o.view->textField()->text(), "07/14/2015");
  EXPECT_EQ(o.delegate->heard, (std::vector<std::optional<platform::Date>>{birthday}));
}

TEST(DateOfBirthStackView, TypedCharactersAreReplacedByThePickersDateWhenEditingEnds) {
  const auto now = lateOnTheFifth(kZones[0]);
  ComponentFixture fixture(now);
  model::DateHelper::setDeviceTimeZone("UTC");
  auto o = openField(fixture);
  // The typed text is not parsed; ending the edit overwrites it with the picker's day.
  ui::test_support::type(*o.view->textField(), "1/2/99");
  ui::test_support::endEditing(*fixture.window());
  EXPECT_EQ(o.view->textField()->text(), "03/05/2024");
}

TEST(DateOfBirthStackView, ThePickerReplacesTheKeyboardBesideACalendarIcon) {
  ComponentFixture fixture;
  const auto view = DateOfBirthStackView::make("Date of Birth");
  EXPECT_EQ(view->textField()->inputView(), view->datePicker());
  EXPECT_EQ(view->textField()->placeholder(), "/ /");
  EXPECT_EQ(view->datePicker()->datePickerMode(), ui::DatePickerMode::date);
  EXPECT_EQ(view->datePicker()->preferredDatePickerStyle(), ui::DatePickerStyle::wheels);
  ASSERT_TRUE(view->imageView()->image());
  EXPECT_EQ(view->imageView()->image()->name(), "calendarIcon");
  // The middle one of three arranged subviews is the row holding the icon first and the text field
  // second.
  ASSERT_EQ(view->arrangedSubviews().size(), 3U);
  const auto row = std::dynamic_pointer_cast<ui::StackView>(view->arrangedSubviews()[1]);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{view->imageView(), view->textField()}));
  EXPECT_EQ(row->spacing(), DateOfBirthStackView::kRowSpacing);
}

}  // namespace date_of_birth_stack_view_test
}  // namespace halvoran::forms
