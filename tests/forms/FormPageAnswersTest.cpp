/*
 * Tests how FormPageBuilder moves answers between a form model and its page: prefills written on
 * the first build, held answers shown when a page is built again, buttons enabled after each
 * change, reports from field views stored in the model, and a request guard that lets one request
 * run at a time. Each test shows a page through the fixture's ShownPage, which hosts the builder
 * in a key window and settles the UI. It then reads the model's formResults and signatures and the
 * state of the views. Helpers make a picture, put a list prefill on a field, and read button
 * states and the selected rows of option tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FormPageFixture.h"
#include "support/ui/TableDriver.h"
#include "support/ui/TextDriver.h"

namespace halvoran::forms {
namespace form_page_answers_test {

using namespace form_page_fixture;  // NOLINT(google-build-using-namespace)
namespace drive = ui::test_support;
using Answers = FormModel::Answers;
using Texts = std::vector<std::string>;

ui::Image aPicture() {
  // Made once and kept in a static, so every call wraps the same bitmap.
  static const auto pixels = std::make_shared<const platform::Bitmap>(
      platform::Bitmap{3, 1, std::vector<std::uint8_t>(12, 255), 1.0});
  return ui::Image::bitmap(pixels);
}

Field withList(Field made, Texts list) {
  // PrefillValue holds a text and a list; this sets only the list and leaves the text empty.
  made.value = model::PrefillValue{std::nullopt, std::move(list)};
  return made;
}

// Enabled states in the order of the page's screen buttons, for example "next", "skip", "submit"
// in the button test.
std::vector<bool> enabledStates(const FormPageBuilder& page) {
  std::vector<bool> states;
  for (const auto& made : page.screenButtons()) states.push_back(made->isEnabled());
  return states;
}

// Row numbers of the selected rows, sorted so that comparisons do not depend on the order the
// table reports them in.
std::vector<std::size_t> chosenRows(const ui::ViewPtr& view) {
  std::vector<std::size_t> rows;
  const auto table = std::dynamic_pointer_cast<OptionTableFieldView>(view)->tableView();
  for (const auto& path : table->indexPathsForSelectedRows()) rows.push_back(path.row);
  std::ranges::sort(rows);
  return rows;
}

// The first build writes the prefills: a text replaces what the model holds (the empty text takes
// it away), a list is added to it; other kinds write nothing.
TEST(FormPageAnswers, FirstBuildWritesThePrefills) {
  const drive::UiEnvironment env;
  auto hidden = field(Type::hidden, "hidden", false, "h");
  const auto screen = screenOf({
      field(Type::text, "cleared", false, ""),
      field(Type::text, "replaced", false, "abc"),
      field(Type::textArea, "kept"),
      withList(optionField(Type::multiSelect, "list"), {"a", "b"}),
      field(Type::date, "day", false, "2024-03-06T12:00:00Z"),
      hidden,
      field(Type::signature, "sig", false, "ignored"),
  });
  const auto form =
      modelOf({screen}, "Form",
              {{"cleared", "old"}, {"replaced", "old"}, {"kept", "old"}, {"list", Texts{"x"}}});
  const ShownPage shown(screen, form, FormPagePolicy::reference());
  // Traced: "cleared" held "old" and its empty prefill removes it; "replaced" becomes "abc";
  // "kept" has no prefill and stays "old"; the list {"x"} gets "a","b" added after it; the date
  // prefill is written as its text; the hidden and signature prefills write nothing.
  const Answers expected{{"replaced", "abc"},
                         {"kept", "old"},
                         {"list", Texts{"x", "a", "b"}},
                         {"day", "2024-03-06T12:00:00Z"}};
  EXPECT_EQ(form->formResults(), expected);
}

// A page built again (pushed again after going back past it) writes nothing and shows on each
// field what the model holds under its name, without a report.
TEST(FormPageAnswers, PageBuiltAgainShowsTheHeldAnswers) {
  const drive::UiEnvironment env;
  auto radio = optionField(Type::radio, "cleared");
  radio.value = model::PrefillValue{"a", std::nullopt};
  const auto screen = screenOf({
      withList(optionField(Type::multiSelect, "list"), {"a", "b"}),
      field(Type::text, "text", false, "prefilled"),
      optionField(Type::radio, "radio"),
      optionField(Type::multiSelect, "ticks"),
      field(Type::date, "day"),
      field(Type::signature, "sig"),
      withList(optionField(Type::multiSelect, "unticked"), {"a", "b"}),
      radio,
  });
  const auto form = modelOf({screen});
  { const ShownPage first(screen, form, FormPagePolicy::reference()); }
  // The first build, which has already ended, wrote the list prefill.
  EXPECT_EQ(form->formResults().at("list"), FormAnswer(Texts{"a", "b"}));
  form->formResults().insert_or_assign("text", "typed");
  form->formResults().insert_or_assign("radio", "b");
  form->formResults().insert_or_assign("ticks", Texts{"c", "a"});
  form->formResults().insert_or_assign("day", "2024-03-06T12:00:00Z");
  form->signatures().insert_or_assign("sig", aPicture());
  // The patient takes "a" away from a prefilled list, which leaves {"b"}.
  form->removeSelection("unticked", "a");
  // Takes away the "a" that the radio's text prefill wrote on the first build.
  form->formResults().erase("cleared");
  const auto held = form->formResults();

  // The second build must write no prefills, so the held answers come through unchanged.
  const ShownPage again(screen, form, FormPagePolicy::reference());
  EXPECT_EQ(form->formResults(), held);
  EXPECT_EQ(form->signatures().size(), 1U);
  const auto& views = again.page().fieldViews();
  ASSERT_EQ(views.size(), 8U);
  // Options are a, b, c in rows 0, 1, 2: the list {"a","b"} selects rows 0 and 1.
  EXPECT_EQ(chosenRows(views[0]), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(
      std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(views[1])->textField()->text(),
      "typed");
  EXPECT_EQ(chosenRows(views[2]), std::vector<std::size_t>{1});
  // {"c","a"} selects rows 2 and 0, which chosenRows returns sorted.
  EXPECT_EQ(chosenRows(views[3]), (std::vector<std::size_t>{0, 2}));
  // A fresh date view showing the same answer gives the expected text, so the test does not depend
  // on the date format.
  const auto shownDay = ActionMessageDateFieldView::make(field(Type::date, "day"));
  shownDay->showAnswer(FormAnswer("2024-03-06T12:00:00Z"));
  EXPECT_EQ(
      std::dynamic_pointer_cast<ActionMessageDateFieldView>(views[4])->dateTextField()->text(),
      shownDay->dateTextField()->text());
  // Rules out a match between two empty texts.
  EXPECT_FALSE(shownDay->dateTextField()->text().empty());
  // The signature view shows the picture held in the model's signatures.
  EXPECT_TRUE(std::dynamic_pointer_cast<ActionMessageSignatureFieldView>(views[5])
                  ->signatureImgView()
                  ->image());
  // What the patient took away stays away, though the fields have prefills.
  EXPECT_EQ(chosenRows(views[6]), std::vector<std::size_t>{1});
  // The radio's answer was erased, so no row is chosen even though its prefill is "a".
  EXPECT_TRUE(chosenRows(views[7]).empty());
}

// Buttons that validate follow the model's check; a button that skips it is never touched; the
// pass stops at a button whose identifier is missing or names no screen button.
TEST(FormPageAnswers, ButtonsFollowTheCheckUntilThePassStops) {
  struct Case {
    const char* what;
    std::vector<Field> fields;
    Answers answers;
    std::function<void(FormPageBuilder&)> meddle;  // after the build, before the pass
    std::vector<bool> enabled;                     // "next", "skip", "submit"
  } const cases[] = {
      {"no fields", {}, {}, {}, {true, true, true}},
      {"required text empty", {field(Type::text, "t", true)}, {}, {}, {false, true, false}},
      {"required text answered",
       {field(Type::text, "t", true)},
       {{"t", "x"}},
       {},
       {true, true, true}},
      {"required hidden",
       {field(Type::hidden, "h", true, "prefill")},
       {},
       {},
       {false, true, false}},
      {"required password", {field(Type::password, "p", true)}, {}, {}, {false, true, false}},
      {"required field without a name",
       {test_support::makeField(Type::text, std::nullopt)},
       {},
       {},
       {true, true, true}},
      {"required signature", {field(Type::signature, "s", true)}, {}, {}, {false, true, false}},
      {"identifier matching nothing",
       {field(Type::text, "t", true)},
       {},
       [](FormPageBuilder& page) { page.screenButtons()[1]->setAccessibilityIdentifier("other"); },
       {false, true, true}},
      {"no identifier",
       {field(Type::text, "t", true)},
       {},
       [](FormPageBuilder& page) { page.screenButtons()[0]->setAccessibilityIdentifier({}); },
       {true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const drive::UiEnvironment env;
    // "skip" skips validation, so it stays enabled in every case.
    const auto screen =
        screenOf(c.fields, {button("next"), button("skip", true), button("submit")});
    const ShownPage shown(screen, modelOf({screen}, "Form", c.answers),
                          FormPagePolicy::reference());
    auto& page = shown.page();
    // Meddling cases first enable all buttons, so a button the pass never reaches keeps true.
    // Renaming "skip" stops the pass there, so "submit" stays true; clearing the identifier of
    // "next" stops it at the first button.
    if (c.meddle) {
      for (const auto& made : page.screenButtons()) made->setEnabled(true);
      c.meddle(page);
      page.updateButtonStates();
    }
    EXPECT_EQ(enabledStates(page), c.enabled);
  }
}

// Each report stores, replaces or removes the answer under its name, then sets the buttons.
TEST(FormPageAnswers, ReportsStoreReplaceAndRemoveAnswers) {
  const drive::UiEnvironment env;
  // Only "t" is required, so button 0 is enabled exactly when "t" holds an answer.
  const auto screen = screenOf({field(Type::text, "t", true)});
  const auto form = modelOf({screen});
  const ShownPage shown(screen, form, FormPagePolicy::reference());
  auto& page = shown.page();
  struct Step {
    const char* what;
    std::function<void()> report;
    Answers answers;
    std::size_t signatures;
    bool enabled;
  } const steps[] = {
      {"text", [&] { page.textInputChanged("t", "a"); }, {{"t", "a"}}, 0, true},
      {"text replaced", [&] { page.textAreaChanged("t", "b"); }, {{"t", "b"}}, 0, true},
      {"empty text", [&] { page.textInputChanged("t", ""); }, {}, 0, false},
      {"select", [&] { page.selectOptionSelected("t", "s"); }, {{"t", "s"}}, 0, true},
      {"no text", [&] { page.textAreaChanged("t", std::nullopt); }, {}, 0, false},
      {"date",
       [&] { page.dateSelected("d", "2024-01-01T00:00:00Z"); },
       {{"d", "2024-01-01T00:00:00Z"}},
       0,
       false},
      {"radio",
       [&] { page.radioOptionSelected("t", "r"); },
       {{"d", "2024-01-01T00:00:00Z"}, {"t", "r"}},
       0,
       true},
      {"radio empty",
       [&] { page.radioOptionSelected("t", ""); },
       {{"d", "2024-01-01T00:00:00Z"}},
       0,
       false},
      {"pharmacy", [&] { page.pharmacyFieldValueChanged("d", std::nullopt); }, {}, 0, false},
      {"tick", [&] { page.multiSelectOptionSelected("t", "a"); }, {{"t", Texts{"a"}}}, 0, true},
      {"tick again",
       [&] { page.multiSelectOptionSelected("t", "b"); },
       {{"t", Texts{"a", "b"}}},
       0,
       true},
      {"untick", [&] { page.multiSelectOptionDeselected("t", "a"); }, {{"t", Texts{"b"}}}, 0, true},
      {"untick last", [&] { page.multiSelectOptionDeselected("t", "b"); }, {}, 0, false},
      {"signature", [&] { page.signatureChanged("s", aPicture()); }, {}, 1, false},
      {"no signature", [&] { page.signatureChanged("s", std::nullopt); }, {}, 0, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.report();
    EXPECT_EQ(form->formResults(), step.answers);
    EXPECT_EQ(form->signatures().size(), step.signatures);
    EXPECT_EQ(page.screenButtons().at(0)->isEnabled(), step.enabled);
  }
}

// A field view reports to the builder: typing into the page's text field answers the field.
TEST(FormPageAnswers, FieldViewsReportToTheBuilder) {
  const drive::UiEnvironment env;
  const auto screen = screenOf({field(Type::text, "t", true), optionField(Type::radio, "r")});
  const auto form = modelOf({screen});
  // This test uses the internal policy rather than the reference one.
  const ShownPage shown(screen, form, FormPagePolicy::internal());
  const auto& views = shown.page().fieldViews();
  const auto text = std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(views.at(0));
  // Focus, typing and ending editing make the text view report "hello".
  ASSERT_TRUE(drive::focus(*text->textField()));
  drive::type(*text->textField(), "hello");
  drive::endEditing(*shown.host->view());
  const auto radio = std::dynamic_pointer_cast<OptionTableFieldView>(views.at(1));
  // A frame and a layout give the table rows that can be tapped; row 2 is option "c".
  radio->tableView()->setFrame(ui::Rect{0, 0, 320, 300});
  radio->tableView()->layoutSubviews();
  ASSERT_TRUE(drive::tapRow(*radio->tableView(), ui::IndexPath{.section = 0, .row = 2}));
  EXPECT_EQ(form->formResults(), (Answers{{"t", "hello"}, {"r", "c"}}));
  // The required "t" now has an answer, so the first button is enabled.
  EXPECT_TRUE(shown.page().screenButtons().at(0)->isEnabled());
}

// One request at a time: taps while it runs are refused and the button keeps loading whatever is
// reported meanwhile; its end lets the button follow the check again.
TEST(FormPageAnswers, RequestGuardHoldsOneRequestAtATime) {
  struct Case {
    const char* what;
    bool clearMeanwhile;
    bool enabledAfter;
  } const cases[] = {{"answers kept", false, true}, {"required answer cleared", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const drive::UiEnvironment env;
    const auto screen = screenOf({field(Type::text, "t", true)}, {button("send"), button("other")});
    const ShownPage shown(screen, modelOf({screen}, "Form", {{"t", "x"}}),
                          FormPagePolicy::reference());
    auto& page = shown.page();
    // The guard allows one running request for the whole page.
    auto guard = page.makeRequestGuard();
    const auto& send = page.screenButtons().at(0);
    int requests = 0;
    const auto tapSend = [&] {
      // begin succeeds only when no request is running.
      if (guard.begin(send)) ++requests;
    };
    tapSend();
    // A started request puts the button into loading and disables it.
    EXPECT_TRUE(send->loading());
    EXPECT_FALSE(send->isEnabled());
    tapSend();
    // Another button is refused too while the request runs.
    EXPECT_FALSE(guard.begin(page.screenButtons().at(1)));
    EXPECT_EQ(requests, 1);
    // While the request runs, a report keeps send loading and disabled, but the other button
    // follows the check: it stays enabled only if "t" is still answered.
    page.textInputChanged("t", c.clearMeanwhile ? "" : "y");
    EXPECT_TRUE(send->loading());
    EXPECT_FALSE(send->isEnabled());
    EXPECT_EQ(page.screenButtons().at(1)->isEnabled(), !c.clearMeanwhile);
    // Ending the request stops loading and lets send follow the check again.
    guard.end();
    EXPECT_FALSE(send->loading());
    EXPECT_EQ(send->isEnabled(), c.enabledAfter);
    EXPECT_FALSE(guard.running());
    // With no request running, a new tap starts one.
    tapSend();
    EXPECT_EQ(requests, 2);
  }
}

}  // namespace form_page_answers_test
}  // namespace halvoran::forms
