/*
 * Checks the form text-input component: its per-edit length limit, what it reports to its delegate
 * when editing ends, its stacked subviews and their setup, and font sizes after a text-size change
 * across three component kinds. Each test builds a ComponentFixture before any view, and tests
 * that need focus or end-editing first show the view in the fixture's window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ComponentFixture.h"
#include "forms/components/CheckboxView.h"
#include "forms/components/DateOfBirthStackView.h"
#include "forms/components/TextInputStackView.h"
#include "support/ui/TextDriver.h"

namespace halvoran::forms {
namespace text_input_stack_view_test {

using namespace component_fixture;
using ui::Range16;

// Records every end-of-editing report in arrival order, so a test can check the count as well as
// each key and text.
class HeardTexts : public TextInputStackViewDelegate {
 public:
  void textInputDidEndEditing(const std::string& key, const std::string& text) override {
    heard.emplace_back(key, text);
  }
  std::vector<std::pair<std::string, std::string>> heard;
};

// Numeric keypad, key "zip" and a default limit of five characters; passing std::nullopt gives a
// field with no limit.
std::shared_ptr<TextInputStackView> zipCode(std::optional<std::size_t> limit = 5) {
  return TextInputStackView::make("ZIP Code", "Zip", "zip", ui::KeyboardType::numberPad, limit);
}

TEST(TextInputStackView, AnEditIsAllowedWhenTheTextItWouldLeaveFitsTheLimit) {
  struct Case {
    const char* name;
    std::optional<std::size_t> limit;
    std::string text;
    Range16 range;
    std::string replacement;
    bool allowed;
  };
  // Each case sets the text and asks whether replacing the range (location, length) with the
  // replacement is allowed, judged by the length the text would have afterwards. For example "12"
  // with {0, 2} replaced by "34567" leaves five characters and is allowed, while "345678" would
  // leave six. A range that ends past the text is refused even when the limit would hold.
  const Case cases[] = {
      {"typing the fifth character", 5, "1234", {4, 0}, "5", true},
      {"typing a sixth character", 5, "12345", {5, 0}, "6", false},
      {"pasting five over both of two selected", 5, "12", {0, 2}, "34567", true},
      {"pasting six over both of two selected", 5, "12", {0, 2}, "345678", false},
      {"deleting one of five", 5, "12345", {4, 1}, "", true},
      {"an emoji with a skin-tone modifier is one character",
       5,
       "1234",
       {4, 0},
       "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
       true},
      {"a range past the end", 5, "12", {5, 0}, "3", false},
      {"a range cutting a surrogate pair", 5, "a\xF0\x9F\x98\x80", {2, 0}, "b", false},
      {"no limit, pasting 200 characters", std::nullopt, "", {0, 0}, std::string(200, '7'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture and field per case keeps one case's text out of the next.
    ComponentFixture fixture;
    const auto input = zipCode(c.limit);
    auto& field = *input->textField();
    field.setText(c.text);
    EXPECT_EQ(input->shouldChangeCharactersIn(field, c.range, c.replacement), c.allowed);
  }
}

TEST(TextInputStackView, ARefusedEditLeavesTheFieldAsItWas) {
  ComponentFixture fixture;
  const auto input = zipCode();
  fixture.show(input);
  auto& field = *input->textField();
  ASSERT_TRUE(ui::test_support::focus(field));
  // Typing returns how many characters got in: the first five fit and the sixth and seventh are
  // each refused, so the text stops at 12345.
  EXPECT_EQ(ui::test_support::type(field, "1234567"), 5U);
  EXPECT_EQ(field.text(), "12345");
  // Replacing all five with two shrinks the text, so a full field still accepts it.
  EXPECT_TRUE(ui::test_support::replace(field, {0, 5}, "98"));
  EXPECT_EQ(field.text(), "98");
}

TEST(TextInputStackView, EndingTheEditReportsTheTextWithoutTrailingWhiteSpace) {
  struct Case {
    const char* name;
    std::string typed;
    std::string reported;
  };
  // Only trailing spaces, tabs and newlines are dropped from the report; leading spaces stay, and
  // empty text is still reported once.
  const Case cases[] = {
      {"trailing spaces", "Ann  ", "Ann"},
      {"leading spaces", "  Ann", "  Ann"},
      {"a tab and a newline", "Ann\t\n", "Ann"},
      {"nothing", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ComponentFixture fixture;
    const auto input = TextInputStackView::make("First Name", "First", "firstName",
                                                ui::KeyboardType::defaultType, std::nullopt);
    const auto delegate = std::make_shared<HeardTexts>();
    input->setDelegate(delegate);
    fixture.show(input);
    ASSERT_TRUE(ui::test_support::focus(*input->textField()));
    input->textField()->setText(c.typed);
    // Ending editing through the window, not the field, gives the single delegate report.
    ui::test_support::endEditing(*fixture.window());
    using Heard = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(delegate->heard, (Heard{{"firstName", c.reported}}));
    EXPECT_EQ(input->textField()->text(), c.typed);  // the field keeps what was typed
  }
}

TEST(TextInputStackView, WithoutADelegateEndingTheEditReportsNothing) {
  ComponentFixture fixture;
  const auto input = zipCode();
  const auto delegate = std::make_shared<HeardTexts>();
  input->setDelegate(delegate);
  fixture.show(input);
  ASSERT_TRUE(ui::test_support::focus(*input->textField()));
  input->textField()->setText("Ann  ");
  // The delegate is cleared after the text is set, so nothing may reach the earlier one; the done
  // button must still take focus away from the field.
  input->setDelegate(nullptr);
  input->doneButtonAction();
  EXPECT_TRUE(delegate->heard.empty());
  EXPECT_FALSE(input->textField()->isFirstResponder());
}

TEST(TextInputStackView, TheStackIsATitleAFieldAndAnUnderline) {
  ComponentFixture fixture;
  const auto input = zipCode();
  // Title label, text field, then an underline whose height constant is 1, stacked vertically.
  ASSERT_EQ(input->arrangedSubviews().size(), 3U);
  EXPECT_EQ(input->arrangedSubviews()[0], input->titleLabel());
  EXPECT_EQ(input->arrangedSubviews()[1], input->textField());
  const auto& underline = *input->arrangedSubviews()[2];
  EXPECT_EQ(constantOf(underline, ui::LayoutAttribute::height, nullptr), 1);
  EXPECT_EQ(input->axis(), ui::LayoutAxis::vertical);
  EXPECT_EQ(input->titleLabel()->text(), "ZIP Code");
  EXPECT_EQ(input->textField()->placeholder(), "Zip");
  EXPECT_EQ(input->textField()->inputTraits().keyboardType, ui::KeyboardType::numberPad);
  EXPECT_EQ(input->textField()->delegate(), input);
}

TEST(FormComponents, ATextSizeChangeGivesEveryComponentItsFontsAtTheNewSize) {
  ComponentFixture fixture;
  const auto input = zipCode();
  const auto date = DateOfBirthStackView::make("Date of Birth");
  const auto box = CheckboxView::make({false, 0, "Yes"});
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>{input, date, box}) fixture.show(v);
  ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::extraExtraExtraLarge);
  const auto body = bodySize();
  // Makes sure the new category moved the body size off 17, so the checks below can't pass on an
  // unchanged size.
  ASSERT_NE(body, 17);
  for (const auto& [title, field] : {std::pair{input->titleLabel(), input->textField()},
                                     std::pair{date->titleLabel(), date->textField()}}) {
    // Titles are bold at 0.87 of two points under the body size, e.g. 22 gives (22 − 2) × 0.87 =
    // 17.4; fields are plain at body − 2.
    EXPECT_DOUBLE_EQ(title->font().pointSize(), (body - 2) * 0.87);
    EXPECT_TRUE(title->font().isBold());
    EXPECT_DOUBLE_EQ(field->font()->pointSize(), body - 2);
    EXPECT_FALSE(field->font()->isBold());
  }
  // The checkbox label takes the same size as the titles.
  EXPECT_DOUBLE_EQ(box->label()->font().pointSize(), (body - 2) * 0.87);
}

}  // namespace text_input_stack_view_test
}  // namespace halvoran::forms
