/*
 * Tests FormModel and ActionMessageFormModel: which fields and screens pass under each model's
 * rule, how addSelection and removeSelection edit a list answer, how next and previous screens are
 * found in the form by screen id, how noteScreenBuilt remembers screens per model, and how the
 * success callback is kept and, by default, dismisses the installed HUD on the main queue. Small
 * helpers build fields, form records and screens. Table-driven tests run each row under
 * SCOPED_TRACE so that a failure names its case. The callback fixture installs a recording HUD and
 * puts the earlier HUD back when each test ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/effects/EffectPorts.h"
#include "forms/model/ActionMessageFormModel.h"
#include "forms/model/FormModel.h"
#include "platform/dispatch/Runtime.h"
#include "platform/graphics/Bitmap.h"
#include "support/ui/UiDriver.h"
#include "uikit/helpers/InstalledHud.h"

namespace halvoran::forms {
namespace form_model_test {
namespace form_model_test {

using model::ActionMessages;
using model::ActionMessagesFieldType;
using Screen = FormModel::Screen;
using Field = FormModel::Field;
namespace drive = ui::test_support;

// A small bitmap image stored as a signature; the tests only need one to be present under a
// field's name.
ui::Image signatureImage() {
  return ui::Image::bitmap(std::make_shared<const platform::Bitmap>(
      platform::Bitmap{2, 1, std::vector<std::uint8_t>(8, 0xFF), 1.0}));
}

// Builds a field with a fixed label. Required, name and type may each be left unset, which lets
// the cases tell "not set" apart from false.
Field makeField(std::optional<bool> required, std::optional<std::string> name,
                std::optional<ActionMessagesFieldType> type) {
  Field field;
  field.label = "Label";
  field.required = required;
  field.name = std::move(name);
  field.type = type;
  return field;
}

// Puts the screens into a record's form so that next and previous have a list to walk; tests that
// want a record without a form pass ActionMessages{} instead.
ActionMessages formOf(const std::vector<std::shared_ptr<const Screen>>& screens) {
  ActionMessages record;
  auto form = std::make_shared<ActionMessages::Form>();
  form->screens = screens;
  record.form = std::move(form);
  return record;
}

// Each call goes through Screen::make, so two screens with the same body still differ by id, which
// the screen-order tests rely on.
std::shared_ptr<const Screen> screenWithBody(std::string body) {
  return std::make_shared<const Screen>(Screen::make(std::nullopt, std::move(body)));
}

// ---- the field test

struct FieldCase {
  std::string name;
  std::optional<bool> required;
  // When false, the field gets no name, so no answer or picture can be found for it.
  bool named;
  bool answered;     // an answer under the field's name
  bool signature;    // of type "signature", else "text" (or no type at all, see below)
  bool withPicture;  // a signature under the field's name
  // The plain model tests a signature field by its answer like any other field:
  // "RequiredSignatureWithOnlyAnAnswer" passes, "RequiredSignatureWithAPicture" fails.
  bool formModelPasses;
  // The stream model tests a signature field by its picture and ignores the answer; text fields
  // still go by the answer, so "RequiredTextWithOnlyAPicture" fails in both models.
  bool actionMessageModelPasses;
};

// Unset or false required passes unanswered in both models, and so does a required field without a
// name; only required, named fields can fail.
const std::vector<FieldCase> kFieldCases = {
    {"OptionalUnansweredText", std::nullopt, true, false, false, false, true, true},
    {"NotRequiredUnansweredText", false, true, false, false, false, true, true},
    {"RequiredUnansweredText", true, true, false, false, false, false, false},
    {"RequiredAnsweredText", true, true, true, false, false, true, true},
    {"RequiredTextWithOnlyAPicture", true, true, false, false, true, false, false},
    {"RequiredWithoutNameAlwaysPasses", true, false, false, false, false, true, true},
    {"RequiredSignatureWithOnlyAnAnswer", true, true, true, true, false, true, false},
    {"RequiredSignatureWithAPicture", true, true, false, true, true, false, true},
    {"RequiredSignatureWithBoth", true, true, true, true, true, true, true},
    {"RequiredSignatureWithNeither", true, true, false, true, false, false, false},
    {"OptionalSignatureWithNeither", std::nullopt, true, false, true, false, true, true},
    {"NotRequiredSignatureWithNeither", false, true, false, true, false, true, true},
    {"RequiredSignatureWithoutName", true, false, false, true, false, true, true},
};

// Each case builds one field named "f" (or with no name), gives both models the same answers, and
// makes a screen holding only that field, so the field test and the screen test must give the same
// result.
TEST(FormModelFields, EachModelTestsAFieldByItsOwnRule) {
  for (const auto& c : kFieldCases) {
    SCOPED_TRACE(c.name);
    const auto type =
        c.signature ? ActionMessagesFieldType::signature : ActionMessagesFieldType::text;
    const auto field =
        makeField(c.required, c.named ? std::optional<std::string>("f") : std::nullopt, type);
    FormModel::Answers answers;
    if (c.answered) answers.emplace("f", "yes");
    // The third argument is the patient; an empty ActionMessages is enough because testing a field
    // needs no form.
    auto plain = std::make_shared<FormModel>(ActionMessages{}, answers, 7);
    auto stream = std::make_shared<ActionMessageFormModel>(ActionMessages{}, answers, 7);
    // Only the stream model gets the picture, so the plain model's result cannot come from it.
    if (c.withPicture) stream->signatures().emplace("f", signatureImage());
    // Screen::make takes the fields as its fourth argument; the first three are left empty.
    const auto screen = Screen::make({}, {}, {}, {field});

    EXPECT_EQ(plain->isFieldValid(field), c.formModelPasses);
    EXPECT_EQ(plain->validate(screen), c.formModelPasses);
    EXPECT_EQ(stream->isFieldValid(field), c.actionMessageModelPasses);
    EXPECT_EQ(stream->validate(screen), c.actionMessageModelPasses);
    // Called through the base, the stream model keeps its own screen test.
    EXPECT_EQ(static_cast<const FormModel&>(*stream).validate(screen), c.actionMessageModelPasses);
  }
}

TEST(FormModelFields, AnyKindOfAnswerCountsAndAFieldWithoutTypeIsTestedByItsAnswer) {
  // "list" holds a list answer and "text" holds an empty text; both count as answered.
  auto model = std::make_shared<ActionMessageFormModel>(
      ActionMessages{}, FormModel::Answers{{"list", std::vector<std::string>{"a"}}, {"text", ""}},
      1);
  EXPECT_TRUE(model->isFieldValid(makeField(true, "list", ActionMessagesFieldType::multiSelect)));
  // With no type, the field is tested by its answer, and even an empty text passes; "other" at the
  // next line has no answer and fails.
  EXPECT_TRUE(model->isFieldValid(makeField(true, "text", std::nullopt)));
  EXPECT_FALSE(model->isFieldValid(makeField(true, "other", std::nullopt)));
}

TEST(FormModelFields, AScreenPassesOnlyWhenEveryFieldDoes) {
  // Only "a" is answered: field a passes, b is required and fails, and the optional c passes
  // without an answer.
  auto model = std::make_shared<FormModel>(ActionMessages{}, FormModel::Answers{{"a", "1"}}, 1);
  const auto a = makeField(true, "a", ActionMessagesFieldType::text);
  const auto b = makeField(true, "b", ActionMessagesFieldType::text);
  const auto optional = makeField(std::nullopt, "c", ActionMessagesFieldType::text);
  // A screen with no fields passes.
  EXPECT_TRUE(model->validate(Screen::make()));
  EXPECT_TRUE(model->validate(Screen::make({}, {}, {}, {a, optional})));
  EXPECT_FALSE(model->validate(Screen::make({}, {}, {}, {a, b, optional})));
  // The failing field fails the screen whether it comes first or after a passing one.
  EXPECT_FALSE(model->validate(Screen::make({}, {}, {}, {b, a})));
}

// ---- choosing and unchoosing options

struct SelectionStep {
  bool add;
  std::string value;
};

struct SelectionCase {
  std::string name;
  std::optional<FormAnswer> before;
  std::vector<SelectionStep> steps;
  std::optional<FormAnswer> after;  // nothing: the key is gone
};

using List = std::vector<std::string>;

// Each case puts "before" under "m", runs the steps in order and expects "after", where nullopt
// means the key is gone. Example: {"a","b","a"} with a remove of "a" drops only the first "a" and
// leaves {"b","a"}. A remove on a text answer leaves it as it is, but an add replaces the text
// with a one-item list.
const std::vector<SelectionCase> kSelectionCases = {
    {"AddToNothingMakesAList", std::nullopt, {{true, "a"}}, List{"a"}},
    {"AddsKeepTheirOrder", std::nullopt, {{true, "b"}, {true, "a"}}, List{"b", "a"}},
    {"TheSameValueTwiceIsKeptTwice", std::nullopt, {{true, "a"}, {true, "a"}}, List{"a", "a"}},
    {"OneRemoveOfADuplicateLeavesOne",
     std::nullopt,
     {{true, "a"}, {true, "a"}, {false, "a"}},
     List{"a"}},
    {"RemovingTheFirstOfEqualValues", List{"a", "b", "a"}, {{false, "a"}}, List{"b", "a"}},
    {"RemovingTheLastValueRemovesTheKey", std::nullopt, {{true, "a"}, {false, "a"}}, std::nullopt},
    {"RemovingAValueNotThereChangesNothing", List{"a"}, {{false, "z"}}, List{"a"}},
    {"RemovingFromNothingChangesNothing", std::nullopt, {{false, "a"}}, std::nullopt},
    {"RemovingFromATextLeavesIt", FormAnswer("a"), {{false, "a"}}, FormAnswer("a")},
    {"AddingToATextReplacesIt", FormAnswer("x"), {{true, "a"}}, List{"a"}},
};

TEST(FormModelSelections, AddAndRemoveSequencesLeaveTheListOrRemoveTheKey) {
  for (const auto& c : kSelectionCases) {
    SCOPED_TRACE(c.name);
    // "other" checks that edits to "m" never touch another key.
    FormModel::Answers answers{{"other", "kept"}};
    if (c.before) answers.emplace("m", *c.before);
    auto model = std::make_shared<FormModel>(ActionMessages{}, answers, 1);
    for (const auto& step : c.steps) {
      if (step.add) {
        model->addSelection("m", step.value);
      } else {
        model->removeSelection("m", step.value);
      }
    }
    const auto& results = model->formResults();
    const auto found = results.find("m");
    // An absent key maps to nullopt, so one comparison covers both a held value and a removed key.
    EXPECT_EQ(found == results.end() ? std::nullopt : std::optional(found->second), c.after);
    EXPECT_EQ(results.at("other"), FormAnswer("kept"));
  }
}

TEST(FormModelSelections, RemovingTheLastChoiceFailsARequiredMultiSelectAgain) {
  auto model = std::make_shared<FormModel>(ActionMessages{}, FormModel::Answers{}, 1);
  // Removing the only choice takes the key away, as the cases above show, so the required
  // multiSelect has no answer again.
  const auto field = makeField(true, "m", ActionMessagesFieldType::multiSelect);
  model->addSelection("m", "a");
  EXPECT_TRUE(model->isFieldValid(field));
  model->removeSelection("m", "a");
  EXPECT_FALSE(model->isFieldValid(field));
}

// ---- screen order

TEST(FormModelScreens, NextAndPreviousFollowTheFormByScreenId) {
  const auto first = screenWithBody("one");
  const auto second = screenWithBody("two");
  const auto third = screenWithBody("three");
  // The form lists three screens in the order first, second, third.
  auto model = std::make_shared<FormModel>(formOf({first, second, third}), FormModel::Answers{}, 1);
  Screen copyOfSecond = *second;  // a copy keeps the id, so it is the same screen of the form
  Screen stranger = Screen::make(std::nullopt, "two");  // equal by body, but another screen

  struct Case {
    std::string name;
    const Screen* from;
    std::shared_ptr<const Screen> next;
    std::shared_ptr<const Screen> previous;
  };
  // Past either end the answer is nullptr. A copy of the second screen is found by its id; the
  // stranger has the same body but its own id, so it has neither neighbour.
  const std::vector<Case> cases = {
      {"First", first.get(), second, nullptr},
      {"Middle", second.get(), third, first},
      {"Last", third.get(), nullptr, second},
      {"ACopyOfAScreenRecord", &copyOfSecond, third, first},
      {"AScreenNotInTheForm", &stranger, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // EXPECT_EQ on shared_ptr compares pointers, so the model must return the form's own screen
    // records.
    EXPECT_EQ(model->nextScreen(*c.from), c.next);
    EXPECT_EQ(model->previousScreen(*c.from), c.previous);
  }
}

TEST(FormModelScreens, ARecordWithoutAFormHasNoOtherScreen) {
  auto model = std::make_shared<FormModel>(ActionMessages{}, FormModel::Answers{}, 1);
  const auto screen = Screen::make();
  EXPECT_EQ(model->nextScreen(screen), nullptr);
  EXPECT_EQ(model->previousScreen(screen), nullptr);
  auto single =
      std::make_shared<FormModel>(formOf({screenWithBody("only")}), FormModel::Answers{}, 1);
  // Asks about the exact screen record held in the model's form.
  const auto& only = *single->actionMessages().form->screens.front();
  EXPECT_EQ(single->nextScreen(only), nullptr);
  EXPECT_EQ(single->previousScreen(only), nullptr);
}

// A screen counts as built once per model, by its id: a copy of the record is the same screen,
// an equal-looking record another one, and another model starts afresh.
TEST(FormModelScreens, EachScreenIsNotedAsBuiltOnce) {
  const auto first = screenWithBody("one");
  const Screen copyOfFirst = *first;
  const Screen lookalike = Screen::make(std::nullopt, "one");
  FormModel model(formOf({first}), FormModel::Answers{}, 1);
  EXPECT_TRUE(model.noteScreenBuilt(first->screenId));
  EXPECT_FALSE(model.noteScreenBuilt(first->screenId));
  EXPECT_FALSE(model.noteScreenBuilt(copyOfFirst.screenId));
  EXPECT_TRUE(model.noteScreenBuilt(lookalike.screenId));
  FormModel other(formOf({first}), FormModel::Answers{}, 1);
  EXPECT_TRUE(other.noteScreenBuilt(first->screenId));
}

// ---- creation and the success callback

class RecordingHud final : public core::Hud {
 public:
  void showThemed(bool) override { calls.push_back("show"); }
  void showSucceedThemed(const std::string&, bool, double) override { calls.push_back("succeed"); }
  void showFailedThemed(const std::string&, bool, double) override { calls.push_back("failed"); }
  void showIconThemed(const std::string&, core::HudIcon, bool, double) override {
    calls.push_back("icon");
  }
  void dismissThemed() override {
    calls.push_back("dismiss");
    // Records whether each dismiss ran on the main thread, so the default callback's thread can be
    // checked as well as the call.
    onMainThread.push_back(platform::isMainThread());
  }
  // Every HUD call, by name, in the order it came.
  std::vector<std::string> calls;
  std::vector<bool> onMainThread;
};

class FormModelCallback : public ::testing::Test {
 protected:
  // Puts back the HUD that was installed before the test.
  ~FormModelCallback() override { uikit::installHud(previous); }
  std::shared_ptr<RecordingHud> hud = std::make_shared<RecordingHud>();
  // Members are initialized in the order they are declared: hud must exist before this line
  // installs it and keeps the HUD it replaces.
  std::shared_ptr<core::Hud> previous = uikit::installHud(hud);
};

TEST_F(FormModelCallback, KeepsWhatItWasMadeWith) {
  const drive::UiEnvironment env;
  auto record = formOf({screenWithBody("one")});
  record.name = "consent";
  int calls = 0;
  // Arguments: the record, one answer, patient 42, and a callback that counts its calls.
  auto model = std::make_shared<ActionMessageFormModel>(record, FormModel::Answers{{"a", "1"}}, 42,
                                                        [&calls] { ++calls; });
  EXPECT_EQ(model->actionMessages().name, "consent");
  EXPECT_EQ(model->currentPatient(), 42);
  EXPECT_EQ(model->formResults().size(), 1U);
  EXPECT_TRUE(model->signatures().empty());
  model->succsessCallback()();
  // Replaces the callback: the first call added 1 and the next adds 10, which makes the 11 checked
  // below.
  model->setSuccsessCallback([&calls] { calls += 10; });
  model->succsessCallback()();
  EXPECT_EQ(calls, 11);
  // A callback given to the model replaces the default, so the HUD is never touched.
  EXPECT_TRUE(hud->calls.empty());
}

TEST_F(FormModelCallback, TheDefaultDismissesTheInstalledHudOnceOnTheMainQueue) {
  const drive::UiEnvironment env;
  auto model = std::make_shared<FormModel>(ActionMessages{}, FormModel::Answers{}, 1);
  // The default only queues the dismiss on the main queue; nothing reaches the HUD until the queue
  // is pumped.
  model->succsessCallback()();
  EXPECT_TRUE(hud->calls.empty()) << "not before the main queue runs";
  // Running the main queue performs the queued dismiss, once.
  drive::pump();
  EXPECT_EQ(hud->calls, std::vector<std::string>{"dismiss"});
}

TEST_F(FormModelCallback, TheDefaultReadsTheHudInstalledWhenItRuns) {
  const drive::UiEnvironment env;
  auto model = std::make_shared<FormModel>(ActionMessages{}, FormModel::Answers{}, 1);
  // The HUD is looked up when the queued work runs, not when the callback is called: installing
  // `later` before the pump sends the dismiss to `later` and not to `hud`.
  model->succsessCallback()();
  auto later = std::make_shared<RecordingHud>();
  uikit::installHud(later);
  drive::pump();
  EXPECT_TRUE(hud->calls.empty());
  EXPECT_EQ(later->calls, std::vector<std::string>{"dismiss"});
  uikit::installHud(nullptr);
  model->succsessCallback()();
  drive::pump();  // no HUD installed: nothing to do, nothing fails
  EXPECT_EQ(later->calls.size(), 1U);
}

TEST_F(FormModelCallback, TheDefaultCalledOffTheMainThreadStillDismissesOnIt) {
  // A threaded runtime with one worker, installed in place of the current runtime, which is put
  // back once the main queue has run.
  auto runtime = platform::Runtime::makeThreaded(1);
  const auto before = platform::Runtime::install(runtime);
  // The static default, called here from a plain std::thread that is not the main thread.
  const auto callback = FormModel::defaultSuccsessCallback();
  std::thread worker([&callback] { callback(); });
  worker.join();
  EXPECT_TRUE(hud->calls.empty());
  // Only running the main queue delivers the dismiss; onMainThread then shows that it ran on the
  // main thread.
  runtime->pumpMain();
  // Stopped before the earlier runtime is installed again, so later tests get the runtime they
  // had.
  runtime->stop();
  platform::Runtime::install(before);
  EXPECT_EQ(hud->calls, std::vector<std::string>{"dismiss"});
  EXPECT_EQ(hud->onMainThread, std::vector<bool>{true});
}

}  // namespace form_model_test
}  // namespace form_model_test
}  // namespace halvoran::forms
