#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FormPageFixture.h"
#include "forms/internal/InternalFormScreenVC.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/PresentationLog.h"
#include "platform/ui/navigation/NavigationItem.h"

namespace halvoran::forms {
namespace internal_form_screen_test {

using namespace form_page_fixture;  // NOLINT(google-build-using-namespace)
namespace drive = ui::test_support;

// A model with a check of its own: the answer "no" under "t" does not count.
class PickyModel final : public FormModel {
 public:
  using FormModel::FormModel;
  bool validate(const Screen& screen) const override {
    const auto answer = formResults().find("t");
    if (answer != formResults().end() && answer->second == FormAnswer("no")) return false;
    return FormModel::validate(screen);
  }
};

std::shared_ptr<PickyModel> pickyModel() {
  return std::make_shared<PickyModel>(model::ActionMessages{}, FormModel::Answers{}, 7);
}

// The internal screen inside a navigation controller presented from a key window's root.
struct PresentedScreen {
  PresentedScreen(std::shared_ptr<const Screen> page, std::shared_ptr<FormModel> model)
      : screen(InternalFormScreenVC::make(std::move(page), std::move(model))),
        navigation(ui::NavigationController::make(screen)) {
    root->present(navigation, false);
    drive::settle();
  }
  const std::vector<std::shared_ptr<uikit::FancyButton>>& buttons() const {
    return screen->page().screenButtons();
  }
  bool enabled() const { return buttons().at(0)->isEnabled(); }
  void report(const std::optional<std::string>& text) const {
    const auto view = std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(
        screen->page().fieldViews().at(0));
    view->textInputDelegate()->textInputChanged("t", text);
  }

  const ui::ViewControllerPtr root = std::make_shared<ui::ViewController>();
  const std::shared_ptr<ui::Window> window = drive::makeKeyWindow(root);
  std::shared_ptr<InternalFormScreenVC> screen;
  std::shared_ptr<ui::NavigationController> navigation;
};

// A required text field enables the validating buttons once answered and disables them when the
// answer goes; the model's own check has the last word; a button that skips the check stays on.
TEST(InternalFormScreen, ButtonsFollowTheModelsOwnCheck) {
  const drive::UiEnvironment env;
  const PresentedScreen shown(
      screenOf({field(Type::text, "t", true)}, {button("submit"), button("skip", true)}),
      pickyModel());
  struct Step {
    std::optional<std::string> text;
    bool enabled;
  } const steps[] = {
      {"yes", true}, {"", false}, {"no", false}, {"yes", true}, {std::nullopt, false}};
  EXPECT_FALSE(shown.enabled());
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text.value_or("none"));
    shown.report(step.text);
    EXPECT_EQ(shown.enabled(), step.enabled);
    EXPECT_TRUE(shown.buttons().at(1)->isEnabled());
  }
  EXPECT_FALSE(shown.screen->model()->formResults().contains("t"));
}

// A prefilled required field answers the check before any edit.
TEST(InternalFormScreen, PrefillCountsFromTheStart) {
  const drive::UiEnvironment env;
  const PresentedScreen shown(screenOf({field(Type::text, "t", true, "given")}), pickyModel());
  EXPECT_TRUE(shown.enabled());
  EXPECT_EQ(shown.screen->model()->formResults().at("t"), FormAnswer("given"));
}

// This screen has no view for signatures and pharmacies, so a required, named field of either
// kind keeps the validating buttons off whatever else is answered.
TEST(InternalFormScreen, RequiredSignatureOrPharmacyNeverLetsTheButtonsOn) {
  for (const auto type : {Type::signature, Type::pharmacySelect}) {
    SCOPED_TRACE(std::string(model::json::rawValue(type)));
    const drive::UiEnvironment env;
    const PresentedScreen shown(
        screenOf({field(Type::text, "t", true), field(type, "other", true)}), pickyModel());
    EXPECT_EQ(shown.screen->page().fieldViews().size(), 1U);
    shown.report("yes");
    EXPECT_FALSE(shown.enabled());
  }
}

// A tap on a page button reaches nothing: the screen stays and the answers stay.
TEST(InternalFormScreen, ButtonTapDoesNothing) {
  const drive::UiEnvironment env;
  const PresentedScreen shown(screenOf({field(Type::text, "t")}, {button("next")}), pickyModel());
  ui::PresentationLog::clear();
  const auto& next = *shown.buttons().at(0);
  EXPECT_EQ(next.actionCount(ui::touchUpInside), 0U);
  EXPECT_TRUE(drive::tap(*shown.buttons().at(0)));
  drive::settle();
  EXPECT_TRUE(ui::PresentationLog::entries().empty());
  EXPECT_TRUE(shown.root->presentedViewController());
  EXPECT_TRUE(shown.screen->model()->formResults().empty());
}

// Cancel, a plain item on the right, dismisses the form, animated unless a test suite runs; the
// answers stay in the model.
TEST(InternalFormScreen, CancelDismissesAnimatedUnlessATestSuiteRuns) {
  for (const bool testSuite : {false, true}) {
    SCOPED_TRACE(testSuite);
    const drive::UiEnvironment env;
    const bool previous = platform::isRunningTestSuite();
    platform::setRunningTestSuite(testSuite);
    const PresentedScreen shown(screenOf({field(Type::text, "t")}), pickyModel());
    shown.report("kept");
    const auto cancel = shown.screen->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->title(), "Cancel");
    EXPECT_EQ(cancel->style(), ui::BarButtonItemStyle::plain);
    ui::PresentationLog::clear();
    EXPECT_TRUE(drive::tap(*cancel));
    drive::settle();
    EXPECT_FALSE(shown.root->presentedViewController());
    const auto entries = ui::PresentationLog::entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].kind, ui::PresentationLog::Kind::dismissed);
    EXPECT_EQ(entries[0].animated, !testSuite);
    EXPECT_EQ(shown.screen->model()->formResults().at("t"), FormAnswer("kept"));
    platform::setRunningTestSuite(previous);
  }
}

// The keyboard is followed from each appearance to the next disappearance.
TEST(InternalFormScreen, KeyboardIsFollowedOnlyWhileShown) {
  const drive::UiEnvironment env;
  const bool previous = platform::isRunningTestSuite();
  platform::setRunningTestSuite(false);
  const PresentedScreen shown(screenOf({field(Type::text, "t")}), pickyModel());
  auto& page = shown.screen->page();
  drive::showKeyboard(300);
  EXPECT_EQ(page.keyboardObserver().keyboardHeight(), 300);
  drive::hideKeyboard();
  shown.root->dismiss(false);
  drive::settle();
  drive::showKeyboard(300);
  EXPECT_EQ(page.keyboardObserver().keyboardHeight(), 0);
  drive::hideKeyboard();
  shown.root->present(shown.navigation, false);
  drive::settle();
  drive::showKeyboard(300);
  EXPECT_EQ(page.keyboardObserver().keyboardHeight(), 300);
  platform::setRunningTestSuite(previous);
}

}  // namespace internal_form_screen_test
}  // namespace halvoran::forms
