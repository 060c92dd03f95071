#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "conversation/input/GrowingTextView.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/values/Utf16.h"
#include "support/Layers.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::conversation {
namespace growing_text_view_test {

namespace drive = ui::test_support;

class GrowingTextViewTest : public ::testing::Test {
 protected:
  // A 15-point font writes 18-point lines; with the 9-point insets above and below, n lines take
  // 18 n + 18 points.
  static std::shared_ptr<GrowingTextView> field() {
    auto view = GrowingTextView::make();
    view->setFrame({0, 0, 200, 30});
    view->setFont(ui::Font::systemFont(15));
    return view;
  }

  // One layout pass, then what a layout engine does with the new height: the frame takes the
  // constraint's constant and the view is laid out again.
  static void settle(GrowingTextView& view) {
    view.setNeedsLayout();
    view.layoutIfNeeded();
    ASSERT_TRUE(view.heightConstraint());
    const ui::Rect frame = view.frame();
    view.setFrame({frame.origin, {frame.width(), view.heightConstraint()->constant()}});
    view.setNeedsLayout();
    view.layoutIfNeeded();
  }

  static std::string lines(int count) {
    std::string text = "line";
    for (int i = 1; i < count; ++i) text += "\nline";
    return text;
  }

  drive::UiEnvironment env;
};

TEST_F(GrowingTextViewTest, DefaultsToFiveLinesOrEightInARegularVerticalSizeClass) {
  struct Case {
    ui::SizeClass vertical;
    int lines;
  } const cases[] = {
      {ui::SizeClass::compact, 5}, {ui::SizeClass::unspecified, 5}, {ui::SizeClass::regular, 8}};
  for (const auto& c : cases) {
    drive::setSizeClasses(ui::SizeClass::compact, c.vertical);
    const auto view = GrowingTextView::make();
    EXPECT_EQ(view->maxInputLines(), c.lines);
    EXPECT_EQ(view->minHeight(), 0);
    EXPECT_EQ(view->maxHeight(), 0);
    EXPECT_TRUE(view->trimWhiteSpaceWhenEndEditing());
    EXPECT_EQ(view->placeholderColor(), ui::Color::white(0.8, 1));
    EXPECT_EQ(view->textContainerInset(), (ui::EdgeInsets{9, 8, 9, 8}));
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
  for (const auto& c : cases) {
    const auto view = GrowingTextView::make();
    view->setTrimWhiteSpaceWhenEndEditing(c.trim);
    ASSERT_TRUE(view->becomeFirstResponder());
    ASSERT_TRUE(view->userReplace({0, 0}, c.typed));
    EXPECT_EQ(view->text(), c.typed);  // nothing is trimmed while editing
    ASSERT_TRUE(view->resignFirstResponder());
    EXPECT_EQ(view->text(), c.kept);
  }
}

TEST_F(GrowingTextViewTest, MaxHeightIsTheLinesOrThirtyPointsWhicheverIsMoreAndTheInsets) {
  struct Case {
    const char* name;
    std::optional<ui::Font> font;
    ui::CGFloat lines;
    ui::CGFloat maxHeight;
  } const cases[] = {
      {"five 18-point lines", ui::Font::systemFont(15), 5, 5 * 18 + 18},
      {"eight 18-point lines", ui::Font::systemFont(15), 8, 8 * 18 + 18},
      {"small lines take 30 points", ui::Font::systemFont(4), 5, 30 + 18},
      {"no font: lines of one point", std::nullopt, 5, 30 + 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto view = GrowingTextView::make();
    view->setMaxInputLines(c.lines);
    view->setFont(c.font);
    EXPECT_DOUBLE_EQ(view->maxHeight(), c.maxHeight);
  }
}

TEST_F(GrowingTextViewTest, GrowsLineByLineUpToItsMaximumThenStaysAndScrolls) {
  struct Case {
    ui::SizeClass vertical;
    int maxLines;
  } const cases[] = {{ui::SizeClass::compact, 5}, {ui::SizeClass::regular, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxLines);
    drive::setSizeClasses(ui::SizeClass::compact, c.vertical);
    const auto view = field();
    ASSERT_TRUE(drive::focus(*view));
    for (int n = 1; n <= c.maxLines + 3; ++n) {
      SCOPED_TRACE(n);
      view->setText(lines(n));
      settle(*view);
      const int shown = std::min(n, c.maxLines);
      EXPECT_EQ(view->heightConstraint()->constant(), 18 * shown + 18);
      EXPECT_EQ(view->frame().height(), 18 * shown + 18);
      if (n <= c.maxLines && n > 1) {
        // Right after growing, the end of the text is in view.
        EXPECT_EQ(view->lastScrolledRange(), (ui::Range16{ui::utf16Length(view->text()), 0}));
      }
    }
  }
}

TEST_F(GrowingTextViewTest, AfterAHeightChangeItScrollsToTheEndWhileEditingElseToTheStart) {
  for (const bool editing : {true, false}) {
    SCOPED_TRACE(editing);
    const auto view = field();
    if (editing) {
      ASSERT_TRUE(drive::focus(*view));
    }
    view->setText(lines(3));
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->lastScrolledRange(), std::nullopt) << "not before the height is in place";
    settle(*view);
    const ui::Range16 expected{editing ? ui::utf16Length(view->text()) : 0, 0};
    EXPECT_EQ(view->lastScrolledRange(), expected);
  }
}

TEST_F(GrowingTextViewTest, ALayoutPassMeasuresOnlyWhenTheTextOrTheBoundsChanged) {
  const auto view = field();
  view->setText("hello");
  settle(*view);
  const auto passes = view->fittingPasses();
  const auto pass = [&] {
    view->setNeedsLayout();
    view->layoutIfNeeded();
    return view->fittingPasses() - passes;
  };
  EXPECT_EQ(pass(), 0U);
  EXPECT_EQ(pass(), 0U);
  view->setText("hello");
  EXPECT_EQ(pass(), 0U) << "the same text";
  view->setText("hello!");
  EXPECT_EQ(pass(), 1U);
  EXPECT_EQ(pass(), 1U);
  view->setFrame({0, 0, 150, view->frame().height()});
  EXPECT_EQ(pass(), 2U);
  view->setFont(ui::Font::systemFont(15));  // a new font measures again at once
  EXPECT_EQ(view->fittingPasses() - passes, 3U);
  EXPECT_EQ(pass(), 3U);
}

TEST_F(GrowingTextViewTest, AMinimumHeightHoldsShortTexts) {
  const auto view = field();
  view->setMinHeight(60);
  view->setText("one");
  settle(*view);
  EXPECT_EQ(view->heightConstraint()->constant(), 60);
  view->setText(lines(4));
  settle(*view);
  EXPECT_EQ(view->heightConstraint()->constant(), 4 * 18 + 18);
}

TEST_F(GrowingTextViewTest, SettingTheTextMarksTheViewForRedisplay) {
  const auto view = field();
  view->displayIfNeeded();
  ASSERT_FALSE(view->needsDisplay());
  view->setText("hello");
  EXPECT_TRUE(view->needsDisplay());
}

TEST_F(GrowingTextViewTest, HearsOnlyTheEndOfItsOwnEditingAndNothingOnceReleased) {
  auto& centre = ui::NotificationCenter::defaultCenter();
  const auto view = field();
  const auto other = GrowingTextView::make();
  view->setText("  hello \n");
  centre.post(ui::notifications::textViewDidEndEditing,
              static_cast<const ui::TextView*>(other.get()));
  centre.post(ui::notifications::textViewDidEndEditing, nullptr);
  EXPECT_EQ(view->text(), "  hello \n");
  centre.post(ui::notifications::textViewDidEndEditing,
              static_cast<const ui::TextView*>(view.get()));
  EXPECT_EQ(view->text(), "hello");
  EXPECT_EQ(view->lastScrolledRange(), (ui::Range16{0, 0}));

  const auto observers = centre.observerCount();
  std::weak_ptr<GrowingTextView> gone;
  {
    auto released = GrowingTextView::make();
    gone = released;
    EXPECT_EQ(centre.observerCount(), observers + 1);
  }
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(centre.observerCount(), observers);
}

}  // namespace growing_text_view_test
}  // namespace halvoran::conversation
