/*
 * Drives the multi-select and radio option tables of action-message forms and checks three things
 * together: what the shared HeardOptions delegate was told, which rows the table reports as
 * selected, and which picture each cell shows. optionField builds a field with one option per
 * value. showMulti and showRadio make the view, show it in a fixture, lay its table out by hand
 * and attach a fresh recorder. The tests then tap rows or feed answers and prefills. Tests that
 * switch the text size or interface style set it back to large or light before they end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ComponentFixture.h"
#include "FieldTestSupport.h"
#include "forms/fields/ActionMessageMultiSelectFieldView.h"
#include "forms/fields/ActionMessageRadioFieldView.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::forms {
namespace option_table_field_view_test {
namespace option_table_field_test {

using component_fixture::ComponentFixture;
using test_support::makeField;
using Type = model::ActionMessagesFieldType;
using Option = FieldViewBase::Field::Option;
using Values = std::vector<std::optional<std::string>>;
namespace drive = ui::test_support;

// Every report as one line: "selected a", "deselected a", "radio a".
class HeardOptions final : public ActionMessageMultiSelectFieldViewDelegate,
                           public ActionMessageRadioFieldViewDelegate {
 public:
  void multiSelectOptionSelected(const std::string& name, const std::string& value) override {
    heard.push_back(name + " selected " + value);
  }
  void multiSelectOptionDeselected(const std::string& name, const std::string& value) override {
    heard.push_back(name + " deselected " + value);
  }
  void radioOptionSelected(const std::string& name, const std::string& value) override {
    heard.push_back(name + " radio " + value);
  }
  // Reports are kept in arrival order and compared as a whole, so a missing, extra or reordered
  // report fails a test. Tests clear this list to look only at later reports.
  std::vector<std::string> heard;
};

// Labels follow position, so values {"a", std::nullopt} give rows "Option 0" with value "a" and
// "Option 1" with no value. The name defaults to "pick", which is why every expected report starts
// with "pick"; passing std::nullopt makes a field without a name.
FieldViewBase::Field optionField(Type type, const Values& values,
                                 std::optional<std::string> name = "pick") {
  // "Pick" is the label text above the table; a required field shows it as "Pick *".
  auto field = makeField(type, std::move(name), "Pick");
  for (std::size_t i = 0; i < values.size(); ++i) {
    Option option;
    option.label = "Option " + std::to_string(i);
    option.value = values[i];
    field.options.push_back(std::move(option));
  }
  return field;
}

// The toolkit lays out no constraints: the table gets a frame as tall as its height constraint,
// so every row has its cell.
void layOut(OptionTableFieldView& view) {
  // Both the table and its height constraint are dereferenced, so this runs only on views that
  // built them.
  auto& table = *view.tableView();
  // The height comes from the view's own constraint, which is 40 per row, so three options give a
  // 120-point frame and every row gets a cell.
  table.setFrame(ui::Rect{0, 0, 320, view.tableViewHeightConstraint()->constant()});
  table.layoutSubviews();
}

// Reads selection from the table itself rather than from the cells, as a second source that must
// agree with shownChosen.
std::vector<std::size_t> chosenRows(const OptionTableFieldView& view) {
  std::vector<std::size_t> rows;
  for (const auto& path : view.tableView()->indexPathsForSelectedRows()) rows.push_back(path.row);
  // Sorted so that comparisons ignore the order in which the table lists its selected paths.
  std::ranges::sort(rows);
  return rows;
}

// The rows whose cells show the chosen picture.
std::vector<std::size_t> shownChosen(const OptionTableFieldView& view, const std::string& chosen) {
  std::vector<std::size_t> rows;
  auto& table = *view.tableView();
  // Only section 0 is read, since these tables put every option there.
  for (std::size_t row = 0; row < table.numberOfRows(0); ++row) {
    const auto cell = std::dynamic_pointer_cast<OptionTableViewCell>(
        table.cellForRow(ui::IndexPath{.section = 0, .row = row}));
    // A row without an OptionTableViewCell is skipped rather than failing, so it simply drops out
    // of the result.
    if (!cell) continue;
    const auto& image = cell->radioButtonImageView()->image();
    // Matching is by image name, so dark-mode pictures must be asked for by their own names.
    if (image && image->name() == chosen) rows.push_back(row);
  }
  return rows;
}

ui::IndexPath row(std::size_t r) {
  return ui::IndexPath{.section = 0, .row = r};
}

// Only the member for the view that was made is set; the other stays null. Each Shown gets its own
// recorder, so reports never leak between views.
struct Shown {
  std::shared_ptr<ActionMessageMultiSelectFieldView> multi;
  std::shared_ptr<ActionMessageRadioFieldView> radio;
  std::shared_ptr<HeardOptions> delegate = std::make_shared<HeardOptions>();
};

template <class View>
std::shared_ptr<View> shown(const ComponentFixture& fixture, std::shared_ptr<View> view) {
  // Showing comes before layout so the table has its cells before any tap or image check.
  fixture.show(view);
  layOut(*view);
  return view;
}

Shown showMulti(const ComponentFixture& fixture, FieldViewBase::Field field) {
  Shown s;
  s.multi = shown(fixture, ActionMessageMultiSelectFieldView::make(std::move(field)));
  // From here on every tap on the table is recorded in s.delegate->heard.
  s.multi->setMultiSelectDelegate(s.delegate);
  return s;
}

Shown showRadio(const ComponentFixture& fixture, FieldViewBase::Field field) {
  Shown s;
  s.radio = shown(fixture, ActionMessageRadioFieldView::make(std::move(field)));
  s.radio->setRadioDelegate(s.delegate);
  return s;
}

// ---- multi-select

struct TickCase {
  std::string name;
  FieldViewBase::Field field;
  // Row indices tapped in order; tapping the same row twice ticks it and then unticks it.
  std::vector<std::size_t> taps;
  std::vector<std::string> heard;
  // The expected selected rows after all taps, ascending, checked against both the table and the
  // pictures.
  std::vector<std::size_t> ticked;
};

std::vector<TickCase> tickCases() {
  auto unlabelled = optionField(Type::multiSelect, {"a", "b"});
  // The label is cleared after building, so row 1 keeps value "b" but shows no text.
  unlabelled.options[1].label.reset();
  auto prefilled = optionField(Type::multiSelect, {"a", "b", "x", "x"});
  // A list prefill of "b", "zz", "x" over rows a, b, x, x: "b" ticks row 1, "zz" matches nothing,
  // and "x" ticks only row 2, the first "x" row. That gives {1, 2}.
  prefilled.value = model::PrefillValue{std::nullopt, std::vector<std::string>{"b", "zz", "x"}};
  // For example, taps 0, 1, 0 on values x, x give "selected x" twice and then "deselected x",
  // which leaves only row 1 ticked.
  return {
      {"ATapTicksAndASecondUnticks",
       optionField(Type::multiSelect, {"a", "b"}),
       {0, 0},
       {"pick selected a", "pick deselected a"},
       {}},
      {"EqualValuesAreReportedForEachRow",
       optionField(Type::multiSelect, {"x", "x"}),
       {0, 1, 0},
       {"pick selected x", "pick selected x", "pick deselected x"},
       {1}},
      {"ARowWithoutValueIsTickedButNotReported",
       optionField(Type::multiSelect, {"a", std::nullopt}),
       {1},
       {},
       {1}},
      {"ARowWithoutLabelReportsItsValue", unlabelled, {1}, {"pick selected b"}, {1}},
      {"WithoutNameTicksAreShownButNothingIsReported",
       optionField(Type::multiSelect, {"a", "b"}, std::nullopt),
       {0, 1},
       {},
       {0, 1}},
      {"APrefillTicksTheFirstRowOfEachValueSilently", prefilled, {}, {}, {1, 2}},
  };
}

TEST(MultiSelectField, EachTickAndUntickIsReportedAndShown) {
  for (const auto& c : tickCases()) {
    SCOPED_TRACE(c.name);
    // A fresh fixture per case, so no shown view or selection carries into the next case.
    ComponentFixture fixture;
    auto s = showMulti(fixture, c.field);
    auto& table = *s.multi->tableView();
    // EXPECT rather than ASSERT, so a failed tap is reported and the remaining taps and checks
    // still run.
    for (const auto r : c.taps) EXPECT_TRUE(drive::tapRow(table, row(r)));
    EXPECT_EQ(s.delegate->heard, c.heard);
    EXPECT_EQ(chosenRows(*s.multi), c.ticked);
    EXPECT_EQ(shownChosen(*s.multi, "checkBoxSelected"), c.ticked);
    EXPECT_FALSE(s.multi->isActive());
  }
}

TEST(MultiSelectField, RowsShowTheirLabelsAndAnUnlabelledRowIsEmpty) {
  ComponentFixture fixture;
  auto field = optionField(Type::multiSelect, {"a", "b"});
  field.options[1].label.reset();
  // Marking the field required makes the label read "Pick *".
  field.required = true;
  auto s = showMulti(fixture, field);
  EXPECT_EQ(s.multi->label()->text(), "Pick *");
  EXPECT_EQ(s.multi->label()->textColor(), uikit::Styles::color(uikit::Styles::Color::text));
  auto& table = *s.multi->tableView();
  EXPECT_TRUE(table.allowsMultipleSelection());
  EXPECT_FALSE(table.isScrollEnabled());
  EXPECT_EQ(table.separatorStyle(), ui::TableViewSeparatorStyle::none);
  const auto first = std::dynamic_pointer_cast<OptionTableViewCell>(table.cellForRow(row(0)));
  const auto second = std::dynamic_pointer_cast<OptionTableViewCell>(table.cellForRow(row(1)));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->titleLabel()->text(), "Option 0");
  EXPECT_EQ(first->titleLabel()->accessibilityLabel(), "Option 0");
  EXPECT_EQ(first->reuseIdentifier(), "actionMessageMultiSelectFieldViewCell");
  EXPECT_EQ(first->accessibilityTraits(), ui::accessibilityTraitButton);
  EXPECT_EQ(second->titleLabel()->text(), "");
  // An untapped row shows the unselected checkbox.
  EXPECT_EQ(first->radioButtonImageView()->image()->name(), "checkBoxUnselected");
}

TEST(MultiSelectField, AHeldListTicksItsRowsWithoutReport) {
  ComponentFixture fixture;
  auto s = showMulti(fixture, optionField(Type::multiSelect, {"a", "b", "c"}));
  // The list ticks "c" at row 2 and "a" at row 0; "zz" matches no row.
  s.multi->showAnswer(FormAnswer(std::vector<std::string>{"c", "a", "zz"}));
  // A single-string answer does not change a multi-select's ticks, so rows 0 and 2 stay ticked and
  // nothing is reported.
  s.multi->showAnswer(FormAnswer("b"));
  EXPECT_EQ(chosenRows(*s.multi), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(shownChosen(*s.multi, "checkBoxSelected"), (std::vector<std::size_t>{0, 2}));
  EXPECT_TRUE(s.delegate->heard.empty());
}

// ---- radio

TEST(RadioField, EveryChoiceIsReportedAndOnlyOneRowIsChosen) {
  ComponentFixture fixture;
  auto s = showRadio(fixture, optionField(Type::radio, {"a", "b", std::nullopt}));
  auto& table = *s.radio->tableView();
  EXPECT_FALSE(table.allowsMultipleSelection());
  // Tapping the already chosen row 0 again reports again, so "pick radio a" is heard twice.
  for (const auto r : {0, 0, 1}) EXPECT_TRUE(drive::tapRow(table, row(r)));
  EXPECT_EQ(s.delegate->heard,
            (std::vector<std::string>{"pick radio a", "pick radio a", "pick radio b"}));
  // Choosing row 1 replaces row 0, leaving a single selected row.
  EXPECT_EQ(chosenRows(*s.radio), (std::vector<std::size_t>{1}));
  EXPECT_EQ(shownChosen(*s.radio, "radioButtonFilled"), (std::vector<std::size_t>{1}));
  // Cleared so that the next check sees only the tap on the row without a value.
  s.delegate->heard.clear();
  EXPECT_TRUE(drive::tapRow(table, row(2)));
  EXPECT_TRUE(s.delegate->heard.empty()) << "an option without value reports nothing";
}

TEST(RadioField, APrefillChoosesTheFirstRowOfItsValueSilently) {
  struct PrefillCase {
    std::string name;
    model::PrefillValue prefill;
    std::vector<std::size_t> chosen;
  };
  // Options are a, b, x, x at rows 0 to 3. "b" picks row 1, "x" picks row 2 rather than 3, "zz"
  // picks nothing, and a list prefill is ignored by a radio.
  const std::vector<PrefillCase> cases = {
      {"Match", {"b", std::nullopt}, {1}},
      {"EqualValuesChooseTheFirst", {"x", std::nullopt}, {2}},
      {"NoMatch", {"zz", std::nullopt}, {}},
      {"AListChoosesNothing", {std::nullopt, std::vector<std::string>{"b"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ComponentFixture fixture;
    auto field = optionField(Type::radio, {"a", "b", "x", "x"});
    // Set before the view is made, so the prefill is applied while building and no tap is
    // involved.
    field.value = c.prefill;
    auto s = showRadio(fixture, field);
    EXPECT_EQ(chosenRows(*s.radio), c.chosen);
    EXPECT_EQ(shownChosen(*s.radio, "radioButtonFilled"), c.chosen);
    EXPECT_TRUE(s.delegate->heard.empty());
  }
}

TEST(RadioField, ThePrefillRunAgainChoosesItsRowWithoutReport) {
  ComponentFixture fixture;
  auto field = optionField(Type::radio, {"a", "b"});
  field.value = model::PrefillValue{"a", std::nullopt};
  auto s = showRadio(fixture, field);
  ASSERT_TRUE(drive::tapRow(*s.radio->tableView(), row(1)));
  // Cleared after the user's tap, so the checks below see only what applyPrefill and showAnswer
  // report.
  s.delegate->heard.clear();
  // Running the prefill again moves the choice back to row 0 even though row 1 was tapped.
  s.radio->applyPrefill();
  EXPECT_EQ(chosenRows(*s.radio), (std::vector<std::size_t>{0}));
  EXPECT_EQ(shownChosen(*s.radio, "radioButtonFilled"), (std::vector<std::size_t>{0}));
  EXPECT_TRUE(s.delegate->heard.empty());

  // An answer moves the choice to "b"'s row, again without a report.
  s.radio->showAnswer(FormAnswer("b"));
  EXPECT_EQ(chosenRows(*s.radio), (std::vector<std::size_t>{1}));
  EXPECT_TRUE(s.delegate->heard.empty());
}

TEST(RadioField, TheEmptyRadioIsTintedInTheTextColour) {
  ComponentFixture fixture;
  auto s = showRadio(fixture, optionField(Type::radio, {"a"}));
  const auto cell =
      std::dynamic_pointer_cast<OptionTableViewCell>(s.radio->tableView()->cellForRow(row(0)));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->reuseIdentifier(), "actionMessageRadioOptionTableViewCell");
  EXPECT_EQ(cell->radioButtonImageView()->image()->name(), "radioButtonEmpty");
  // The empty radio image carries an explicit tint in the text colour, not the inherited one.
  EXPECT_EQ(cell->radioButtonImageView()->explicitTintColor(),
            uikit::Styles::color(uikit::Styles::Color::text));
}

// ---- both tables

TEST(OptionTables, TheTableIsAsTallAsItsRows) {
  ComponentFixture fixture;
  // Zero options expect height 0 and five options expect 200, at 40 per row.
  for (const auto& values : {Values{}, Values{"a", "b", "c", "d", "e"}}) {
    // The views are never shown, so the height constraint has to be set while the view is made.
    auto multi = ActionMessageMultiSelectFieldView::make(optionField(Type::multiSelect, values));
    auto radio = ActionMessageRadioFieldView::make(optionField(Type::radio, values));
    for (const auto* view : std::vector<const OptionTableFieldView*>{multi.get(), radio.get()}) {
      ASSERT_TRUE(view->tableViewHeightConstraint());
      EXPECT_EQ(view->tableViewHeightConstraint()->constant(), 40.0 * double(values.size()));
    }
  }
}

TEST(OptionTables, ATextSizeChangeRebuildsTheRowsAndKeepsTheChoices) {
  ComponentFixture fixture;
  auto multi = showMulti(fixture, optionField(Type::multiSelect, {"a", "b", "c"}));
  auto radio = showRadio(fixture, optionField(Type::radio, {"a", "b", "c"}));
  ASSERT_TRUE(drive::tapRow(*multi.multi->tableView(), row(2)));
  ASSERT_TRUE(drive::tapRow(*radio.radio->tableView(), row(1)));
  // The old cell is kept, so a pointer comparison can show that the rows were built anew.
  const auto before = multi.multi->tableView()->cellForRow(row(0));
  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityLarge);
  // The expected font size for both the field label and the row titles is two points below the
  // fixture's body size.
  const auto size = component_fixture::bodySize() - 2;
  EXPECT_NE(multi.multi->tableView()->cellForRow(row(0)), before) << "rows built anew";
  EXPECT_EQ(shownChosen(*multi.multi, "checkBoxSelected"), (std::vector<std::size_t>{2}));
  EXPECT_EQ(shownChosen(*radio.radio, "radioButtonFilled"), (std::vector<std::size_t>{1}));
  for (const auto* view :
       std::vector<const OptionTableFieldView*>{multi.multi.get(), radio.radio.get()}) {
    EXPECT_EQ(view->label()->font().pointSize(), size);
    const auto cell =
        std::dynamic_pointer_cast<OptionTableViewCell>(view->tableView()->cellForRow(row(0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel()->font().pointSize(), size);
  }
  // The size category is restored so that later tests start from large.
  drive::setContentSizeCategory(ui::ContentSizeCategory::large);
}

TEST(OptionTables, PicturesFollowTheInterfaceStyle) {
  ComponentFixture fixture;
  // The style is set before the views are made, so they are built in dark mode.
  drive::setStyle(ui::UserInterfaceStyle::dark);
  auto multi = showMulti(fixture, optionField(Type::multiSelect, {"a"}));
  auto radio = showRadio(fixture, optionField(Type::radio, {"a"}));
  ASSERT_TRUE(drive::tapRow(*multi.multi->tableView(), row(0)));
  EXPECT_EQ(shownChosen(*multi.multi, "checkBoxSelectedDarkMode"), (std::vector<std::size_t>{0}));
  // The untapped radio row shows the dark-mode empty picture.
  EXPECT_EQ(shownChosen(*radio.radio, "radioButtonEmptyDarkMode"), (std::vector<std::size_t>{0}));
  // Restored so that later tests start in light mode.
  drive::setStyle(ui::UserInterfaceStyle::light);
}

TEST(OptionTables, AFieldWithoutLabelOrOfAnotherTypeStaysEmpty) {
  ComponentFixture fixture;
  auto unlabelled = optionField(Type::radio, {"a"});
  // Removing the field's own label is enough to stop either view from building anything.
  unlabelled.label.reset();
  // The second field is a select, a type neither view handles.
  for (const auto& field : {unlabelled, optionField(Type::select, {"a"})}) {
    auto multi = ActionMessageMultiSelectFieldView::make(field);
    auto radio = ActionMessageRadioFieldView::make(field);
    EXPECT_TRUE(multi->subviews().empty());
    EXPECT_TRUE(radio->subviews().empty());
    // No height constraint is made either, so layOut must not be used on these views.
    EXPECT_EQ(radio->tableViewHeightConstraint(), nullptr);
  }
}

}  // namespace option_table_field_test
}  // namespace option_table_field_view_test
}  // namespace halvoran::forms
