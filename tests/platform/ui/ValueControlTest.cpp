/*
 * Tests value controls: Switch, SegmentedControl, DatePicker, PickerView and a menu Button.
 * Setters called from code change values silently. The test_support drivers act like a user: each
 * returns whether a change happened and sends valueChanged or delegate calls only then. DatePicker
 * clamps dates to its optional bounds on both paths. PickerView reads its data source lazily and
 * keeps the counts until reloadAllComponents.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "support/ui/ValueDriver.h"

namespace halvoran::ui {
namespace {

using namespace std::chrono_literals;
using Date = DatePicker::Date;

// Counts valueChanged on a control.
std::shared_ptr<int> countChanges(Control& control) {
  // The counter is shared between the returned pointer and the lambda's copy, so the caller still
  // sees the count after this function returns.
  auto count = std::make_shared<int>(0);
  control.addAction([count](Control&) { ++*count; }, valueChanged);
  return count;
}

TEST(ValueControls, OnlyUserChangesSendValueChanged) {
  test_support::UiEnvironment env;
  auto sw = std::make_shared<Switch>();
  auto segments = std::make_shared<SegmentedControl>(std::vector<std::string>{"A", "B"});
  auto picker = std::make_shared<DatePicker>();
  picker->setDate(Date{} + 1000h);
  const auto swChanges = countChanges(*sw);
  const auto segChanges = countChanges(*segments);
  const auto dateChanges = countChanges(*picker);

  sw->setOn(true);
  segments->setSelectedSegmentIndex(1);
  picker->setDate(Date{} + 2000h);
  // Setting the maximum below the current date clamps it, yet it still sends nothing.
  picker->setMaximumDate(Date{} + 1500h);
  EXPECT_EQ(*swChanges + *segChanges + *dateChanges, 0) << "code changes send nothing";

  // The switch was turned on by code, so a user toggle turns it off.
  EXPECT_TRUE(test_support::toggle(*sw));
  EXPECT_FALSE(sw->isOn());
  EXPECT_FALSE(test_support::selectSegment(*segments, 1)) << "already selected";
  EXPECT_TRUE(test_support::selectSegment(*segments, 0));
  // Index 2 is past the two segments, so the driver refuses it and counts nothing.
  EXPECT_FALSE(test_support::selectSegment(*segments, 2));
  EXPECT_TRUE(test_support::setDate(*picker, Date{} + 10h));
  EXPECT_FALSE(test_support::setDate(*picker, Date{} + 10h)) << "no change";
  EXPECT_EQ(std::vector({*swChanges, *segChanges, *dateChanges}), std::vector({1, 1, 1}));
  // A disabled switch refuses the user toggle, and the count stays at one.
  sw->setEnabled(false);
  EXPECT_FALSE(test_support::toggle(*sw));
  EXPECT_EQ(*swChanges, 1);
}

TEST(ValueControls, DatePickerClampsToItsBounds) {
  struct Case {
    const char* what;
    std::optional<Date> minimum, maximum;
    Date set;
    Date expected;
  } const cases[] = {
      {"inside", Date{} + 10h, Date{} + 20h, Date{} + 15h, Date{} + 15h},
      {"after the maximum", std::nullopt, Date{} + 20h, Date{} + 30h, Date{} + 20h},
      {"before the minimum", Date{} + 10h, std::nullopt, Date{} + 1h, Date{} + 10h},
  };
  for (const auto& c : cases) {
    test_support::UiEnvironment env;
    auto code = std::make_shared<DatePicker>(), user = std::make_shared<DatePicker>();
    // Both pickers start at 15h inside any of the bounds, so the only variable is how the new date
    // is set.
    for (DatePicker* p : {code.get(), user.get()}) {
      p->setDate(Date{} + 15h);
      p->setMinimumDate(c.minimum);
      p->setMaximumDate(c.maximum);
    }
    code->setDate(c.set);
    // The user path must clamp exactly like the setter, e.g. 30h against a 20h maximum becomes
    // 20h.
    test_support::setDate(*user, c.set);
    EXPECT_EQ(code->date(), c.expected) << c.what;
    EXPECT_EQ(user->date(), c.expected) << c.what;
  }
  DatePicker p;
  p.setDate(Date{} + 50h);
  p.setMaximumDate(Date{} + 20h);
  EXPECT_EQ(p.date(), Date{} + 20h) << "a new maximum pulls the date in";
}

TEST(ValueControls, SegmentActionsRunBeforeValueChangedAndShouldBeginCanRefuse) {
  // gestureRecognizerShouldBegin decides whether a user selection may start; while it returns
  // false, the driver fails and no handler runs.
  struct Refusing : SegmentedControl {
    using SegmentedControl::SegmentedControl;
    bool allow = true;
    bool gestureRecognizerShouldBegin() override { return allow; }
  };
  test_support::UiEnvironment env;
  auto control = std::make_shared<Refusing>(std::vector<std::string>{"x", "y"});
  std::vector<std::string> log;
  // Attaches an action to segment 1, which also makes "Day" that segment's title; the expected log
  // shows the action's handler runs before valueChanged.
  control->setAction({"Day", std::nullopt, "", [&](const Action& a) { log.push_back(a.title); }},
                     1);
  control->addAction([&](Control&) { log.push_back("changed"); }, valueChanged);
  EXPECT_EQ(control->titleForSegment(1), "Day");
  control->allow = false;
  EXPECT_FALSE(test_support::selectSegment(*control, 1));
  control->allow = true;
  EXPECT_TRUE(test_support::selectSegment(*control, 1));
  EXPECT_EQ(log, (std::vector<std::string>{"Day", "changed"}));
  TextAttributes bold;
  bold.kern = 1;
  control->setTitleTextAttributes(bold, controlStateSelected);
  EXPECT_EQ(control->titleTextAttributes(controlStateSelected), bold);
  // Attributes set for the selected state do not leak into normal, which has none.
  EXPECT_FALSE(control->titleTextAttributes(controlStateNormal));
}

TEST(ValueControls, PickerTellsTheDelegateOnlyOfUserPicks) {
  // One object serves as both data source and delegate, so its picks vector records what the
  // picker reports back.
  struct Source : PickerViewDataSource, PickerViewDelegate {
    std::vector<std::size_t> rows{3, 2};
    std::vector<std::string> picks;
    std::size_t numberOfComponents(PickerView&) override { return rows.size(); }
    std::size_t numberOfRowsInComponent(PickerView&, std::size_t c) override { return rows[c]; }
    std::optional<std::string> titleForRow(PickerView&, std::size_t r, std::size_t) override {
      return "row " + std::to_string(r);
    }
    void didSelectRow(PickerView&, std::size_t r, std::size_t c) override {
      picks.push_back(std::to_string(c) + ":" + std::to_string(r));
    }
  };
  test_support::UiEnvironment env;
  auto source = std::make_shared<Source>();
  auto picker = std::make_shared<PickerView>();
  picker->setDataSource(source);
  picker->setDelegate(source);
  // A selection made from code does not reach didSelectRow.
  picker->selectRow(2, 0);
  EXPECT_TRUE(source->picks.empty());
  EXPECT_EQ(picker->selectedRow(0), 2);
  // Picks are logged as "component:row", so row 1 of component 1 gives "1:1".
  EXPECT_TRUE(test_support::selectRow(*picker, 1, 1));
  // Component 1 has only rows 0 and 1, so row 2 is refused and nothing is logged.
  EXPECT_FALSE(test_support::selectRow(*picker, 2, 1));
  EXPECT_EQ(source->picks, (std::vector<std::string>{"1:1"}));
  EXPECT_EQ(picker->title(1, 0), "row 1");
  // After reload, component 0 has one row, so its selection at 2 moves to 0; component 1 is empty
  // and reports -1.
  source->rows = {1, 0};
  picker->reloadAllComponents();
  EXPECT_EQ(picker->selectedRow(0), 0) << "moved to the last row left";
  EXPECT_EQ(picker->selectedRow(1), -1);
}

TEST(ValueControls, PickerAsksItsSourceWhenFirstReadAndAgainOnlyOnReload) {
  struct Source : PickerViewDataSource {
    std::size_t rows = 3;
    int asked = 0;
    std::size_t numberOfComponents(PickerView&) override {
      ++asked;
      return 1;
    }
    std::size_t numberOfRowsInComponent(PickerView&, std::size_t) override { return rows; }
  };
  test_support::UiEnvironment env;
  auto source = std::make_shared<Source>();
  auto picker = std::make_shared<PickerView>();
  picker->setDataSource(source);
  // Setting the data source alone does not query it.
  EXPECT_EQ(source->asked, 0);
  // The two reads that follow cost a single numberOfComponents call between them.
  EXPECT_EQ(picker->selectedRow(0), 0) << "a fresh picker shows its first row";
  EXPECT_EQ(picker->numberOfComponents(), 1U);
  EXPECT_EQ(source->asked, 1);
  source->rows = 0;
  EXPECT_EQ(picker->numberOfRows(0), 3U) << "kept until reloaded";
  picker->reloadAllComponents();
  EXPECT_EQ(picker->numberOfRows(0), 0U);
  EXPECT_EQ(picker->selectedRow(0), -1);
  EXPECT_EQ(source->asked, 2);
}

TEST(ValueControls, MenuActionsRunFromTheButton) {
  test_support::UiEnvironment env;
  auto button = Button::make(ButtonType::system);
  std::string chosen;
  Menu menu{"Audio", {}};
  for (const char* title : {"Speaker", "Headphones"}) {
    menu.children.push_back(
        {title, std::nullopt, title, [&](const Action& a) { chosen = a.title; }});
  }
  // With no menu set, choosing any title fails.
  EXPECT_FALSE(test_support::chooseMenuAction(*button, "Speaker"));
  button->setMenu(menu);
  button->setShowsMenuAsPrimaryAction(true);
  // A title not among the menu's children fails and runs no handler.
  EXPECT_FALSE(test_support::chooseMenuAction(*button, "Bluetooth"));
  EXPECT_TRUE(test_support::chooseMenuAction(*button, "Headphones"));
  EXPECT_EQ(chosen, "Headphones");
}

}  // namespace
}  // namespace halvoran::ui
