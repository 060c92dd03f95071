/*
 * Tests the multi-line text area field: which edits stay and what is reported, how the field is
 * built, its height constraints and fonts at accessibility sizes, its active state, and fields
 * that build nothing or stay silent. It also checks how held answers are shown in both the text
 * input and the text area. Each table row gets a fresh host and view, applies its edits by typing
 * at the caret or by replacing a UTF-16 range, ends editing, and compares the shown text and the
 * full list of reports.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "forms/FieldTestSupport.h"
#include "forms/fields/ActionMessageTextAreaFieldView.h"
#include "platform/graphics/Bitmap.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::forms {
namespace text_area_field_view_test {
namespace text_area_test {

using test_support::FieldHost;
using test_support::makeField;
using test_support::Report;
using Type = model::ActionMessagesFieldType;
namespace drive = ui::test_support;

// One user edit applied to the text view.
struct Edit {
  std::optional<ui::Range16> range;  // none: typed at the caret
  std::string text;
};

struct AreaCase {
  std::string name;
  std::optional<std::string> prefill;
  std::vector<Edit> edits;
  std::string shown;
  // Reports in arrival order: each keystroke reports the whole text, so typing "a b" gives three
  // reports.
  std::vector<std::optional<std::string>> reported;
};

// Text that is only blanks vanishes and reports no value, while blanks next to visible text stay.
// Deleting "a" from "a " clears the trailing space too, leaving "" and a std::nullopt report.
// Ranges count UTF-16 units, so {11, 0} is the end of "Dear doctor". There is no length limit.
const std::vector<AreaCase> kAreaCases = {
    {"ASpaceIntoAnEmptyAreaVanishes", {}, {{{}, " "}}, "", {std::nullopt}},
    {"ANewLineIntoAnEmptyAreaVanishes", {}, {{{}, "\n"}}, "", {std::nullopt}},
    {"EveryKeystrokeReportsTheWholeText", {}, {{{}, "a b"}}, "a b", {"a", "a ", "a b"}},
    {"BlanksNextToVisibleTextStay", {}, {{{}, "a \n"}}, "a \n", {"a", "a ", "a \n"}},
    {"ReturnStartsANewLine", {}, {{{}, "a\nb"}}, "a\nb", {"a", "a\n", "a\nb"}},
    {"DeletingTheLastVisibleCharacterReportsNoValue",
     {},
     {{{}, "a"}, {ui::Range16{0, 1}, ""}},
     "",
     {"a", std::nullopt}},
    {"DeletingTheLetterBeforeABlankClearsTheBlank",
     {},
     {{{}, "a "}, {ui::Range16{0, 1}, ""}},
     "",
     {"a", "a ", std::nullopt}},
    {"APrefillIsShownButNotReported", "Dear doctor", {}, "Dear doctor", {}},
    {"EditingAPrefillReportsTheEditedText",
     "Dear doctor",
     {{ui::Range16{11, 0}, ","}},
     "Dear doctor,",
     {"Dear doctor,"}},
    {"ThereIsNoLimit",
     {},
     {{ui::Range16{0, 0}, std::string(5000, 'x')}},
     std::string(5000, 'x'),
     {std::string(5000, 'x')}},
};

TEST(TextAreaField, EveryChangeReportsTheWholeTextAndBlankTextIsCleared) {
  for (const auto& c : kAreaCases) {
    SCOPED_TRACE(c.name);
    FieldHost host;
    auto view = host.add(
        ActionMessageTextAreaFieldView::make(makeField(Type::textArea, "note", "Note", c.prefill)));
    view->setTextAreaDelegate(host.delegate);
    auto& text = *view->textView();
    // Focus only when there are edits, so rows without edits never start editing; that is why a
    // prefill alone is never reported.
    if (!c.edits.empty()) {
      ASSERT_TRUE(drive::focus(text));
    }
    for (const auto& edit : c.edits) {
      if (edit.range) {
        EXPECT_TRUE(drive::replace(text, *edit.range, edit.text));
      } else {
        drive::type(text, edit.text);
      }
    }
    // Editing ends before the comparison, so anything reported on ending is included.
    drive::endEditing(*view);
    EXPECT_EQ(text.text(), c.shown);
    std::vector<Report> expected;
    // Every report is made under the field's name "note".
    for (const auto& value : c.reported) expected.emplace_back("note", value);
    EXPECT_EQ(host.delegate->reports, expected);
  }
}

TEST(TextAreaField, IsBuiltAsABorderedTextThatGrowsWithItsContent) {
  FieldHost host;
  auto field = makeField(Type::textArea, "note", "Note");
  field.required = true;
  auto view = host.add(ActionMessageTextAreaFieldView::make(field));
  const auto& text = *view->textView();
  EXPECT_EQ(view->label()->text(), "Note *");
  // The spoken label is the bare label plus ": ", without the required mark.
  EXPECT_EQ(text.accessibilityLabel(), "Note: ");
  // Scrolling is off, so the area grows with its content rather than scrolling.
  EXPECT_FALSE(text.isScrollEnabled());
  EXPECT_EQ(text.layer().borderWidth, 1);
  EXPECT_EQ(text.layer().cornerRadius, 5);
  EXPECT_EQ(view->placeholderText(), "");
  ASSERT_EQ(view->stackView()->arrangedSubviews().size(), 2U);
  EXPECT_EQ(view->stackView()->arrangedSubviews()[1], view->textView());
  // The keyboard carries a toolbar as its accessory view.
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::Toolbar>(text.inputAccessoryView()));
}

TEST(TextAreaField, TheAreaGrowsAtAccessibilitySizesAndIsActiveOnlyWhileEditing) {
  FieldHost host;
  auto view = host.add(ActionMessageTextAreaFieldView::make(makeField(Type::textArea)));
  // The normal and large height constraints swap whenever the text size moves into or out of the
  // accessibility range.
  EXPECT_TRUE(view->textViewHeightConstraint()->isActive());
  EXPECT_FALSE(view->textViewLargeFontHeightConstraint()->isActive());
  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityLarge);
  EXPECT_FALSE(view->textViewHeightConstraint()->isActive());
  EXPECT_TRUE(view->textViewLargeFontHeightConstraint()->isActive());
  // At accessibilityLarge the label is 31 points; back at large the text is 15.
  EXPECT_EQ(view->label()->font().pointSize(), 31);
  drive::setContentSizeCategory(ui::ContentSizeCategory::large);
  EXPECT_TRUE(view->textViewHeightConstraint()->isActive());
  EXPECT_FALSE(view->textViewLargeFontHeightConstraint()->isActive());
  ASSERT_TRUE(view->textView()->font());
  EXPECT_EQ(view->textView()->font()->pointSize(), 15);

  ASSERT_TRUE(drive::focus(*view->textView()));
  EXPECT_TRUE(view->isActive());
  // A tap on the field view itself ends editing.
  drive::fireTap(*view);
  EXPECT_FALSE(view->isActive());
  ASSERT_TRUE(drive::focus(*view->textView()));
  const auto bar = std::dynamic_pointer_cast<ui::Toolbar>(view->textView()->inputAccessoryView());
  // Item 1 of the keyboard toolbar is Done, which also ends editing.
  ASSERT_TRUE(drive::tap(*bar->items()[1]));
  EXPECT_FALSE(view->isActive());
}

TEST(TextAreaField, AFieldWithoutLabelOrOfAnotherTypeIsEmptyAndOneWithoutNameIsSilent) {
  FieldHost host;
  // A missing label or a non-area type leaves the view empty, with no height constraint at all.
  for (const auto& field :
       {makeField(Type::textArea, "a", std::nullopt), makeField(Type::text, "a")}) {
    auto empty = host.add(ActionMessageTextAreaFieldView::make(field));
    EXPECT_TRUE(empty->subviews().empty());
    EXPECT_EQ(empty->textViewHeightConstraint(), nullptr);
  }
  auto silent =
      host.add(ActionMessageTextAreaFieldView::make(makeField(Type::textArea, std::nullopt)));
  silent->setTextAreaDelegate(host.delegate);
  ASSERT_TRUE(drive::focus(*silent->textView()));
  drive::type(*silent->textView(), " a");
  // With no name the leading blank is kept and nothing is reported.
  EXPECT_EQ(silent->textView()->text(), " a") << "without a name nothing is cleared either";
  EXPECT_TRUE(host.delegate->reports.empty());
}

// ---- showing a held answer, in both text views

TEST(HeldAnswers, BothTextViewsShowAHeldTextAndReportNothing) {
  FieldHost host;
  auto input = host.add(ActionMessageTextInputFieldView::make(makeField(Type::telephone, "phone")));
  auto area = host.add(ActionMessageTextAreaFieldView::make(makeField(Type::textArea, "note")));
  input->setTextInputDelegate(host.delegate);
  area->setTextAreaDelegate(host.delegate);

  // The phone input shows a held ten-digit answer formatted, the area as it came.
  input->showAnswer(FormAnswer("5551234567"));
  area->showAnswer(FormAnswer("kept note"));
  EXPECT_EQ(input->textField()->text(), "(555) 123-4567");
  EXPECT_EQ(area->textView()->text(), "kept note");

  // Kinds a text cannot show leave the text alone.
  const auto picture = ui::Image::bitmap(std::make_shared<const platform::Bitmap>(
      platform::Bitmap{1, 1, std::vector<std::uint8_t>(4, 0), 1.0}));
  // A list answer and a picture cannot be shown as text. Both views keep their text, and no view
  // reports.
  for (const HeldAnswer& other :
       {HeldAnswer(FormAnswer(std::vector<std::string>{"a"})), HeldAnswer(picture)}) {
    input->showAnswer(other);
    area->showAnswer(other);
  }
  EXPECT_EQ(input->textField()->text(), "(555) 123-4567");
  EXPECT_EQ(area->textView()->text(), "kept note");
  EXPECT_TRUE(host.delegate->reports.empty());
}

}  // namespace text_area_test
}  // namespace text_area_field_view_test
}  // namespace halvoran::forms
