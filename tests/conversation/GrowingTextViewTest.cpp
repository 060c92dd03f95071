/*
 * Checks the growing text view's defaults, which follow the vertical size class in force at
 * creation, and its trimming of text when editing ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "conversation/input/GrowingTextView.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::conversation {
namespace growing_text_view_test {

namespace drive = ui::test_support;

class GrowingTextViewTest : public ::testing::Test {
 protected:
  drive::UiEnvironment env;
};

TEST_F(GrowingTextViewTest, DefaultsToFiveLinesOrEightInARegularVerticalSizeClass) {
  struct Case {
    ui::SizeClass vertical;
    int lines;
  } const cases[] = {
      {ui::SizeClass::compact, 5}, {ui::SizeClass::unspecified, 5}, {ui::SizeClass::regular, 8}};
  for (const auto& c : cases) {
    // The size class is set before make, so the view is created under it; horizontal stays compact
    // in every case.
    drive::setSizeClasses(ui::SizeClass::compact, c.vertical);
    const auto view = GrowingTextView::make();
    EXPECT_EQ(view->maxInputLines(), c.lines);
    EXPECT_EQ(view->minHeight(), 0);
    EXPECT_EQ(view->maxHeight(), 0);
    EXPECT_TRUE(view->trimWhiteSpaceWhenEndEditing());
    EXPECT_EQ(view->placeholderColor(), ui::Color::white(0.8, 1));
    EXPECT_EQ(view->textContainerInset(), (ui::EdgeInsets{9, 8, 9, 8}));
    // The view has no intrinsic width and a height of 30 while empty.
    EXPECT_EQ(view->intrinsicContentSize(), (ui::Size{ui::View::noIntrinsicMetric, 30}));
  }
}

TEST_F(GrowingTextViewTest, EndingAnEditTrimsBlanksAndNewlinesUnlessTurnedOff) {
  struct Case {
    bool trim;
    std::string typed;
    std::string kept;
  } const cases[] = {
      {true, "  hello \n", "hello"},
      {true, "\n\t \n", ""},
      {true, " two\nlines ", "two\nlines"},
      {false, "  hello \n", "  hello \n"},
  };
  // Tabs count as blanks and inner newlines stay: "\n\t \n" becomes empty, and " two\nlines "
  // keeps its middle newline.
  for (const auto& c : cases) {
    const auto view = GrowingTextView::make();
    view->setTrimWhiteSpaceWhenEndEditing(c.trim);
    ASSERT_TRUE(view->becomeFirstResponder());
    ASSERT_TRUE(view->userReplace({0, 0}, c.typed));
    EXPECT_EQ(view->text(), c.typed);  // nothing is trimmed while editing
    // Trimming happens on resigning first responder, after the text was checked untouched while
    // editing.
    ASSERT_TRUE(view->resignFirstResponder());
    EXPECT_EQ(view->text(), c.kept);
  }
}

}  // namespace growing_text_view_test
}  // namespace halvoran::conversation
