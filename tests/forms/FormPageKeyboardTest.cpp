#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FormPageFixture.h"
#include "forms/page/FormMarkdown.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/values/Font.h"
#include "support/ui/TextDriver.h"

namespace halvoran::forms {
namespace form_page_keyboard_test {

using namespace form_page_fixture;  // NOLINT(google-build-using-namespace)
namespace drive = ui::test_support;

constexpr ui::CGFloat kKeyboardHeight = 300;

// Sets the process-wide test-suite switch for a scope.
class TestSuiteSwitch {
 public:
  explicit TestSuiteSwitch(bool on) : previous_(platform::isRunningTestSuite()) {
    platform::setRunningTestSuite(on);
  }
  ~TestSuiteSwitch() { platform::setRunningTestSuite(previous_); }
  TestSuiteSwitch(const TestSuiteSwitch&) = delete;
  TestSuiteSwitch& operator=(const TestSuiteSwitch&) = delete;

 private:
  bool previous_;
};

// A page with one text field, being edited, whose bottom lies `belowLimit` points below the
// lowest point the keyboard leaves visible (negative: above it).
struct EditedPage {
  explicit EditedPage(ui::CGFloat belowLimit)
      : shown(screenOf({field(Type::text, "t")}), modelOf({}), FormPagePolicy::internal()) {
    const auto view = shown.page().fieldViews().at(0);
    const auto limit = shown.host->view()->frame().height() - (kKeyboardHeight + 30);
    view->setFrame({{0, limit + belowLimit - 40}, {300, 40}});
    const auto text = std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(view);
    EXPECT_TRUE(drive::focus(*text->textField()));
  }
  ui::CGFloat offset() const { return shown.page().scrollView()->contentOffset().y; }

  ShownPage shown;
};

// The edited field's bottom ends 30 points above the keyboard, and the page goes back when the
// keyboard hides; a field already in view moves nothing.
TEST(FormPageKeyboard, ActiveFieldScrollsAboveTheKeyboardAndBack) {
  struct Case {
    ui::CGFloat belowLimit;
    ui::CGFloat scrolled;
  } const cases[] = {{10, 10}, {-10, 0}, {0, 0}, {150.5, 150.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.belowLimit);
    const drive::UiEnvironment env;
    const TestSuiteSwitch testSuite(false);
    const EditedPage edited(c.belowLimit);
    drive::showKeyboard(kKeyboardHeight);
    EXPECT_EQ(edited.offset(), c.scrolled);
    EXPECT_EQ(edited.shown.page().keyboardScroll().scrollDistance, c.scrolled);
    if (c.scrolled != 0) {
      EXPECT_TRUE(edited.shown.page().scrollView()->lastOffsetChangeAnimated());
    }
    drive::hideKeyboard();
    EXPECT_EQ(edited.offset(), 0);
    EXPECT_EQ(edited.shown.page().keyboardScroll(), KeyboardScroll{});
  }
}

// Without an edited field, or while a test suite runs (nothing is stored then), the page stays.
TEST(FormPageKeyboard, NothingMovesWithoutAnEditedFieldOrUnderATestSuite) {
  for (const bool testSuite : {false, true}) {
    SCOPED_TRACE(testSuite);
    const drive::UiEnvironment env;
    const TestSuiteSwitch suite(testSuite);
    const EditedPage edited(10);
    if (!testSuite) drive::endEditing(*edited.shown.host->view());
    drive::showKeyboard(kKeyboardHeight);
    EXPECT_EQ(edited.offset(), 0);
    EXPECT_EQ(edited.shown.page().keyboardScroll(), KeyboardScroll{});
  }
}

// The stored strategies hold the host weakly: once it is gone they do nothing, even while the
// builder and its observer live on.
TEST(FormPageKeyboard, HandlersDoNothingOnceTheHostIsGone) {
  const drive::UiEnvironment env;
  const TestSuiteSwitch testSuite(false);
  auto host = PageHost::make(screenOf({}), modelOf({}), FormPagePolicy::internal());
  auto window = drive::makeKeyWindow(host);
  drive::settle();
  const auto page = host->page;
  int heard = 0;
  page->registerKeyboardHandlers([&](ui::Rect) { ++heard; }, [&] { ++heard; });
  drive::showKeyboard(kKeyboardHeight);
  drive::hideKeyboard();
  EXPECT_EQ(heard, 2);
  window.reset();
  host.reset();
  drive::settle();
  drive::showKeyboard(kKeyboardHeight);
  drive::hideKeyboard();
  page->keyboardWillShow({{0, 200}, {320, kKeyboardHeight}});
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(page->scrollView()->contentOffset().y, 0);
}

// A trait change sets the fonts at once; the Markdown follows only when the queued step runs.
TEST(FormPageKeyboard, TraitChangeSetsFontsAndQueuesTheMarkdown) {
  const drive::UiEnvironment env;
  const TestSuiteSwitch testSuite(false);
  const auto screen = std::make_shared<const Screen>(
      Screen::make("Header", "Body", "Some **Markdown**", {field(Type::text, "t", true)}));
  const ShownPage shown(screen, modelOf({screen}), FormPagePolicy::reference());
  const auto& page = shown.page();
  const auto before = renderMarkdown("Some **Markdown**");
  ASSERT_EQ(page.markdownLabel()->attributedText(), before);

  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityMedium);
  EXPECT_EQ(page.topBodyLabel()->font(), ui::Font::systemFont(26));
  EXPECT_EQ(page.headerLabel()->font(), ui::Font::boldSystemFont(26));
  EXPECT_EQ(page.bodyLabel()->font(), ui::Font::systemFont(26));
  EXPECT_EQ(page.requiredFieldsLabel()->font(), ui::Font::systemFont(26 * 0.7));
  EXPECT_EQ(page.markdownLabel()->attributedText(), before);
  drive::pump();
  const auto after = renderMarkdown("Some **Markdown**");
  EXPECT_NE(after, before);
  EXPECT_EQ(page.markdownLabel()->attributedText(), after);
}

}  // namespace form_page_keyboard_test
}  // namespace halvoran::forms
