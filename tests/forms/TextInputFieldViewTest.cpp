/*
 * Tests the single-line text input field across its types: the per-type editing rules, the single
 * report made when editing ends, keyboard and autofill traits chosen by type and name, the
 * password eye, title, placeholder and spoken label, the bordered box and Done bar, heights and
 * fonts across text sizes, the active state, and fields that build nothing or stay silent. The
 * edit table is run through `apply`. `apply` types or replaces and returns how many pieces the
 * field took. The test then ends editing and compares the shown text and the one report.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "forms/FieldTestSupport.h"
#include "forms/fields/ActionMessageTextInputFieldView.h"
#include "platform/ui/values/Utf16.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::forms {
namespace text_input_field_view_test {
namespace text_input_test {

using model::ActionMessagesFieldType;
using test_support::FieldHost;
using test_support::makeField;
using test_support::Report;
using Type = ActionMessagesFieldType;
namespace drive = ui::test_support;

// Used where limits count user-perceived characters: the zip row accepts it as the fifth of five
// characters.
const std::string kThumbsUpMedium =
    "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // two code points, one character

// One user edit: typed at the caret one character at a time (no range; `taken` characters are
// expected to go in), or one replacement of a UTF-16 range (`taken` 1 accepted, 0 refused).
struct Edit {
  std::optional<ui::Range16> range;
  std::string text;
  std::size_t taken;
};
// `taken` is the number of characters expected to go in when typed one at a time.
Edit typed(std::string text, std::size_t taken) {
  return {std::nullopt, std::move(text), taken};
}
// A replacement is all or nothing, so `taken` is 1 or 0.
Edit replaced(ui::Range16 range, std::string text, bool accepted) {
  return {range, std::move(text), accepted ? 1U : 0U};
}

struct EditCase {
  std::string name;
  Type type;
  std::optional<std::string> prefill;
  std::vector<Edit> edits;
  std::string shown;
  std::optional<std::string> reported;  // at the end of editing; rows without edits never edit
};

// Phone numbers: nine digits stay raw. The tenth keystroke counts as not taken, yet the text
// becomes "(555) 123-4567". Ten digits with a leading 1 stay raw; the eleventh drops the 1 and
// formats. A twelfth digit, or any digit after a formatted ten, is refused. Deleting UTF-16 {13,
// 1} removes the final 7 and leaves the rest unformatted. A pasted "555-123-4567" formats at once
// but counts as refused. A prefill of ten digits is formatted, and a prefill of five is shown as
// it came.
const std::vector<EditCase> kEditCases = {
    // Phone numbers.
    {"TelNineDigitsStayUnformatted",
     Type::telephone,
     {},
     {typed("555123456", 9)},
     "555123456",
     "555123456"},
    {"TelTheTenthDigitFormats",
     Type::telephone,
     {},
     {typed("5551234567", 9)},
     "(555) 123-4567",
     "(555) 123-4567"},
    {"TelElevenStartingWith1FormatOnTheEleventh",
     Type::telephone,
     {},
     {typed("1555123456", 10), typed("7", 0)},
     "(555) 123-4567",
     "(555) 123-4567"},
    {"TelTenStartingWith1StayUnformatted",
     Type::telephone,
     {},
     {typed("1555123456", 10)},
     "1555123456",
     "1555123456"},
    {"TelTheTwelfthDigitIsRefused",
     Type::telephone,
     {},
     {typed("15551234567", 10), typed("8", 0)},
     "(555) 123-4567",
     "(555) 123-4567"},
    {"TelADigitAfterTheFormattedTenIsRefused",
     Type::telephone,
     {},
     {typed("5551234567", 9), typed("8", 0)},
     "(555) 123-4567",
     "(555) 123-4567"},
    {"TelOneDeletionLeavesTheRestUnformatted",
     Type::telephone,
     {},
     {typed("5551234567", 9), replaced({13, 1}, "", true)},
     "(555) 123-456",
     "(555) 123-456"},
    {"TelPrefillOfTenIsShownFormatted", Type::telephone, "5551234567", {}, "(555) 123-4567", {}},
    {"TelPrefillOfFiveIsShownAsItCame", Type::telephone, "55512", {}, "55512", {}},
    {"TelAPastedNumberFormatsAtOnce",
     Type::telephone,
     {},
     {replaced({0, 0}, "555-123-4567", false)},
     "(555) 123-4567",
     "(555) 123-4567"},
    // Zip codes and security codes.
    {"ZipASixthCharacterIsRefused", Type::zipcode, {}, {typed("123456", 5)}, "12345", "12345"},
    {"CodeASeventhCharacterIsRefused",
     Type::securityCode,
     {},
     {typed("1234567", 6)},
     "123456",
     "123456"},
    {"ZipAPastePastTheLimitIsRefusedWhole",
     Type::zipcode,
     {},
     {typed("123", 3), replaced({3, 0}, "456", false)},
     "123",
     "123"},
    {"CodeAPastePastTheLimitIsRefusedWhole",
     Type::securityCode,
     {},
     {typed("1234", 4), replaced({4, 0}, "567", false)},
     "1234",
     "1234"},
    {"ZipAPasteUpToTheLimitIsAccepted",
     Type::zipcode,
     {},
     {replaced({0, 0}, "12345", true)},
     "12345",
     "12345"},
    {"ZipLettersAreAccepted", Type::zipcode, {}, {typed("ab1c2z", 5)}, "ab1c2", "ab1c2"},
    {"CodeLettersAreAccepted", Type::securityCode, {}, {typed("abcdef", 6)}, "abcdef", "abcdef"},
    {"ZipAnEmojiWithSkinToneIsOneCharacter",
     Type::zipcode,
     {},
     {typed("1234", 4), typed(kThumbsUpMedium, 1), typed("5", 0)},
     "1234" + kThumbsUpMedium,
     "1234" + kThumbsUpMedium},
    {"CodeAnEmojiWithSkinToneIsOneCharacter",
     Type::securityCode,
     {},
     {typed("12345", 5), typed(kThumbsUpMedium, 1), typed("6", 0)},
     "12345" + kThumbsUpMedium,
     "12345" + kThumbsUpMedium},
    // Ranges the text cannot hold.
    {"TelARangePastTheEndIsRefused",
     Type::telephone,
     {},
     {typed("12", 2), replaced({5, 0}, "3", false)},
     "12",
     "12"},
    {"ZipARangePastTheEndIsRefused",
     Type::zipcode,
     {},
     {typed("12", 2), replaced({2, 1}, "3", false)},
     "12",
     "12"},
    {"CodeARangeInsideACharacterIsRefused",
     Type::securityCode,
     {},
     {typed(kThumbsUpMedium, 1), replaced({2, 0}, "1", false)},
     kThumbsUpMedium,
     kThumbsUpMedium},
    // Decimals.
    {"DecimalASecondDotIsRefused", Type::decimal, {}, {typed("1.5.", 3)}, "1.5", "1.5"},
    {"DecimalOneDotIsAccepted", Type::decimal, {}, {typed("1.", 2)}, "1.", "1."},
    {"DecimalADotInsertedInTheMiddleIsRefused",
     Type::decimal,
     {},
     {typed("12.5", 4), replaced({1, 0}, ".", false)},
     "12.5",
     "12.5"},
    {"DecimalAPasteWithTwoDotsIsRefused",
     Type::decimal,
     {},
     {replaced({0, 0}, "1.2.3", false)},
     "",
     std::nullopt},
    {"DecimalReplacingTheDotWithAnotherIsAccepted",
     Type::decimal,
     {},
     {typed("1.5", 3), replaced({1, 1}, ".", true)},
     "1.5",
     "1.5"},
    // Free text.
    {"TextOnlySpacesReportNoValue", Type::text, {}, {typed("   ", 3)}, "   ", std::nullopt},
    {"TextIsReportedAsTyped", Type::text, {}, {typed("  a b ", 6)}, "  a b ", "  a b "},
    {"PasswordOnlySpacesReportNoValue", Type::password, {}, {typed("  ", 2)}, "  ", std::nullopt},
    {"PasswordIsReportedAsTyped", Type::password, {}, {typed("  a b ", 6)}, "  a b ", "  a b "},
    {"IntegerHasNoTypingRule", Type::integer, {}, {typed("1.2.3", 5)}, "1.2.3", "1.2.3"},
    {"EmailHasNoTypingRule", Type::email, {}, {typed("A@b.co", 6)}, "A@b.co", "A@b.co"},
    {"APrefillIsShownButNotReported", Type::text, "given", {}, "given", {}},
};

// Typing returns how many characters the field let in; a replacement returns 1 if the field took
// it and 0 if not.
std::size_t apply(ui::TextField& field, const Edit& edit) {
  if (!edit.range) return drive::type(field, edit.text);
  return drive::replace(field, *edit.range, edit.text) ? 1 : 0;
}

// Zip codes take five characters and security codes six, letters included, and a paste past the
// limit is refused whole. A range past the end or one that splits a character is refused. A
// decimal allows only one dot, but replacing the dot with a dot is accepted. Blank text and
// passwords report no value, and other text reports as typed. Integer and email have no typing
// rule.
TEST(TextInputField, EditsAreAcceptedOrRefusedByTypeAndTheTextIsReportedWhenEditingEnds) {
  for (const auto& c : kEditCases) {
    SCOPED_TRACE(c.name);
    FieldHost host;
    auto view = host.add(
        ActionMessageTextInputFieldView::make(makeField(c.type, "answer", "Label", c.prefill)));
    view->setTextInputDelegate(host.delegate);
    auto& field = *view->textField();
    if (!c.edits.empty()) {
      ASSERT_TRUE(drive::focus(field));
      for (std::size_t i = 0; i < c.edits.size(); ++i) {
        // The edit index names which step of a row went wrong.
        EXPECT_EQ(apply(field, c.edits[i]), c.edits[i].taken) << "edit " << i;
      }
      drive::endEditing(*view);
    }
    EXPECT_EQ(field.text(), c.shown);
    // Rows with edits expect exactly one report, made when editing ends; keystrokes themselves
    // report nothing, unlike the text area.
    const auto expected =
        c.edits.empty() ? std::vector<Report>{} : std::vector<Report>{{"answer", c.reported}};
    EXPECT_EQ(host.delegate->reports, expected);
  }
}

// A decimal prefill with two dots is shown as it came. Each caret move while focused drops the
// last character until one dot is left: "1.2.3" → "1.2." → "1.2", then it stays.
TEST(TextInputField, ADecimalTextSetInCodeLosesALastCharacterOnEachCaretMoveUntilOneDotIsLeft) {
  FieldHost host;
  auto view = host.add(
      ActionMessageTextInputFieldView::make(makeField(Type::decimal, "amount", "Amount", "1.2.3")));
  auto& field = *view->textField();
  EXPECT_EQ(field.text(), "1.2.3") << "a prefill is shown as it came";
  ASSERT_TRUE(drive::focus(field));
  for (const std::string expected : {"1.2.", "1.2", "1.2"}) {
    // Moves the caret to the start as the user would.
    field.userSelect({0, 0});
    EXPECT_EQ(field.text(), expected);
  }
}

// ---- keyboard, autofill and the other traits

struct TraitCase {
  Type type;
  std::string name;
  ui::KeyboardType keyboard;
  std::string_view contentType;
  bool plainTextTraits;  // capitals, corrections, fixed font size, no clear button
  bool secure;
};

TEST(TextInputField, EachTypeAndNameBringsItsKeyboardAndAutofill) {
  namespace content = ui::textContentType;
  using K = ui::KeyboardType;
  // Autofill for text comes from the name (address lines, city); a text field named
  // current_password gets none. Passwords take theirs from the name too, and any other name gets
  // none. Email, security code and password drop the plain-text traits, and only passwords are
  // secure with a right view.
  const std::vector<TraitCase> cases = {
      {Type::text, "address-line1", K::defaultType, content::streetAddressLine1, true, false},
      {Type::text, "address-line2", K::defaultType, content::streetAddressLine2, true, false},
      {Type::text, "city", K::defaultType, content::addressCity, true, false},
      {Type::text, "nickname", K::defaultType, "", true, false},
      {Type::text, "current_password", K::defaultType, "", true, false},
      {Type::decimal, "amount", K::decimalPad, "", true, false},
      {Type::integer, "count", K::numberPad, "", true, false},
      {Type::telephone, "phone", K::phonePad, content::telephoneNumber, true, false},
      {Type::zipcode, "zip", K::numberPad, content::postalCode, true, false},
      {Type::email, "email", K::emailAddress, content::emailAddress, false, false},
      {Type::securityCode, "code", K::numberPad, content::oneTimeCode, false, false},
      {Type::password, "current_password", K::defaultType, content::password, false, true},
      {Type::password, "new_password", K::defaultType, content::newPassword, false, true},
      {Type::password, "city", K::defaultType, "", false, true},
  };
  for (const auto& c : cases) {
    // Names the row by the type's raw JSON value and the field name.
    SCOPED_TRACE(std::string(model::json::rawValue(c.type)) + " " + c.name);
    FieldHost host;
    auto view = host.add(ActionMessageTextInputFieldView::make(makeField(c.type, c.name)));
    const auto& field = *view->textField();
    const auto& traits = field.inputTraits();
    EXPECT_EQ(traits.keyboardType, c.keyboard);
    EXPECT_EQ(traits.textContentType, c.contentType);
    // The view's own answer agrees with the trait set on the text field.
    EXPECT_EQ(view->contentTypeForField(), c.contentType);
    EXPECT_EQ(traits.autocapitalizationType, c.plainTextTraits
                                                 ? ui::AutocapitalizationType::sentences
                                                 : ui::AutocapitalizationType::none);
    EXPECT_EQ(traits.autocorrectionType,
              c.plainTextTraits ? ui::AutocorrectionType::defaultType : ui::AutocorrectionType::no);
    EXPECT_EQ(field.adjustsFontSizeToFitWidth(), !c.plainTextTraits);
    EXPECT_EQ(field.clearButtonMode(), c.plainTextTraits ? ui::TextFieldViewMode::never
                                                         : ui::TextFieldViewMode::whileEditing);
    EXPECT_EQ(traits.isSecureTextEntry, c.secure);
    EXPECT_EQ(field.rightView() != nullptr, c.secure);
  }
}

TEST(TextInputField, TheEyeShowsAndHidesThePassword) {
  FieldHost host;
  auto view = host.add(
      ActionMessageTextInputFieldView::make(makeField(Type::password, "new_password", "Password")));
  const auto& field = *view->textField();
  auto& eye = *view->passViewButton();
  // The eye is the field's right view and is always shown, not only while editing.
  ASSERT_EQ(field.rightView(), view->passViewButton());
  EXPECT_EQ(field.rightViewMode(), ui::TextFieldViewMode::always);
  struct Look {
    bool secure;
    std::string image;
    std::string label;
  };
  // The password starts hidden. Each tap flips it, and the third row shows a second tap restores
  // the first look.
  const std::vector<Look> looks = {{true, "eye.fill", "show password"},
                                   {false, "eye.slash.fill", "hide password"},
                                   {true, "eye.fill", "show password"}};
  for (std::size_t i = 0; i < looks.size(); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) {
      ASSERT_TRUE(drive::tap(eye));
    }
    EXPECT_EQ(field.inputTraits().isSecureTextEntry, looks[i].secure);
    const auto image = eye.image(ui::controlStateNormal);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->name(), looks[i].image);
    // The eye symbol is drawn at regular weight in both states.
    EXPECT_EQ(image->symbolConfiguration().weight, ui::FontWeight::regular);
    EXPECT_EQ(eye.accessibilityLabel(), looks[i].label);
  }
}

// ---- title, look and heights

TEST(TextInputField, TheTitleMarksARequiredFieldWhilePlaceholderAndSpokenLabelStayBare) {
  // Only required == true adds " *"; false and unset both give the bare label.
  struct Case {
    std::optional<bool> required;
    std::string title;
  };
  for (const auto& c :
       std::vector<Case>{{true, "Phone *"}, {false, "Phone"}, {std::nullopt, "Phone"}}) {
    SCOPED_TRACE(c.title);
    FieldHost host;
    auto field = makeField(Type::telephone, "phone", "Phone");
    field.required = c.required;
    auto view = host.add(ActionMessageTextInputFieldView::make(field));
    EXPECT_EQ(view->label()->text(), c.title);
    // The placeholder and placeholderText use the bare label, and the spoken label adds ": ".
    EXPECT_EQ(view->textField()->placeholder(), "Phone");
    EXPECT_EQ(view->placeholderText(), "Phone");
    EXPECT_EQ(view->textField()->accessibilityLabel(), "Phone: ");
    ASSERT_EQ(view->stackView()->arrangedSubviews().size(), 2U);
    EXPECT_EQ(view->stackView()->arrangedSubviews()[0], view->label());
    EXPECT_EQ(view->stackView()->arrangedSubviews()[1], view->textFieldContainer());
  }
}

TEST(TextInputField, TheInputBoxIsBorderedAndTheDoneBarSpansTheScreen) {
  FieldHost host;
  // The screen is 390 points wide at scale 3, so the Done bar should be 390 wide.
  drive::setScreen({0, 0, 390, 844}, 3);
  auto view = host.add(ActionMessageTextInputFieldView::make(makeField(Type::text)));
  const auto& box = view->textFieldContainer()->layer();
  EXPECT_EQ(box.borderWidth, 1);
  EXPECT_EQ(box.cornerRadius, 5);
  EXPECT_TRUE(box.borderColor.has_value());
  EXPECT_EQ(view->stackView()->spacing(), 15);
  const auto bar = std::dynamic_pointer_cast<ui::Toolbar>(view->textField()->inputAccessoryView());
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->frame().size.width, 390);
  ASSERT_EQ(bar->items().size(), 2U);
  // The flexible space pushes Done to the trailing end.
  EXPECT_EQ(bar->items()[0]->systemItem(), ui::BarButtonSystemItem::flexibleSpace);
  EXPECT_EQ(bar->items()[1]->title(), "Done");
  EXPECT_EQ(bar->items()[1]->style(), ui::BarButtonItemStyle::done);
}

TEST(TextInputField, TheBoxGrowsAtAccessibilitySizesAndTheFontsFollowTheTextSize) {
  FieldHost host;
  auto view = host.add(ActionMessageTextInputFieldView::make(makeField(Type::text)));
  struct Step {
    ui::ContentSizeCategory category;
    bool large;
    ui::CGFloat fontSize;
  };
  // extraExtraExtraLarge has a 21-point font but keeps the normal 40-point box; only the
  // accessibility sizes switch to the 65-point constraint. Both constants stay fixed and only
  // which constraint is active changes.
  const std::vector<Step> steps = {
      {ui::ContentSizeCategory::large, false, 15},
      {ui::ContentSizeCategory::accessibilityMedium, true, 26},
      {ui::ContentSizeCategory::extraExtraExtraLarge, false, 21},
      {ui::ContentSizeCategory::accessibilityExtraExtraExtraLarge, true, 51},
      {ui::ContentSizeCategory::small, false, 13},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    // The first step checks the starting size without changing the category.
    if (i > 0) drive::setContentSizeCategory(steps[i].category);
    EXPECT_EQ(view->textFieldHeightConstraint()->isActive(), !steps[i].large);
    EXPECT_EQ(view->textFieldLargeFontHeightConstraint()->isActive(), steps[i].large);
    EXPECT_EQ(view->textFieldHeightConstraint()->constant(), 40);
    EXPECT_EQ(view->textFieldLargeFontHeightConstraint()->constant(), 65);
    EXPECT_EQ(view->label()->font().pointSize(), steps[i].fontSize);
    ASSERT_TRUE(view->textField()->font());
    EXPECT_EQ(view->textField()->font()->pointSize(), steps[i].fontSize);
  }
}

TEST(TextInputField, IsActiveOnlyWhileEditingUntilDoneOrATapOnTheView) {
  FieldHost host;
  auto view = host.add(ActionMessageTextInputFieldView::make(makeField(Type::text)));
  view->setTextInputDelegate(host.delegate);
  auto& field = *view->textField();
  EXPECT_FALSE(view->isActive());
  ASSERT_TRUE(drive::focus(field));
  EXPECT_TRUE(view->isActive());
  const auto bar = std::dynamic_pointer_cast<ui::Toolbar>(field.inputAccessoryView());
  // Item 1 of the keyboard toolbar is Done.
  ASSERT_TRUE(drive::tap(*bar->items()[1]));
  EXPECT_FALSE(view->isActive());

  ASSERT_TRUE(drive::focus(field));
  drive::type(field, "x");
  // A tap on the view ends editing. Its recognizer does not cancel touches, so the tap still
  // reaches the views under it.
  const auto fired = drive::fireTap(*view);
  ASSERT_EQ(fired.size(), 1U);
  EXPECT_FALSE(fired[0]->cancelsTouchesInView());
  EXPECT_FALSE(view->isActive());
  // Two reports: std::nullopt when Done ended the first, empty edit, then "x" when the tap ended
  // the second.
  EXPECT_EQ(host.delegate->reports,
            (std::vector<Report>{{"answer", std::nullopt}, {"answer", "x"}}));
}

TEST(TextInputField, AFieldWithoutLabelOrOfAnotherTypeIsEmptyAndOneWithoutNameIsSilent) {
  FieldHost host;
  // No label, a select field and a text area each leave the view unbuilt with no gesture
  // recognizers, and a held answer is not shown.
  for (const auto& field : {makeField(Type::text, "a", std::nullopt), makeField(Type::select, "a"),
                            makeField(Type::textArea, "a")}) {
    auto empty = host.add(ActionMessageTextInputFieldView::make(field));
    EXPECT_FALSE(empty->isBuilt());
    EXPECT_TRUE(empty->subviews().empty());
    EXPECT_TRUE(empty->gestureRecognizers().empty());
    empty->showAnswer(FormAnswer("shown?"));
    EXPECT_EQ(empty->textField()->text(), "");
  }
  auto silent =
      host.add(ActionMessageTextInputFieldView::make(makeField(Type::text, std::nullopt)));
  silent->setTextInputDelegate(host.delegate);
  ASSERT_TRUE(drive::focus(*silent->textField()));
  // A field with no name keeps what was typed but reports nothing when editing ends.
  drive::type(*silent->textField(), "typed");
  drive::endEditing(*silent);
  EXPECT_EQ(silent->textField()->text(), "typed");
  EXPECT_TRUE(host.delegate->reports.empty());
}

}  // namespace text_input_test
}  // namespace text_input_field_view_test
}  // namespace halvoran::forms
