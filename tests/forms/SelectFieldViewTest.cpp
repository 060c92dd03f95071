/*
 * Tests the select field view, which puts a picker over a select field's options and reports each
 * chosen option's value to its delegate. Helpers build a field of three states and show it in a
 * component fixture with a recording delegate. A table of cases focuses the field, turns the
 * picker row by row and dismisses it, then compares the shown text and the reports. Further tests
 * cover the picker's rows and titles, the Done button, layout and text sizes, fields the view
 * refuses to build, and answers shown without a report.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ComponentFixture.h"
#include "FieldTestSupport.h"
#include "forms/fields/ActionMessageSelectFieldView.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "support/ui/ValueDriver.h"

namespace halvoran::forms {
namespace select_field_view_test {
namespace select_field_test {

using component_fixture::ComponentFixture;
using test_support::makeField;
using test_support::RecordingFieldDelegate;
using test_support::Report;
using Type = model::ActionMessagesFieldType;
using Option = FieldViewBase::Field::Option;
namespace drive = ui::test_support;

// Both parts are optional, so a test can drop either and check that the option cannot be chosen.
Option option(std::optional<std::string> label, std::optional<std::string> value) {
  Option o;
  o.label = std::move(label);
  o.value = std::move(value);
  return o;
}

// A select field named state by default, with rows 0 Alaska, 1 Ohio and 2 Texas. A prefill is
// matched against the option values.
FieldViewBase::Field stateField(std::optional<std::string> prefill = std::nullopt,
                                std::optional<std::string> name = "state") {
  auto field = makeField(Type::select, std::move(name), "State", std::move(prefill));
  field.options = {option("Alaska", "AK"), option("Ohio", "OH"), option("Texas", "TX")};
  return field;
}

struct Shown {
  std::shared_ptr<ActionMessageSelectFieldView> view;
  // Each Shown gets its own recording delegate.
  std::shared_ptr<RecordingFieldDelegate> delegate = std::make_shared<RecordingFieldDelegate>();
};

Shown showField(const ComponentFixture& fixture, FieldViewBase::Field field) {
  Shown s{ActionMessageSelectFieldView::make(std::move(field))};
  // The delegate is set before the view is shown, so a report made while showing would also be
  // recorded.
  s.view->setSelectDelegate(s.delegate);
  fixture.show(s.view);
  return s;
}

struct SelectCase {
  std::string name;
  FieldViewBase::Field field;
  std::vector<std::size_t> turns;  // rows the patient turns the picker to, in order
  std::string shown;
  int openRow;  // the row the picker shows when opened, before any turn
  // The values expected to be reported, in order.
  std::vector<std::string> reported;
};

std::vector<SelectCase> selectCases() {
  // Variants of the state field with Ohio's label removed, Ohio's value removed, or no options at
  // all.
  auto unlabelled = stateField();
  unlabelled.options[1].label.reset();
  auto valueless = stateField();
  valueless.options[1].value.reset();
  auto empty = stateField();
  empty.options.clear();
  // The picker opens on the row of a matching prefill, else on row 0, or on -1 when there are no
  // options. Turning to an unusable option, or on a field without a name, reports nothing and
  // leaves the text empty.
  return {
      {"APrefillShowsItsOptionWithoutReport", stateField("OH"), {}, "Ohio", 1, {}},
      {"APrefillMatchingNothingLeavesTheFieldEmpty", stateField("ZZ"), {}, "", 0, {}},
      {"EveryRowThePickerSettlesOnIsReported",
       stateField(),
       {1, 2, 0},
       "Alaska",
       0,
       {"OH", "TX", "AK"}},
      {"AnOptionWithoutLabelCannotBeChosen", unlabelled, {1}, "", 0, {}},
      {"AnOptionWithoutValueCannotBeChosen", valueless, {1}, "", 0, {}},
      {"AFieldWithoutNameChangesNothingVisible", stateField({}, std::nullopt), {1}, "", 0, {}},
      {"WithoutOptionsThePickerIsEmpty", empty, {}, "", -1, {}},
  };
}

TEST(SelectField, ThePickerShowsThePrefillAndReportsEachRowThePatientSettlesOn) {
  for (const auto& c : selectCases()) {
    SCOPED_TRACE(c.name);
    ComponentFixture fixture;
    auto s = showField(fixture, c.field);
    auto& picker = *s.view->pickerView();
    EXPECT_FALSE(s.view->isActive());
    // Focusing the text field makes the view active and opens the picker.
    ASSERT_TRUE(drive::focus(*s.view->textField()));
    EXPECT_TRUE(s.view->isActive());
    EXPECT_EQ(picker.selectedRow(0), c.openRow);
    for (const auto row : c.turns) EXPECT_TRUE(drive::selectRow(picker, row));
    // Dismissing ends editing; the text then shows the label of the last row chosen.
    s.view->dismissKeyboard();
    EXPECT_FALSE(s.view->isActive());
    EXPECT_EQ(s.view->textField()->text(), c.shown);
    std::vector<Report> expected;
    // Every report is expected under the field name state.
    for (const auto& value : c.reported) expected.emplace_back("state", value);
    EXPECT_EQ(s.delegate->reports, expected);
  }
}

TEST(SelectField, ThePickerListsTheOptionsByLabel) {
  ComponentFixture fixture;
  auto field = stateField();
  // A fourth option with a value but no label.
  field.options.push_back(option(std::nullopt, "XX"));
  auto s = showField(fixture, field);
  auto& picker = *s.view->pickerView();
  ASSERT_TRUE(drive::focus(*s.view->textField()));
  ASSERT_EQ(picker.numberOfComponents(), 1U);
  ASSERT_EQ(picker.numberOfRows(0), 4U);
  EXPECT_EQ(picker.title(1, 0), "Ohio");
  // The unlabelled row has no title yet still counts as a row.
  EXPECT_EQ(s.view->titleForRow(picker, 3, 0), std::nullopt);
  EXPECT_FALSE(drive::selectRow(picker, 4)) << "no row past the options";
}

TEST(SelectField, DoneWithoutTurningThePickerChoosesNothing) {
  ComponentFixture fixture;
  auto s = showField(fixture, stateField());
  ASSERT_TRUE(drive::focus(*s.view->textField()));
  // The picker opens on row 0 even though nothing is chosen.
  EXPECT_EQ(s.view->pickerView()->selectedRow(0), 0);
  const auto bar =
      std::dynamic_pointer_cast<ui::Toolbar>(s.view->textField()->inputAccessoryView());
  ASSERT_TRUE(bar);
  // Toolbar item 1 ends editing; with no turn, Alaska is not taken as the choice.
  ASSERT_TRUE(drive::tap(*bar->items()[1]));
  EXPECT_FALSE(s.view->isActive());
  EXPECT_EQ(s.view->textField()->text(), "");
  EXPECT_TRUE(s.delegate->reports.empty());
}

TEST(SelectField, IsBuiltAsABorderedBoxWithTheTextAndAChevron) {
  ComponentFixture fixture;
  auto field = stateField();
  field.required = true;
  auto s = showField(fixture, field);
  const auto& view = *s.view;
  // A required field's label gets " *" appended.
  EXPECT_EQ(view.label()->text(), "State *");
  const auto& input = *view.textField();
  // The picker replaces the keyboard as the text field's input view.
  EXPECT_EQ(input.inputView(), view.pickerView());
  EXPECT_EQ(input.accessibilityLabel(), "State: ");
  EXPECT_EQ(input.accessibilityHint(), "Double tap to select option");
  EXPECT_EQ(input.inputTraits().keyboardType, ui::KeyboardType::numberPad);
  // The container draws the box; the stack of text and chevron sits inside it.
  EXPECT_EQ(view.pickerContainerView()->layer().borderWidth, 1);
  EXPECT_EQ(view.pickerContainerView()->layer().cornerRadius, 5);
  EXPECT_EQ(view.pickerStackView()->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{view.textField(), view.dropArrowImageView()}));
  EXPECT_EQ(view.pickerStackView()->superview(), view.pickerContainerView());
  ASSERT_TRUE(view.dropArrowImageView()->image());
  EXPECT_EQ(view.dropArrowImageView()->image()->name(), "downChevron");
  EXPECT_EQ(view.dropArrowImageView()->explicitTintColor(),
            uikit::Styles::color(uikit::Styles::Color::text));
  EXPECT_EQ(view.placeholderText(), "");
  ASSERT_EQ(view.stackView()->arrangedSubviews().size(), 2U);
  // The container is the second row of the view's stack.
  EXPECT_EQ(view.stackView()->arrangedSubviews()[1], view.pickerContainerView());
}

TEST(SelectField, TheBoxGrowsAtAccessibilitySizesAndTheFontsFollowTheTextSize) {
  ComponentFixture fixture;
  auto s = showField(fixture, stateField());
  auto& view = *s.view;
  EXPECT_TRUE(view.textFieldHeightConstraint()->isActive());
  EXPECT_FALSE(view.textFieldLargeFontHeightConstraint()->isActive());
  // At an accessibility size the taller height constraint replaces the normal one; back at large
  // they swap again.
  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityLarge);
  EXPECT_FALSE(view.textFieldHeightConstraint()->isActive());
  EXPECT_TRUE(view.textFieldLargeFontHeightConstraint()->isActive());
  // Both fonts use the body size less two points at either size, for example 15 points for a
  // 17-point body.
  const auto large = component_fixture::bodySize() - 2;
  EXPECT_EQ(view.label()->font().pointSize(), large);
  ASSERT_TRUE(view.textField()->font());
  EXPECT_EQ(view.textField()->font()->pointSize(), large);
  drive::setContentSizeCategory(ui::ContentSizeCategory::large);
  EXPECT_TRUE(view.textFieldHeightConstraint()->isActive());
  EXPECT_FALSE(view.textFieldLargeFontHeightConstraint()->isActive());
  EXPECT_EQ(view.textField()->font()->pointSize(), component_fixture::bodySize() - 2);
}

TEST(SelectField, AFieldWithoutLabelOrOfAnotherTypeStaysEmpty) {
  ComponentFixture fixture;
  auto unlabelled = stateField();
  unlabelled.label.reset();
  auto other = stateField();
  other.type = Type::date;
  // Neither field builds any subview or height constraint, and a shown answer is ignored.
  for (const auto& field : {unlabelled, other}) {
    auto s = showField(fixture, field);
    EXPECT_TRUE(s.view->subviews().empty());
    EXPECT_EQ(s.view->textFieldHeightConstraint(), nullptr);
    s.view->showAnswer(FormAnswer("OH"));
    EXPECT_EQ(s.view->textField()->text(), "");
  }
}

TEST(SelectField, AHeldValueShowsItsOptionWithoutReport) {
  ComponentFixture fixture;
  auto s = showField(fixture, stateField("OH"));
  // A held value moves the text and the picker to its option without telling the delegate.
  s.view->showAnswer(FormAnswer("TX"));
  EXPECT_EQ(s.view->textField()->text(), "Texas");
  EXPECT_EQ(s.view->pickerView()->selectedRow(0), 2);
  // A value matching no option, or a list answer, leaves Texas in place.
  s.view->showAnswer(FormAnswer("ZZ"));
  s.view->showAnswer(FormAnswer(std::vector<std::string>{"AK"}));
  EXPECT_EQ(s.view->textField()->text(), "Texas") << "a value of no option changes nothing";
  EXPECT_TRUE(s.delegate->reports.empty());
}

}  // namespace select_field_test
}  // namespace select_field_view_test
}  // namespace halvoran::forms
