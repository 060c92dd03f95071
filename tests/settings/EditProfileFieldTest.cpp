/*
 * Tests the profile field editor, presented inside a navigation controller from the root
 * controller of a key window. The fixture's open() builds the editor with a fake analytics sender
 * and a counting delegate, presents it and settles the run loop. save and cancel tap the right and
 * left bar buttons, and closed() reports whether anything is still presented. The cases cover the
 * text length limit, the value each field kind writes on save, the yes/no and multi-select
 * pickers, which editing view each kind shows, the analytics click types sent, and kinds the
 * editor refuses to save.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "core/analytics/AnalyticsSender.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/profile/EditProfileFieldViewController.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TableDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/ValueDriver.h"

namespace halvoran::settings {
namespace edit_profile_field_test {
namespace edit_profile_field_test {

using namespace settings_fixture;
using namespace std::chrono_literals;
using std::chrono::May;
namespace drive = ui::test_support;

// The click types of the settings events it was given.
class FakeAnalytics final : public core::AnalyticsSender {
 public:
  // Each event must carry the settings click event name. Only the click_type from its metadata is
  // kept, in arrival order, so tests can compare whole sequences.
  void trackSegmentEvent(const boost::json::object& event) override {
    EXPECT_EQ(event.at("event_name"), "product_patient_settings_click");
    clicks.emplace_back(event.at("metadata").at("click_type").as_string());
  }
  std::vector<std::string> clicks;
};

class CountingDelegate final : public EditProfileFieldViewControllerDelegate {
 public:
  // Counts didUpdateField calls, so a test can tell a save (one call) from a cancel (none).
  void didUpdateField() override { ++updates; }
  int updates = 0;
};

class EditProfileField : public ::testing::Test {
 protected:
  // presenter is declared before window, so it is already built when makeKeyWindow gets it. The
  // window member keeps the window alive for the whole test.
  EditProfileField() : window(drive::makeKeyWindow(presenter)) {}

  // Opens the editor for `field` in a navigation controller, as the profile screen does.
  std::shared_ptr<EditProfileFieldViewController> open(const FormFieldInputPtr& field) {
    auto editor = EditProfileFieldViewController::make(field, analytics);
    editor->setDelegate(delegate);
    presenter->present(ui::NavigationController::make(editor), false);
    drive::settle();
    return editor;
  }
  std::shared_ptr<EditProfileFieldViewController> openText(const std::string& name,
                                                           const std::string& text) {
    // The label and the false flag are fixed. Only the field name and the starting text vary, and
    // the cases below show that the field name decides whether the 22-character limit applies.
    return open(FormFieldInput::make(name, "Name", false, FieldType::text(text)));
  }
  void save(EditProfileFieldViewController& editor) {
    // A failed ASSERT here returns only from this helper. The calling test keeps running with the
    // editor still open.
    ASSERT_TRUE(drive::tap(*editor.navigationItem()->rightBarButtonItem()));
    drive::settle();
  }
  void cancel(EditProfileFieldViewController& editor) {
    ASSERT_TRUE(drive::tap(*editor.navigationItem()->leftBarButtonItem()));
    drive::settle();
  }
  // True once the presenter has no presented controller, that is, once the navigation controller
  // from open() is dismissed.
  bool closed() const { return !presenter->presentedViewController(); }

  SettingsFixture fixture;
  std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
  std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
  ui::ViewControllerPtr presenter = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window;
};

// ---- the 22-character limit

const std::string kFlag = "\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8";  // two regional indicators
const std::string kFamily =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // man ZWJ woman
                                                                                 // ZWJ girl
const std::string kCombined = "e\xCC\x81\xCC\xA3";  // e with two combining marks

// Each case opens a field with starting text, replaces the given range with the replacement, and
// expects replace to return whether the edit was allowed. The case names show that the limit
// counts whole characters in the result: 21 plus one flag is 22 and allowed, but two flags make
// 23. A paste of 20 onto "abc" gives 23 and is refused. Replacing 5 of 22 with 5 gives 22 and is
// allowed. A stored 30-character value can still be shortened. The history, medications, allergies
// and physician fields accept text past 22.
TEST_F(EditProfileField, TextLongerThan22CharactersIsRefusedAsAWhole) {
  struct Case {
    const char* name;
    std::string field;
    std::string text;
    ui::Range16 range;
    std::string replacement;
    bool allowed;
  };
  const std::string s21(21, 'a');
  const std::string s22(22, 'a');
  const Case cases[] = {
      {"22 ASCII plus one", "first_name", s22, {22, 0}, "b", false},
      {"21 ASCII plus one", "first_name", s21, {21, 0}, "b", true},
      {"a paste making 23", "first_name", "abc", {3, 0}, std::string(20, 'x'), false},
      {"a paste over a selection making 22", "first_name", s22, {0, 5}, "12345", true},
      {"21 plus a flag (one character, four units)", "first_name", s21, {21, 0}, kFlag, true},
      {"21 plus a family (one character, eight units)", "first_name", s21, {21, 0}, kFamily, true},
      {"21 plus two flags", "first_name", s21, {21, 0}, kFlag + kFlag, false},
      {"21 plus two families", "first_name", s21, {21, 0}, kFamily + kFamily, false},
      {"combining marks count once", "first_name", s21, {21, 0}, kCombined, true},
      {"deleting from a stored 30-character value",
       "first_name",
       std::string(30, 'a'),
       {29, 1},
       "",
       true},
      {"a range cutting a flag", "first_name", kFlag, {2, 0}, "a", false},
      {"a range past the end", "first_name", "ab", {5, 0}, "c", false},
      {"history takes 500 characters", "history", "", {0, 0}, std::string(500, 'h'), true},
      {"medications", "medications", s22, {22, 0}, "more", true},
      {"allergies", "allergies", s22, {22, 0}, "more", true},
      {"primary care physician", "primary_care_physician", s22, {22, 0}, "more", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto editor = openText(c.field, c.text);
    auto& view = *editor->textView();
    // Every case goes through the text view, so the editor must focus it on opening.
    ASSERT_TRUE(view.isFirstResponder()) << "a text row focuses its text view";
    EXPECT_EQ(drive::replace(view, c.range, c.replacement), c.allowed);
    if (!c.allowed) {
      // Only refused edits are checked for unchanged text, because allowed ones change it.
      EXPECT_EQ(view.text(), c.text) << "a refused edit changes nothing";
    }
    // Cancel dismisses each editor, so the next case presents into an empty presenter.
    cancel(*editor);
  }
}

TEST_F(EditProfileField, TypingStopsAt22Characters) {
  const auto editor = openText("first_name", "");
  // type returns how many characters were accepted: of the 30 typed, 22 are kept.
  EXPECT_EQ(drive::type(*editor->textView(), std::string(30, 'z')), 22U);
  EXPECT_EQ(editor->textView()->text(), std::string(22, 'z'));
}

// ---- saving each kind

TEST_F(EditProfileField, SaveWritesANewValueOfTheRowsKind) {
  // The date case expects this day saved as the timestamp string at midnight UTC.
  const auto may4 = utcDay(2024y / May / 4);
  struct Case {
    const char* name;
    FieldType opened;
    std::function<void(EditProfileFieldViewController&)> edit;
    std::optional<FieldValue> saved;
  };
  // Replaces the whole current text. The range length is the string's size, which matches for the
  // ASCII starting values used here.
  const auto typeText = [](EditProfileFieldViewController& e) {
    drive::replace(*e.textView(), {0, e.textView()->text().size()}, "new");
  };
  // Text kinds save the typed text as is, without trimming. A date saves as a timestamp string. A
  // picker saves the selected option, or the first row shown when the opened value is not an
  // option. An empty picker keeps its value. A yes/no picker saves a bool chosen by row. A divider
  // saves no value.
  const Case cases[] = {
      {"text", FieldType::text("old"), typeText, "new"},
      {"text area", FieldType::textArea("old"), typeText, "new"},
      {"numeric", FieldType::numeric("1"), typeText, "new"},
      {"phone", FieldType::phone("1"), typeText, "new"},
      {"text untrimmed", FieldType::text(""),
       [](EditProfileFieldViewController& e) {
         drive::replace(*e.textView(), {0, 0}, " a ");
       },
       " a "},
      {"date", FieldType::date(utcDay(2000y / May / 1)),
       [may4](EditProfileFieldViewController& e) { drive::setDate(*e.datePicker(), may4); },
       "2024-05-04T00:00:00Z"},
      {"picker", FieldType::picker({"male", "female"}, "male"),
       [](EditProfileFieldViewController& e) { drive::selectRow(*e.picker(), 1); }, "female"},
      {"picker whose value is not an option stores the row shown",
       FieldType::picker({"male", "female"}, "other"), [](EditProfileFieldViewController&) {},
       "male"},
      {"picker without options keeps its value", FieldType::picker({}, "male"),
       [](EditProfileFieldViewController&) {}, "male"},
      {"bool yes to no", FieldType::boolean(true),
       [](EditProfileFieldViewController& e) { drive::selectRow(*e.picker(), 1); }, false},
      {"bool no to yes", FieldType::boolean(false),
       [](EditProfileFieldViewController& e) { drive::selectRow(*e.picker(), 0); }, true},
      {"bool unchanged", FieldType::boolean(true), [](EditProfileFieldViewController&) {}, true},
      {"divider", FieldType::divider(), [](EditProfileFieldViewController&) {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto field = FormFieldInput::make("field", "Field", false, c.opened);
    const auto editor = open(field);
    c.edit(*editor);
    save(*editor);
    // Compares the variant index, so the kind is checked apart from the value it holds.
    EXPECT_EQ(field->fieldType().index(), c.opened.index()) << "the kind stays";
    EXPECT_EQ(field->value(), c.saved);
  }
  // Every case saves exactly once, including the divider that stores nothing, so there is one
  // delegate call per case.
  EXPECT_EQ(delegate->updates, static_cast<int>(std::size(cases)));
}

TEST_F(EditProfileField, AYesNoRowSavesByRowWhateverTheLanguage) {
  // Registers translated yes and no titles in the default table. The test then checks that the
  // saved bool depends only on the row picked, not on the text shown.
  platform::StringTables::add(
      platform::StringTables::kDefaultTable,
      {{"BoolStrings_yesTitle", "S\xC3\xAD"}, {"BoolStrings_noTitle", "No"}});
  for (const bool opened : {true, false}) {
    for (const std::size_t row : {0U, 1U}) {
      SCOPED_TRACE(std::to_string(opened) + " to row " + std::to_string(row));
      const auto field = FormFieldInput::make("agree", "Agree", false, FieldType::boolean(opened));
      const auto editor = open(field);
      // The picker lists the yes title first and the no title second.
      EXPECT_EQ(editor->pickerOptions(), (std::vector<std::string>{"S\xC3\xAD", "No"}));
      // An opened true selects row 0 and an opened false selects row 1.
      EXPECT_EQ(editor->picker()->selectedRow(0), opened ? 0 : 1);
      drive::selectRow(*editor->picker(), row);
      save(*editor);
      // Row 0 saves true and row 1 saves false, for each of the four start and row pairs.
      EXPECT_EQ(field->value(), FieldValue(row == 0));
    }
  }
}

TEST_F(EditProfileField, TheOptionListSavesTheTickedOptionsInTheOrderTicked) {
  const auto field =
      FormFieldInput::make("race_or_ethnicity", "Race", false,
                           FieldType::multiSelect({"Asian", "Black", "White"}, {"Asian", "White"}));
  const auto editor = open(field);
  auto& table = *editor->multiSelectTableView();
  // Gives the table a frame and lays it out, so its rows have cells to inspect and tap.
  table.setFrame({0, 0, 320, 600});
  table.layoutIfNeeded();
  EXPECT_EQ(table.cellForRow({0, 0})->accessoryType(), ui::TableViewCellAccessoryType::checkmark);
  EXPECT_EQ(table.cellForRow({0, 1})->accessoryType(), ui::TableViewCellAccessoryType::none);
  ASSERT_TRUE(drive::tapRow(table, {0, 0}));  // unticks Asian
  EXPECT_EQ(table.cellForRow({0, 0})->accessoryType(), ui::TableViewCellAccessoryType::none);
  save(*editor);
  // After Asian is unticked, only White remains.
  EXPECT_EQ(field->value(), FieldValue(std::vector<std::string>{"White"}));

  const auto again = open(field);
  again->multiSelectTableView()->setFrame({0, 0, 320, 600});
  again->multiSelectTableView()->layoutIfNeeded();
  ASSERT_TRUE(drive::tapRow(*again->multiSelectTableView(), {0, 0}));  // ticks Asian
  save(*again);
  // Ticking Asian again adds it after White. The saved list follows the order of ticking, not the
  // order of the options.
  EXPECT_EQ(field->value(), FieldValue(std::vector<std::string>{"White", "Asian"}));
}

TEST_F(EditProfileField, SaveTellsTheDelegateOnceThenCloses) {
  const auto editor = openText("first_name", "Ann");
  EXPECT_FALSE(closed());
  save(*editor);
  EXPECT_EQ(delegate->updates, 1);
  EXPECT_TRUE(closed());
}

TEST_F(EditProfileField, CancelClosesAndChangesNothing) {
  const auto field = FormFieldInput::make("first_name", "First", false, FieldType::text("Ann"));
  const auto editor = open(field);
  drive::replace(*editor->textView(), {0, 3}, "Bo");
  cancel(*editor);
  EXPECT_TRUE(closed());
  EXPECT_EQ(delegate->updates, 0);
  // The edit typed before Cancel never reaches the field.
  EXPECT_EQ(field->value(), FieldValue(std::string("Ann")));
}

TEST_F(EditProfileField, TheEditorShowsTheLabelAndOneEditingViewByKind) {
  struct Case {
    const char* name;
    FieldType type;
    const char* view;  // which editing view is on screen
  };
  const Case cases[] = {
      {"text", FieldType::text("a"), "text"},
      {"date", FieldType::date(std::nullopt), "date"},
      {"picker", FieldType::picker({"a"}, "a"), "picker"},
      {"bool", FieldType::boolean(true), "picker"},
      {"multi-select", FieldType::multiSelect({"a"}, {}), "list"},
      {"divider", FieldType::divider(), "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto editor = open(FormFieldInput::make("field", "Field label", false, c.type));
    EXPECT_EQ(editor->header()->text(), "Field label");
    EXPECT_EQ(editor->navigationItem()->title(), "Field label");
    // Checks the editing views in a fixed order and takes the first one with a superview. The
    // expected name also says which view should be on screen.
    const std::string shown = editor->textView()->superview()               ? "text"
                              : editor->datePicker()->superview()           ? "date"
                              : editor->picker()->superview()               ? "picker"
                              : editor->multiSelectTableView()->superview() ? "list"
                                                                            : "none";
    EXPECT_EQ(shown, c.view);
    // Only a date editor sets its picker's time zone to UTC. Every other kind leaves it empty.
    EXPECT_EQ(editor->datePicker()->timeZone(), std::string(c.view) == "date" ? "UTC" : "");
    cancel(*editor);
  }
}

// ---- analytics

TEST_F(EditProfileField, AChangedDisplayNameIsReportedOnceTheEditorIsGone) {
  const auto editor = openText("display_first_name", "Ann");
  EXPECT_EQ(editor->initialValue(), "Ann");
  drive::replace(*editor->textView(), {0, 3}, "Annie");
  // Nothing is sent while typing. The change is reported on save, against the initial value.
  EXPECT_TRUE(analytics->clicks.empty());
  save(*editor);
  EXPECT_EQ(analytics->clicks, std::vector<std::string>{"settings_change_display_name"});

  analytics->clicks.clear();
  const auto pronouns = openText("pronouns", "she/her");
  drive::replace(*pronouns->textView(), {0, 7}, "they");
  cancel(*pronouns);
  EXPECT_TRUE(analytics->clicks.empty()) << "Cancel leaves the value unchanged";

  const auto unchanged = openText("pronouns", "she/her");
  // Saving a value equal to the initial one sends no click.
  save(*unchanged);
  EXPECT_TRUE(analytics->clicks.empty());
}

TEST_F(EditProfileField, OnlyNewlyTickedGenderOptionsAreReported) {
  const auto field =
      FormFieldInput::make("gender_identity", "Gender", false,
                           FieldType::multiSelect({"Woman", "Man", "Non-binary"}, {"Woman"}));
  const auto editor = open(field);
  auto& table = *editor->multiSelectTableView();
  table.setFrame({0, 0, 320, 600});
  table.layoutIfNeeded();
  ASSERT_TRUE(drive::tapRow(table, {0, 0}));  // unticks Woman
  // Ticking an option that was already ticked at opening sends nothing. Only options not ticked at
  // opening count.
  ASSERT_TRUE(drive::tapRow(table, {0, 0}));  // ticks it again: it was ticked at opening
  EXPECT_TRUE(analytics->clicks.empty());
  ASSERT_TRUE(drive::tapRow(table, {0, 1}));
  ASSERT_TRUE(drive::tapRow(table, {0, 1}));
  // Three taps on Man tick it, untick it and tick it again, giving two clicks, one per tick. They
  // are sent at tap time, before any save.
  ASSERT_TRUE(drive::tapRow(table, {0, 1}));
  EXPECT_EQ(analytics->clicks, (std::vector<std::string>(2, "settings_change_gender_identity")))
      << "one per tap that ticks";
  cancel(*editor);

  analytics->clicks.clear();
  const auto other = open(FormFieldInput::make("languages", "Languages", false,
                                               FieldType::multiSelect({"en", "es"}, {})));
  other->multiSelectTableView()->setFrame({0, 0, 320, 600});
  other->multiSelectTableView()->layoutIfNeeded();
  // A multi-select with a different field name sends no click when an option is ticked.
  ASSERT_TRUE(drive::tapRow(*other->multiSelectTableView(), {0, 1}));
  EXPECT_TRUE(analytics->clicks.empty()) << "other rows send nothing";
}

// ---- kinds the editor is not for

TEST_F(EditProfileField, SavingAKindTheEditorIsNotForLeavesTheRow) {
  struct Case {
    const char* name;
    FieldType type;
  };
  const Case cases[] = {
      {"picture", FieldType::image(nullptr)},
      {"MFA phone", FieldType::mfaPhone("15551234567")},
      {"e-mail", FieldType::email("a@b.c")},
      {"password", FieldType::password("x")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto field = FormFieldInput::make("field", "Field", false, c.type);
    const auto editor = open(field);
#ifdef NDEBUG
    save(*editor);
    EXPECT_EQ(field->fieldType().index(), c.type.index());
#else
    EXPECT_DEATH(editor->saveFieldValues(), "not supported here");
#endif
    // Closes the editor so the next case presents into an empty presenter.
    cancel(*editor);
  }
}

}  // namespace edit_profile_field_test
}  // namespace edit_profile_field_test
}  // namespace halvoran::settings
