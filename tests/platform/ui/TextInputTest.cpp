/*
 * Tests text fields and text views for edits measured in UTF-16 ranges, typing, first responder
 * changes and height fitting. LimitDelegate logs each change request as "location+length text" and
 * refuses edits that end past its limit. Its allowEnd flag lets a field refuse to stop editing.
 * Each test first focuses an input through the test driver, then types or replaces text and checks
 * the text, the caret, the delegate log and the posted notifications. The last test removes views
 * from a window and checks that a field leaving the window resigns even against its delegate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/control/TextField.h"
#include "platform/ui/view/TextView.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {

// Accepts edits up to a length limit in UTF-16 units and records what it was asked.
struct LimitDelegate : TextFieldDelegate {
  // An edit is allowed only if its range ends at or before this UTF-16 offset.
  std::size_t limit = 100;
  // Read by textFieldShouldEndEditing. Setting it to false makes the field refuse to resign when
  // focus moves.
  bool allowEnd = true;
  std::vector<std::string> calls;
  // For example, with a limit of 2 the range {2,1} ends at 3, so the edit is refused.
  bool shouldChangeCharactersIn(TextField& f, Range16 r, const std::string& s) override {
    calls.push_back(std::to_string(r.location) + "+" + std::to_string(r.length) + " " + s);
    return f.text().size() < 1000 && r.location + r.length <= limit;
  }
  void textFieldDidEndEditing(TextField&) override { calls.push_back("end"); }
  // Not logged, so the calls list shows only edit requests and "end" notices.
  bool textFieldShouldEndEditing(TextField&) override { return allowEnd; }
};

TEST(TextInput, EditsGoThroughTheDelegateInUtf16Ranges) {
  // "é" is one UTF-16 unit, the emoji two, the flag four (two regional indicators), and "e"
  // with a combining acute two.
  const std::string emoji = "\xF0\x9F\x98\x80", flag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
  struct Case {
    const char* what;
    std::string start;
    Range16 range;
    std::string replacement;
    std::size_t limit;
    bool applied;
    std::string result;
    Range16 selection;
  } const cases[] = {
      {"ascii insert", "abc", {1, 0}, "XY", 100, true, "aXYbc", {3, 0}},
      {"ascii replace", "abc", {0, 3}, "z", 100, true, "z", {1, 0}},
      {"refused by the delegate", "abc", {2, 1}, "z", 2, false, "abc", {3, 0}},
      {"delete a whole emoji", "a" + emoji + "b", {1, 2}, "", 100, true, "ab", {1, 0}},
      {"cut inside an emoji", "a" + emoji + "b", {2, 1}, "", 100, false, "a" + emoji + "b", {4, 0}},
      {"insert inside an emoji", "a" + emoji, {2, 0}, "x", 100, false, "a" + emoji, {3, 0}},
      {"half a flag goes, as typed deletes do",
       flag,
       {2, 2},
       "",
       100,
       true,
       "\xF0\x9F\x87\xAB",
       {2, 0}},
      {"combining mark alone", "e\xCC\x81x", {1, 1}, "", 100, true, "ex", {1, 0}},
      {"past the end", "abc", {2, 5}, "", 100, false, "abc", {3, 0}},
  };
  // Each case gets a new environment, field and delegate. A freshly set text leaves the caret at
  // its end, which is why a refused case keeps a caret at the text's full length, such as {4,0}
  // for one unit, two units and one unit.
  for (const auto& c : cases) {
    test_support::UiEnvironment env;
    auto field = std::make_shared<TextField>();
    auto delegate = std::make_shared<LimitDelegate>();
    delegate->limit = c.limit;
    field->setDelegate(delegate);
    field->setText(c.start);
    int changes = 0;
    // Observes only this field, counting the change notifications it posts.
    NotificationCenter::defaultCenter().addObserver(notifications::textFieldDidChange, field.get(),
                                                    [&](const Notification&) { ++changes; });
    ASSERT_TRUE(test_support::focus(*field));
    EXPECT_EQ(test_support::replace(*field, c.range, c.replacement), c.applied) << c.what;
    // The delegate is asked even when the field then rejects the range for splitting a character
    // or running past the end.
    EXPECT_EQ(delegate->calls.size(), 1U) << c.what << ": the delegate decides first";
    EXPECT_EQ(field->text(), c.result) << c.what;
    EXPECT_EQ(field->selectedRange(), c.selection) << c.what;
    EXPECT_EQ(changes, c.applied ? 1 : 0) << c.what;
  }
}

TEST(TextInput, AFieldThatShrinksItsTextToFitKeepsItsFontAndText) {
  test_support::UiEnvironment env;
  auto field = std::make_shared<TextField>();
  EXPECT_FALSE(field->adjustsFontSizeToFitWidth());
  field->setFont(Font::systemFont(15));
  field->setAdjustsFontSizeToFitWidth(true);
  ASSERT_TRUE(test_support::focus(*field));
  // Without a delegate, all 80 characters are accepted. Fitting the width must change neither the
  // font nor the text.
  EXPECT_EQ(test_support::type(*field, std::string(80, 'w')), 80U);
  EXPECT_TRUE(field->adjustsFontSizeToFitWidth());
  EXPECT_EQ(field->font(), Font::systemFont(15));
  EXPECT_EQ(field->text(), std::string(80, 'w'));
}

TEST(TextInput, TypingGoesOneCharacterAtATimeAtTheCaret) {
  test_support::UiEnvironment env;
  auto field = std::make_shared<TextField>();
  auto delegate = std::make_shared<LimitDelegate>();
  delegate->limit = 5;
  field->setDelegate(delegate);
  // Typing before the field is focused inserts nothing.
  EXPECT_EQ(test_support::type(*field, "ab"), 0U) << "not editing";
  ASSERT_TRUE(test_support::focus(*field));
  // With a limit of 5, "a", the emoji and "b", "c", "d" land at offsets 0, 1, 3, 4 and 5. "e" at 6
  // is refused, and so is "f", which leaves five accepted.
  EXPECT_EQ(test_support::type(*field,
                               "a\xF0\x9F\x98\x80"
                               "bcdef"),
            5U);
  EXPECT_EQ(field->text(),
            "a\xF0\x9F\x98\x80"
            "bcd");
  EXPECT_EQ(delegate->calls.front(), "0+0 a");
  EXPECT_EQ(delegate->calls[2], "3+0 b") << "the emoji counts two units";
}

TEST(TextInput, OneFirstResponderAtATimeAndEndEditingPostsOnce) {
  test_support::UiEnvironment env;
  auto root = std::make_shared<View>();
  auto field = std::make_shared<TextField>();
  auto textView = std::make_shared<TextView>();
  root->addSubview(field);
  root->addSubview(textView);
  auto delegate = std::make_shared<LimitDelegate>();
  field->setDelegate(delegate);
  std::vector<std::string> posted;
  for (const char* name :
       {notifications::textFieldDidBeginEditing, notifications::textFieldDidEndEditing,
        notifications::textViewDidBeginEditing, notifications::textViewDidEndEditing}) {
    // A null sender makes each observer hear the notification from any input.
    NotificationCenter::defaultCenter().addObserver(
        name, nullptr, [&](const Notification& n) { posted.push_back(n.name); });
  }
  ASSERT_TRUE(test_support::focus(*field));
  delegate->allowEnd = false;
  // While allowEnd is false, moving focus fails and the field stays first responder.
  EXPECT_FALSE(test_support::focus(*textView)) << "the field refuses to end";
  EXPECT_TRUE(field->isFirstResponder());
  delegate->allowEnd = true;
  EXPECT_TRUE(test_support::focus(*textView));
  EXPECT_FALSE(field->isFirstResponder());
  test_support::endEditing(*root);
  // The second endEditing finds nothing editing, so each end notification is posted only once.
  test_support::endEditing(*root);
  EXPECT_EQ(Responder::firstResponder(), nullptr);
  EXPECT_EQ(posted,
            (std::vector<std::string>{
                notifications::textFieldDidBeginEditing, notifications::textFieldDidEndEditing,
                notifications::textViewDidBeginEditing, notifications::textViewDidEndEditing}));
  // endEditing on an unrelated tree leaves the responder alone.
  ASSERT_TRUE(test_support::focus(*field));
  auto other = std::make_shared<View>();
  // A tree without the first responder leaves editing alone.
  test_support::endEditing(*other);
  EXPECT_TRUE(field->isFirstResponder());
  // A text view that cannot be edited refuses focus.
  textView->setEditable(false);
  EXPECT_FALSE(test_support::focus(*textView));
}

TEST(TextInput, TextViewReportsChangesAndRefusals) {
  struct Recorder : TextViewDelegate {
    std::vector<std::string> calls;
    bool shouldChangeTextIn(TextView&, Range16, const std::string& s) override {
      calls.push_back("should " + s);
      return s != "\n";
    }
    void textViewDidChange(TextView& v) override { calls.push_back("changed " + v.text()); }
  };
  test_support::UiEnvironment env;
  auto view = std::make_shared<TextView>();
  auto recorder = std::make_shared<Recorder>();
  view->setDelegate(recorder);
  ASSERT_TRUE(test_support::focus(*view));
  // The newline is refused, so only two characters count. didChange follows each accepted edit
  // only.
  EXPECT_EQ(test_support::type(*view, "a\nb"), 2U);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"should a", "changed a", "should \n",
                                                       "should b", "changed ab"}));
}

// A 10-point font: lines 12 points high, characters 5 points wide.
TEST(TextInput, ATextViewFitsItsHeightToItsTextWrappedInsideTheInsets) {
  struct Case {
    const char* name;
    std::string text;
    EdgeInsets insets;
    CGFloat height;
  } const cases[] = {
      {"empty: one line", "", {8, 0, 8, 0}, 28},
      {"one line", "hello", {8, 0, 8, 0}, 28},
      {"ten characters fill the line", "0123456789", {8, 0, 8, 0}, 28},
      {"the eleventh wraps", "0123456789a", {8, 0, 8, 0}, 40},
      {"side insets narrow the line", "0123456789", {8, 5, 8, 5}, 40},
      {"a newline starts a line", "a\nb", {8, 0, 8, 0}, 40},
      {"a final newline holds the caret on a new line", "a\n", {8, 0, 8, 0}, 40},
      {"top and bottom insets", "a", {9, 8, 9, 8}, 30},
  };
  // Width 50 holds ten 5-point characters. One 12-point line plus insets of 8 and 8 gives 28, and
  // two lines give 40. Side insets of 5 leave 40 points, which is eight characters, so ten wrap.
  // Insets of 9 give 9 + 12 + 9 = 30.
  test_support::UiEnvironment env;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = std::make_shared<TextView>();
    view->setFont(Font::systemFont(10));
    view->setTextContainerInset(c.insets);
    view->setText(c.text);
    EXPECT_EQ(view->sizeThatFits({50, 0}), (Size{50, c.height}));
  }
  // Without a font of its own it writes in the 12-point system font: 14.4-point lines.
  auto plain = std::make_shared<TextView>();
  // 16 is the two default 8-point insets, and 14.4 is one 12-point line.
  EXPECT_DOUBLE_EQ(plain->sizeThatFits({50, 0}).height, 16 + 14.4);
}

// An input that reacts to a new text or font hears it through either base.
TEST(TextInput, TextAndFontSettersReachAnOverride) {
  struct Watching : TextView {
    std::vector<std::string> heard;
    void setText(std::string text) override {
      heard.push_back("text " + text);
      TextView::setText(std::move(text));
    }
    void setFont(std::optional<Font> font) override {
      heard.push_back("font");
      TextView::setFont(std::move(font));
    }
  };
  test_support::UiEnvironment env;
  auto view = std::make_shared<Watching>();
  // The calls go through the TextInput base reference, and virtual dispatch still reaches
  // Watching's overrides.
  TextInput& input = *view;
  input.setText("x");
  input.setFont(Font::systemFont(10));
  EXPECT_EQ(view->heard, (std::vector<std::string>{"text x", "font"}));
  EXPECT_EQ(view->text(), "x");
  EXPECT_EQ(view->font(), Font::systemFont(10));
}

// Typing goes on while the view holding the field leaves: the field resigns on the way out, even
// when it would rather stay, and reports its editing's end; a field left in the window keeps
// editing.
TEST(TextInput, AFirstResponderWhoseViewLeavesTheWindowResigns) {
  enum class Removed { field, fieldsPanel, otherPanel };
  const struct {
    const char* what;
    Removed removed;
    bool resigns;
  } cases[] = {
      {"the field itself", Removed::field, true},
      {"the panel holding the field", Removed::fieldsPanel, true},
      {"a panel beside it", Removed::otherPanel, false},
  };
  for (const auto& c : cases) {
    test_support::UiEnvironment env;
    const auto window = Window::make();
    auto panel = std::make_shared<View>();
    auto other = std::make_shared<View>();
    auto field = std::make_shared<TextField>();
    window->addSubview(panel);
    window->addSubview(other);
    panel->addSubview(field);
    auto delegate = std::make_shared<LimitDelegate>();
    // The delegate refuses to end editing, yet the removal cases below still resign.
    delegate->allowEnd = false;
    field->setDelegate(delegate);
    ASSERT_TRUE(test_support::focus(*field));
    test_support::type(*field, "xyz");
    // Clears the typing requests, so only "end" can appear after the removal.
    delegate->calls.clear();
    switch (c.removed) {
      case Removed::field:
        field->removeFromSuperview();
        break;
      case Removed::fieldsPanel:
        panel->removeFromSuperview();
        break;
      case Removed::otherPanel:
        other->removeFromSuperview();
        break;
    }
    // Removing the field or its panel takes it out of the window, so it resigns. Removing the
    // sibling panel leaves it editing.
    EXPECT_EQ(field->isFirstResponder(), !c.resigns) << c.what;
    EXPECT_EQ(delegate->calls,
              c.resigns ? std::vector<std::string>{"end"} : std::vector<std::string>{})
        << c.what;
    // Resigning keeps the typed text.
    EXPECT_EQ(field->text(), "xyz") << c.what;
  }
}

}  // namespace
}  // namespace halvoran::ui
