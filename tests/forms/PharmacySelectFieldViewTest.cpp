/*
 * Tests the pharmacy-select field view by building a field with options, showing it with a
 * recording delegate and laying its table out by hand. Taps, reloads and search results then drive
 * the view, and each test compares what the delegate heard with the table's selection, the
 * highlight drawn on the cards and the order of the options. The `show` helper fixes the order a
 * page uses: make, set the delegate, apply the prefill, show, lay out. The other helpers build
 * options and pharmacies and read rows back from the table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ComponentFixture.h"
#include "forms/fields/ActionMessagePharmacySelectFieldView.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "shell/cards/UniversalCardCell.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {
namespace pharmacy_select_field_view_test {

using component_fixture::ComponentFixture;
using View = ActionMessagePharmacySelectFieldView;
using Field = View::Field;
using Option = View::Option;
using Pharmacy = model::Pharmacies::Pharmacy;
using Type = model::ActionMessagesFieldType;
using Report = std::optional<std::string>;
using Reports = std::vector<Report>;
namespace drive = ui::test_support;

// What reaches the host: every report's value (the name is checked apart), and each search asked.
class HeardPharmacyField final : public ActionMessagePharmacySelectFieldViewDelegate {
 public:
  // Names and values go into parallel vectors, so a test can compare the reported values without
  // repeating the field name each time.
  void pharmacyFieldValueChanged(const std::string& name, const Report& value) override {
    names.push_back(name);
    reports.push_back(value);
  }
  // The shared pointer is kept so a test can check that the view handed over itself as the search
  // delegate.
  void openPharmacySearch(std::shared_ptr<PharmacySelectSearchDelegate> field) override {
    searches.push_back(std::move(field));
  }
  std::vector<std::string> names;
  Reports reports;
  std::vector<std::shared_ptr<PharmacySelectSearchDelegate>> searches;
};

// Every text is derived from the id. For example, option("2") gives the label "Pharmacy 2", the
// value "2" and "2 Main St", which a card shows as "2 Main St New York, NY".
Option option(const std::string& id) {
  return Option{.label = "Pharmacy " + id,
                .value = id,
                .addressLine1 = id + " Main St",
                .addressLine2 = std::nullopt,
                .city = "new york",
                .state = "ny",
                .zipcode = "10001",
                .specialties = {"24 Hours"}};
}

// Options "1", "2", "3" unless told otherwise.
Field pharmacyField(std::optional<std::string> prefill = std::nullopt,
                    std::optional<std::string> name = "pharmacy",
                    std::vector<Option> options = {option("1"), option("2"), option("3")}) {
  // A field with no prefill keeps its default value, and a nullopt name makes a nameless field.
  Field field;
  field.type = Type::pharmacySelect;
  field.name = std::move(name);
  field.options = std::move(options);
  if (prefill) field.value = model::PrefillValue{std::move(prefill), std::nullopt};
  return field;
}

// Every detail the view checks is filled in, so the view accepts the pharmacy unless a test resets
// a member. The "Suite 4" second line is there to show that an added option drops it.
Pharmacy pharmacy(const std::string& id) {
  return Pharmacy{.id = id,
                  .addressLine1 = "9 Elm St",
                  .addressLine2 = "Suite 4",
                  .city = "albany",
                  .name = "Found " + id,
                  .specialties = {"Mail Order"},
                  .state = "ny",
                  .zipcode = "12207"};
}

ui::IndexPath row(std::size_t r) {
  return ui::IndexPath{.section = 0, .row = r};
}

// The toolkit solves no constraints: the table gets a frame as tall as its height constraint, so
// every card has its cell.
void layOut(View& view) {
  // A view that was never built has no height constraint, so there is nothing to size and the
  // function returns before dereferencing it.
  if (!view.tableViewHeightConstraint()) return;
  auto& table = *view.tableView();
  // The width is fixed at 320 and the height comes from the constraint. For a built view the
  // constraint equals the content height, so every row gets a cell.
  table.setFrame(ui::Rect{0, 0, 320, view.tableViewHeightConstraint()->constant()});
  table.layoutSubviews();
}

std::vector<std::size_t> selectedRows(const View& view) {
  std::vector<std::size_t> rows;
  for (const auto& path : view.tableView()->indexPathsForSelectedRows()) rows.push_back(path.row);
  return rows;
}

// The rows whose cards are drawn chosen.
std::vector<std::size_t> shownChosen(const View& view) {
  // A row counts only if its card is both selected and painted grey. A selection that was never
  // redrawn does not count.
  const auto grey = uikit::Styles::color(uikit::Styles::Color::greyHighlight);
  std::vector<std::size_t> rows;
  auto& table = *view.tableView();
  for (std::size_t r = 0; r < table.numberOfRows(0); ++r) {
    // The cast yields null when there is no cell or the cell is not a card, and such rows are
    // skipped.
    const auto card = std::dynamic_pointer_cast<shell::UniversalCardCell>(table.cellForRow(row(r)));
    if (card && card->isSelected() && card->cardView()->backgroundColor() == grey) {
      rows.push_back(r);
    }
  }
  return rows;
}

std::vector<std::string> optionValues(const View& view) {
  std::vector<std::string> values;
  // value_or keeps one entry per option, so the vector lines up with the table rows.
  for (const auto& held : view.options()) values.push_back(held.value.value_or("-"));
  return values;
}

class PharmacySelectFieldViewTest : public ::testing::Test {
 protected:
  // Built as a page builds it: made, its delegate set, then its prefill applied.
  std::shared_ptr<View> show(Field field, std::shared_ptr<PharmacyOptionList> list = nullptr) {
    // The delegate must be set before applyPrefill, or the prefill's report would never reach
    // `heard_`.
    auto view = View::make(std::move(field), std::move(list));
    view->setPharmacySelectDelegate(heard_);
    view->applyPrefill();
    fixture_.show(view);
    layOut(*view);
    return view;
  }

  const ComponentFixture fixture_;
  // One recorder serves every case in a loop. Only its reports are cleared between cases; its
  // names and searches keep growing.
  const std::shared_ptr<HeardPharmacyField> heard_ = std::make_shared<HeardPharmacyField>();
};

// ---- choosing

struct Step {
  // A tap selects a row, a reload simulates a trait change, and a search passes `found` to
  // didChoosePharmacy.
  enum class Kind { tap, reload, search } kind;
  std::size_t row = 0;
  std::optional<Pharmacy> found;
};
Step tap(std::size_t r) {
  return {Step::Kind::tap, r, std::nullopt};
}
Step reload() {
  return {Step::Kind::reload, 0, std::nullopt};
}
Step search(Pharmacy found) {
  return {Step::Kind::search, 0, std::move(found)};
}

// Each sequence: the reports in order, the answers to the search, the card chosen in the table and
// on screen, and the cards' order.
TEST_F(PharmacySelectFieldViewTest, ChoicesReportInOrderAndOneCardShowsChosen) {
  // With its ZIP code removed the pharmacy is refused: the case expects false and keeps row 1
  // chosen.
  Pharmacy noZip = pharmacy("7");
  noZip.zipcode.reset();
  // Its id "3" matches an existing option, so the card moves to the top instead of a new card
  // being added.
  Pharmacy known = pharmacy("3");
  struct Case {
    std::string name;
    // A prefill of "9" matches no option, so it reports nothing and chooses nothing.
    std::optional<std::string> prefill;
    std::vector<Step> steps;
    // Values in report order. {} is the nullopt reported when a choice is cleared, and it comes
    // before the next choice, e.g. "1", {}, "2". A search result replaces a choice without one,
    // and a reload never repeats the prefill.
    Reports reports;
    // What each search step's didChoosePharmacy returned.
    std::vector<bool> taken;
    // Expected in both the table's selection and the drawn highlight.
    std::vector<std::size_t> chosen;
    std::vector<std::string> order;
  } const cases[] = {
      {"prefill matches 2", "2", {}, {"2"}, {}, {1}, {"1", "2", "3"}},
      {"prefill, then a reload", "2", {reload()}, {"2"}, {}, {1}, {"1", "2", "3"}},
      {"prefill matching nothing", "9", {reload()}, {}, {}, {}, {"1", "2", "3"}},
      {"A then B", {}, {tap(0), tap(1)}, {"1", {}, "2"}, {}, {1}, {"1", "2", "3"}},
      {"A then A", {}, {tap(0), tap(0)}, {"1", {}}, {}, {}, {"1", "2", "3"}},
      {"A, B, then A",
       {},
       {tap(0), tap(1), tap(0)},
       {"1", {}, "2", {}, "1"},
       {},
       {0},
       {"1", "2", "3"}},
      {"prefill 2, choose 3, reload",
       "2",
       {tap(2), reload()},
       {"2", {}, "3"},
       {},
       {2},
       {"1", "2", "3"}},
      {"search finds a new id",
       {},
       {search(pharmacy("9"))},
       {"9"},
       {true},
       {0},
       {"9", "1", "2", "3"}},
      {"search finds option 3",
       {},
       {tap(0), search(known)},
       {"1", "3"},
       {true},
       {0},
       {"3", "1", "2"}},
      {"search finds one without ZIP code",
       {},
       {tap(1), search(noZip)},
       {"2"},
       {false},
       {1},
       {"1", "2", "3"}},
      {"an add, then a reload",
       "2",
       {search(pharmacy("9")), reload()},
       {"2", "9"},
       {true},
       {0},
       {"9", "1", "2", "3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reports from the previous case's view would otherwise carry over.
    heard_->reports.clear();
    const auto view = show(pharmacyField(c.prefill));
    std::vector<bool> taken;
    for (const auto& step : c.steps) {
      switch (step.kind) {
        case Step::Kind::tap:
          ASSERT_TRUE(drive::tapRow(*view->tableView(), row(step.row)));
          break;
        case Step::Kind::reload:
          // A trait change with no previous collection is the reload. The cases expect it to keep
          // the choice and not report again.
          view->traitCollectionDidChange(std::nullopt);
          break;
        case Step::Kind::search:
          taken.push_back(view->didChoosePharmacy(*step.found));
          break;
      }
      // An add grows the table by a row, so the frame is set again before anything reads cells.
      layOut(*view);
    }
    EXPECT_EQ(heard_->reports, c.reports);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(selectedRows(*view), c.chosen);
    EXPECT_EQ(shownChosen(*view), c.chosen);
    EXPECT_EQ(optionValues(*view), c.order);
    // A value is held exactly when a row is chosen, including after "A then A" clears it.
    EXPECT_EQ(view->chosenValue().has_value(), !c.chosen.empty());
    // Taken off screen so the next case's view is the only one shown.
    view->removeFromSuperview();
  }
}

// The card moved up keeps its own texts; a new one takes the pharmacy's without its second line.
TEST_F(PharmacySelectFieldViewTest, AnAddedPharmacyKeepsTheTextsOfTheCardItMoves) {
  const auto view = show(pharmacyField());
  auto renamed = pharmacy("2");
  renamed.name = "Another Name";
  // Id "2" matches an option, so that option's own label and address stay, not "Another Name" or
  // "9 Elm St".
  ASSERT_TRUE(view->didChoosePharmacy(renamed));
  EXPECT_EQ(view->options()[0].value, "2");
  EXPECT_EQ(view->options()[0].label, "Pharmacy 2");
  EXPECT_EQ(view->options()[0].addressLine1, "2 Main St");

  // A new id becomes a new top option built from the pharmacy: its name becomes the label, and its
  // second address line is dropped.
  ASSERT_TRUE(view->didChoosePharmacy(pharmacy("9")));
  const auto& added = view->options()[0];
  EXPECT_EQ(added.label, "Found 9");
  EXPECT_EQ(added.addressLine1, "9 Elm St");
  EXPECT_FALSE(added.addressLine2);
  EXPECT_EQ(added.zipcode, "12207");
  EXPECT_EQ(added.specialties, (std::vector<std::string>{"Mail Order"}));
  layOut(*view);
  const auto card =
      std::dynamic_pointer_cast<shell::UniversalCardCell>(view->tableView()->cellForRow(row(0)));
  ASSERT_TRUE(card);
  EXPECT_EQ(card->nameLabel()->text(), "Found 9");
  // The details join the first address line, the city capitalised and the state uppercased: "9 Elm
  // St", "albany", "ny" gives "9 Elm St Albany, NY".
  EXPECT_EQ(card->detailsLabel()->text(), "9 Elm St Albany, NY");
  EXPECT_EQ(view->previouslySelectedCell(), card);
  // Both adds were reported under the field's name.
  EXPECT_EQ(heard_->names, (std::vector<std::string>(2, "pharmacy")));
}

// Each missing detail refuses the pharmacy and leaves the field as it was.
TEST_F(PharmacySelectFieldViewTest, APharmacyLackingADetailIsNotTaken) {
  const auto view = show(pharmacyField("2"));
  // Each of the six optional members is removed in turn through a pointer to member.
  for (auto Pharmacy::*member : {&Pharmacy::addressLine1, &Pharmacy::city, &Pharmacy::state,
                                 &Pharmacy::zipcode, &Pharmacy::id, &Pharmacy::name}) {
    auto lacking = pharmacy("9");
    (lacking.*member).reset();
    EXPECT_FALSE(view->didChoosePharmacy(lacking));
  }
  // No refused pharmacy adds an option or a report; only the prefill's "2" was heard.
  EXPECT_EQ(optionValues(*view), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(heard_->reports, Reports{"2"});
  EXPECT_EQ(view->chosenValue(), "2");
}

// After an add the page is back at its top, under its top inset; the prefill no longer applies.
TEST_F(PharmacySelectFieldViewTest, AnAddScrollsThePageToItsTop) {
  auto page = std::make_shared<ui::ScrollView>();
  auto stack = std::make_shared<ui::StackView>();
  page->addSubview(stack);
  // A top inset of 20 with an offset of 400 leaves the page scrolled well down.
  page->setContentInset(ui::EdgeInsets{20, 0, 0, 0});
  page->setContentOffset({0, 400});
  fixture_.show(page);
  // Built without show(): there is no shared list and no applyPrefill before the add.
  auto view = View::make(pharmacyField("2"));
  view->setPharmacySelectDelegate(heard_);
  stack->addArrangedSubview(view);
  ASSERT_TRUE(view->didChoosePharmacy(pharmacy("9")));
  // The top under a 20-point inset is y = -20.
  EXPECT_EQ(page->contentOffset(), (ui::Point{0, -20}));
  EXPECT_FALSE(view->shouldPrefill());
  view->applyPrefill();
  // After the add the prefill "2" is ignored, so "9" is the only report.
  EXPECT_EQ(heard_->reports, Reports{"9"}) << "the prefill no longer applies";
}

// A held answer chooses its card without a report and turns the prefill off.
TEST_F(PharmacySelectFieldViewTest, AHeldAnswerIsShownWithoutAReport) {
  auto view = View::make(pharmacyField("2"));
  view->setPharmacySelectDelegate(heard_);
  // The answer comes before applyPrefill. It wins over prefill "2" and is shown without a report.
  view->showAnswer(FormAnswer("3"));
  view->applyPrefill();
  fixture_.show(view);
  layOut(*view);
  EXPECT_TRUE(heard_->reports.empty());
  // Row 2 holds option "3".
  EXPECT_EQ(selectedRows(*view), (std::vector<std::size_t>{2}));
  EXPECT_EQ(shownChosen(*view), (std::vector<std::size_t>{2}));
  view->showAnswer(FormAnswer(std::vector<std::string>{"1"}));
  // A list-valued answer leaves the chosen value unchanged.
  EXPECT_EQ(view->chosenValue(), "3") << "a list is no pharmacy";
}

// ---- the list, shared

// Two views of one field share their list: the second shows what the first added, and the list
// takes the record's options only once.
TEST_F(PharmacySelectFieldViewTest, ViewsOfOneFieldShareTheAddedPharmacies) {
  PharmacyOptionLists lists;
  const auto list = lists.forField("pharmacy");
  const auto first = show(pharmacyField(), list);
  // The add is stored in the shared list, not only in the first view.
  ASSERT_TRUE(first->didChoosePharmacy(pharmacy("9")));
  first->removeFromSuperview();
  const auto second = show(pharmacyField(), lists.forField("pharmacy"));
  EXPECT_EQ(optionValues(*second), (std::vector<std::string>{"9", "1", "2", "3"}));
  // Both calls for "pharmacy" returned the same list, so the record's options were added once.
  EXPECT_EQ(lists.size(), 1U);
  // An unknown name gets a list of its own, which starts empty.
  EXPECT_EQ(lists.forField("other")->options().size(), 0U);
}

// ---- building and the button

TEST_F(PharmacySelectFieldViewTest, CardsShowEachPharmacyAndTheButtonFollows) {
  const auto view = show(pharmacyField());
  ASSERT_TRUE(view->isBuilt());
  const auto& arranged = view->stackView()->arrangedSubviews();
  // The table comes first and the button follows it in the stack.
  ASSERT_EQ(arranged.size(), 2U);
  EXPECT_EQ(arranged[0], view->tableView());
  EXPECT_EQ(arranged[1], view->addPharmacyButton());
  EXPECT_EQ(view->stackView()->spacing(), View::kStackSpacing);
  EXPECT_FALSE(view->tableView()->allowsMultipleSelection());
  EXPECT_FALSE(view->tableView()->isScrollEnabled());
  // The table is as tall as its content and does not scroll, so every card stays visible in the
  // page.
  EXPECT_EQ(view->tableViewHeightConstraint()->constant(), view->tableView()->contentSize().height);
  const auto card =
      std::dynamic_pointer_cast<shell::UniversalCardCell>(view->tableView()->cellForRow(row(1)));
  ASSERT_TRUE(card);
  EXPECT_EQ(card->nameLabel()->text(), "Pharmacy 2");
  EXPECT_EQ(card->detailsLabel()->text(), "2 Main St New York, NY");
  // The option's "24 Hours" specialty fills the tag stack.
  EXPECT_EQ(card->tagStackView()->arrangedSubviews().empty(), false);
  EXPECT_EQ(card->reuseIdentifier(), "universalCardCell");
  const auto& button = *view->addPharmacyButton();
  EXPECT_EQ(button.title(), "ADD PHARMACY");
  EXPECT_EQ(button.accessibilityLabel(), "Tap to find and add a pharmacy");
  EXPECT_FALSE(view->isActive());
}

TEST_F(PharmacySelectFieldViewTest, WithoutOptionsTheButtonSitsUnderAnEmptyTable) {
  const auto view = show(pharmacyField(std::nullopt, "pharmacy", {}));
  // No options means a table of height zero, with the button still last.
  EXPECT_EQ(view->tableViewHeightConstraint()->constant(), 0);
  EXPECT_EQ(view->tableView()->numberOfRows(0), 0U);
  EXPECT_EQ(view->stackView()->arrangedSubviews().back(), view->addPharmacyButton());
}

TEST_F(PharmacySelectFieldViewTest, AFieldOfAnotherTypeStaysEmpty) {
  auto field = pharmacyField("2");
  field.type = Type::select;
  const auto view = show(field);
  EXPECT_FALSE(view->isBuilt());
  EXPECT_TRUE(view->subviews().empty());
  // The check passes whether the call returns false or leaves "9" off the top, since a view that
  // was never built has no table to update.
  EXPECT_FALSE(view->didChoosePharmacy(pharmacy("9")) && !view->options().empty() &&
               view->options()[0].value == "9");
  EXPECT_TRUE(heard_->reports.empty());
}

// ADD PHARMACY hands this view to the host's search; without a host nothing happens.
TEST_F(PharmacySelectFieldViewTest, AddPharmacyAsksTheHostForTheSearch) {
  const auto view = show(pharmacyField());
  ASSERT_TRUE(drive::tap(*view->addPharmacyButton()));
  ASSERT_EQ(heard_->searches.size(), 1U);
  // The raw pointers are compared through the delegate base that the host receives.
  EXPECT_EQ(heard_->searches[0].get(), static_cast<PharmacySelectSearchDelegate*>(view.get()));
  view->setPharmacySelectDelegate({});
  // With an empty delegate the tap still succeeds, but no search is asked for.
  EXPECT_TRUE(drive::tap(*view->addPharmacyButton()));
  EXPECT_EQ(heard_->searches.size(), 1U);
}

// A field without a name reports nothing: not its prefill, not a tap, not a search result.
TEST_F(PharmacySelectFieldViewTest, AFieldWithoutANameReportsNothing) {
  const auto view = show(pharmacyField("2", std::nullopt));
  // The tap's result is not asserted; a nameless field does not select the row.
  drive::tapRow(*view->tableView(), row(0));
  // The call returns true, yet the options, selection and reports all stay unchanged.
  EXPECT_TRUE(view->didChoosePharmacy(pharmacy("9")));
  EXPECT_TRUE(heard_->reports.empty());
  EXPECT_TRUE(selectedRows(*view).empty());
  EXPECT_EQ(optionValues(*view), (std::vector<std::string>{"1", "2", "3"}));
}

// A text-size change sets the button's title again and keeps the choice.
TEST_F(PharmacySelectFieldViewTest, ATextSizeChangeKeepsTheTitleAndTheChoice) {
  const auto view = show(pharmacyField("2"));
  // The text size is global, so it is set back to large at the end.
  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityLarge);
  layOut(*view);
  EXPECT_EQ(view->addPharmacyButton()->title(), "ADD PHARMACY");
  EXPECT_EQ(heard_->reports, Reports{"2"});
  // Row 1, the prefilled "2", is still drawn chosen, and the prefill was not reported again.
  EXPECT_EQ(shownChosen(*view), (std::vector<std::size_t>{1}));
  drive::setContentSizeCategory(ui::ContentSizeCategory::large);
}

}  // namespace pharmacy_select_field_view_test
}  // namespace halvoran::forms
