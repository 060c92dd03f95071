/*
 * Tests the SSO email-collection modal at three levels: the form record from AMModalFormBuilder
 * with the model's field checks, the card view controller presented over a root in a key window,
 * and the keyboard rule, both as the pure function modalScrollForKeyboard and as the card's live
 * reaction to the keyboard showing and hiding. Each card test declares a drive::UiEnvironment
 * first and sets idiom, screen or size classes before building ShownModal. This order matters
 * because ShownModal presents and settles in its constructor, so anything set later only reaches
 * the card through a later trait change or settle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FormPageFixture.h"
#include "forms/modal/AMModalFormBuilder.h"
#include "forms/modal/AMModalModel.h"
#include "forms/modal/AMModalVC.h"
#include "forms/page/KeyboardScroll.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/values/Font.h"
#include "support/ui/TextDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {
namespace am_modal_test {

using namespace form_page_fixture;  // NOLINT(google-build-using-namespace)
namespace drive = ui::test_support;
using Answers = FormModel::Answers;

// Builds a fresh model for each call, so answers from one case never carry into the next; the
// answers are moved in and the form's record is the model's source of screens.
std::shared_ptr<AMModalModel> modalModel(const AMModalFormBuilder::Form& form, Answers answers) {
  return std::make_shared<AMModalModel>(form.actionMessages, std::move(answers), 0);
}

// ---- the form record and its check

TEST(AMModalForm, SsoFormHasTwoRequiredEmailFieldsAndSubmit) {
  // The record's single screen must be the very pointer the builder also returns as form.screen,
  // so the record and the card share one screen object.
  const auto form = AMModalFormBuilder::ssoEmailCollectionForm();
  const auto& record = form.actionMessages;
  EXPECT_EQ(record.name, "securitySettingsChangeEmail");
  EXPECT_EQ(record.header, "Email Collection Required");
  EXPECT_FALSE(record.body);
  ASSERT_TRUE(record.form);
  ASSERT_EQ(record.form->screens.size(), 1U);
  EXPECT_EQ(record.form->screens[0], form.screen);
  const auto& screen = *form.screen;
  EXPECT_FALSE(screen.header);
  EXPECT_EQ(screen.body, "Enter your email for a quicker sign-in experience.");
  ASSERT_EQ(screen.fields.size(), 2U);
  // Both fields are checked the same way in order: only name and label differ, and each must be a
  // required email field with no value, subtext or options.
  const char* names[] = {"email", "confirmThisEmail"};
  const char* labels[] = {"Email", "Confirm Email"};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& made = screen.fields[i];
    EXPECT_EQ(made.name, names[i]);
    EXPECT_EQ(made.label, labels[i]);
    EXPECT_EQ(made.type, Type::email);
    EXPECT_EQ(made.required, true);
    EXPECT_FALSE(made.value);
    EXPECT_FALSE(made.subtext);
    EXPECT_TRUE(made.options.empty());
  }
  ASSERT_EQ(screen.buttons.size(), 1U);
  EXPECT_EQ(screen.buttons[0].text, "Submit");
  EXPECT_EQ(screen.buttons[0].action, "updateEmailForSSO");
  EXPECT_FALSE(screen.buttons[0].skipValidation);
  // A second build must yield a different screen object with its own screenId, while its own
  // record still points at that new screen rather than the first one.
  const auto again = AMModalFormBuilder::ssoEmailCollectionForm();
  EXPECT_NE(again.screen, form.screen);
  EXPECT_NE(again.screen->screenId, form.screen->screenId);
  EXPECT_EQ(again.actionMessages.form->screens[0], again.screen);
}

// The address must read as one; the confirmation must equal it exactly.
TEST(AMModalForm, FieldTestWantsAValidAddressConfirmedExactly) {
  // The cases show two separate checks. "refused address" passes the confirmation (the strings are
  // equal) but fails validation on the address itself. "differ in case" and "trailing blank" fail
  // the confirmation, so the comparison is exact, with no case folding or trimming. "upper case
  // both" passes, so the address check accepts upper case. "only the confirmation" passes the
  // confirmation field with the email absent, yet the whole screen still fails.
  const auto form = AMModalFormBuilder::ssoEmailCollectionForm();
  struct Case {
    const char* what;
    Answers answers;
    bool valid;
    bool confirmationPasses;
  } const cases[] = {
      {"both equal", {{"email", "a@b.co"}, {"confirmThisEmail", "a@b.co"}}, true, true},
      {"both absent", {}, false, false},
      {"no confirmation", {{"email", "a@b.co"}}, false, false},
      {"only the confirmation", {{"confirmThisEmail", "a@b.co"}}, false, true},
      {"differ in case", {{"email", "a@b.co"}, {"confirmThisEmail", "A@b.co"}}, false, false},
      {"trailing blank", {{"email", "a@b.co"}, {"confirmThisEmail", "a@b.co "}}, false, false},
      {"refused address", {{"email", "a@b.c"}, {"confirmThisEmail", "a@b.c"}}, false, true},
      {"upper case both", {{"email", "A@B.CO"}, {"confirmThisEmail", "A@B.CO"}}, true, true},
  };
  // SCOPED_TRACE labels each failure with the case name, since all cases share the same two
  // expectations.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto made = modalModel(form, c.answers);
    EXPECT_EQ(made->validate(*form.screen), c.valid);
    EXPECT_EQ(made->fieldPasses(form.screen->fields[1]), c.confirmationPasses);
  }
  // These fields are not on the screen. A required field passes when the answers hold its name
  // ("other") and fails when they do not ("missing"); an optional missing field passes.
  const auto made = modalModel(form, {{"other", "x"}});
  EXPECT_TRUE(made->fieldPasses(field(Type::text, "other", true)));
  EXPECT_FALSE(made->fieldPasses(field(Type::text, "missing", true)));
  EXPECT_TRUE(made->fieldPasses(field(Type::text, "missing", false)));
}

// ---- the card

// The modal presented over a root in a key window, its views given frames as a layout would.
struct ShownModal {
  // A null screen falls back to the builder's own screen. The modal initializer reads form, which
  // is valid only because form is declared before modal. root and window come from their default
  // initializers, also declared earlier, so the key window exists before the body presents without
  // animation and settles.
  explicit ShownModal(std::shared_ptr<const Screen> screen, Answers answers = {})
      : form(AMModalFormBuilder::ssoEmailCollectionForm()),
        modal(AMModalVC::make(screen ? std::move(screen) : form.screen,
                              modalModel(form, std::move(answers)))) {
    root->present(modal, false);
    drive::settle();
  }
  // Delegates with nullptr, so the default card shows the SSO screen with no answers.
  ShownModal() : ShownModal(nullptr) {}

  // at() throws for an index past the page's field views, and the cast yields null when that view
  // is not a text input.
  std::shared_ptr<ActionMessageTextInputFieldView> input(std::size_t i) const {
    return std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(
        modal->page().fieldViews().at(i));
  }
  // Focus, type, then end editing on the modal's root view; ending editing is the point at which
  // the field's answer reaches the model and the Submit state.
  void enter(std::size_t i, const std::string& text) const {
    const auto field = input(i)->textField();
    EXPECT_TRUE(drive::focus(*field));
    drive::type(*field, text);
    drive::endEditing(*modal->view());
  }
  // True only when the centre constraint is active and the top constraint is not; the keyboard
  // tests expect exactly one of the two states.
  bool centred() const {
    return modal->modalCenterConstraint()->isActive() && !modal->modalTopConstraint()->isActive();
  }

  const AMModalFormBuilder::Form form;
  const ui::ViewControllerPtr root = std::make_shared<ui::ViewController>();
  const std::shared_ptr<ui::Window> window = drive::makeKeyWindow(root);
  std::shared_ptr<AMModalVC> modal;
};

// Backdrop, card, title bar with the header upper-cased, content below; centred at start.
TEST(AMModalCard, CardIsCentredWithItsTitleBar) {
  // The top constraint already carries its constant of 10 while inactive, ready for when the
  // keyboard moves the card up.
  const drive::UiEnvironment env;
  const ShownModal shown;
  auto& modal = *shown.modal;
  EXPECT_EQ(modal.view()->backgroundColor(), ui::Color::black().withAlphaComponent(0.8));
  EXPECT_EQ(modal.modalView()->layer().cornerRadius, 8);
  EXPECT_TRUE(modal.modalView()->clipsToBounds());
  EXPECT_TRUE(shown.centred());
  EXPECT_EQ(modal.modalTopConstraint()->constant(), 10);
  EXPECT_EQ(modal.contentTitleView()->backgroundColor(),
            uikit::Styles::color(uikit::Styles::Color::primary));
  EXPECT_EQ(modal.contentTitle()->text(), "EMAIL COLLECTION REQUIRED");
  EXPECT_EQ(modal.contentTitle()->textColor(), ui::Color::white());
  EXPECT_EQ(modal.contentTitle()->font(), ui::Font::boldSystemFont(15));
  EXPECT_EQ(modal.contentView()->backgroundColor(),
            uikit::Styles::color(uikit::Styles::Color::background));
  EXPECT_EQ(modal.page().scrollView()->superview(), modal.contentView());
  EXPECT_FALSE(modal.navigationItem()->title());
  // The card's first height constraint must be an upper bound equal to the main screen's height,
  // so a tall page cannot push the card off screen.
  const auto heights = drive::constraintsOf(*modal.modalView(), ui::LayoutAttribute::height);
  ASSERT_FALSE(heights.empty());
  EXPECT_EQ(heights[0]->relation(), ui::LayoutRelation::lessThanOrEqual);
  EXPECT_EQ(heights[0]->constant(), ui::Screen::main().bounds().height());
}

// A quarter of the screen's width on each side on a pad, 13 % on a phone, computed again when the
// traits change (a rotation).
TEST(AMModalCard, SideInsetFollowsTheDeviceAndTheScreen) {
  // Worked numbers: phone 375 × 0.13 = 48.75 on each side, then 812 × 0.13 = 105.56 after
  // rotation; pad 1024 × 0.25 = 256, then 768 × 0.25 = 192. The trailing constant is the same
  // value negated.
  struct Case {
    ui::UserInterfaceIdiom idiom;
    ui::CGFloat width;
    ui::CGFloat rotatedWidth;
    double factor;
    ui::SizeClass sizeClass;
  } const cases[] = {{ui::UserInterfaceIdiom::phone, 375, 812, 0.13, ui::SizeClass::compact},
                     {ui::UserInterfaceIdiom::pad, 1024, 768, 0.25, ui::SizeClass::regular}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const drive::UiEnvironment env;
    drive::setIdiom(c.idiom);
    // The screen is set as width by rotatedWidth at scale 2, so the transition at the next step
    // swaps the two sides.
    drive::setScreen({0, 0, c.width, c.rotatedWidth}, 2);
    const ShownModal shown;
    // The same two constraint objects are read again after rotation, so the card must update their
    // constants in place rather than replace them.
    const auto& [leading, trailing] = shown.modal->modalLeadTrailConstraint();
    EXPECT_DOUBLE_EQ(leading->constant(), c.width * c.factor);
    EXPECT_DOUBLE_EQ(trailing->constant(), -c.width * c.factor);
    // The rotation, then the trait change it brings.
    drive::transitionToSize({c.rotatedWidth, c.width});
    drive::setSizeClasses(c.sizeClass, ui::SizeClass::compact);
    drive::settle();
    EXPECT_DOUBLE_EQ(leading->constant(), c.rotatedWidth * c.factor);
    EXPECT_DOUBLE_EQ(trailing->constant(), -c.rotatedWidth * c.factor);
  }
}

// The page: text inputs for the address types, no signature or pharmacy view, the header bold at
// 1.2 times and centred, the body centred, every button `primary`.
TEST(AMModalCard, PageUsesTheModalsDesign) {
  // Five fields go in but only three views come out: the signature and pharmacySelect fields get
  // no view on this card. Both buttons must be primary, including the opt-out action.
  const drive::UiEnvironment env;
  const auto screen = std::make_shared<const Screen>(Screen::make(
      "Header", "Body", std::nullopt,
      {field(Type::password, "p"), field(Type::email, "e"), field(Type::securityCode, "c"),
       field(Type::signature, "s"), field(Type::pharmacySelect, "ph")},
      {button("hie_consent_opt_out"), button("next")}));
  const ShownModal shown(screen);
  const auto& page = shown.modal->page();
  ASSERT_EQ(page.fieldViews().size(), 3U);
  for (const auto& view : page.fieldViews()) {
    EXPECT_TRUE(std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(view));
  }
  // Header size is 15 × 1.2 = 18 at the default text size and 26 × 1.2 = 31.2 at
  // accessibilityMedium, while the title bar stays at bold 15, so only the page text follows the
  // content size category.
  EXPECT_EQ(page.headerLabel()->font(), ui::Font::boldSystemFont(15 * 1.2));
  EXPECT_EQ(page.headerLabel()->textAlignment(), ui::TextAlignment::center);
  EXPECT_EQ(page.bodyLabel()->textAlignment(), ui::TextAlignment::center);
  for (const auto& made : page.screenButtons()) {
    EXPECT_EQ(made->background(), uikit::Styles::color(uikit::Styles::Color::primary));
  }
  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityMedium);
  EXPECT_EQ(page.headerLabel()->font(), ui::Font::boldSystemFont(26 * 1.2));
  EXPECT_EQ(shown.modal->contentTitle()->font(), ui::Font::boldSystemFont(15));
}

// A prefilled radio option shows chosen once the card is on screen, and is among the answers.
TEST(AMModalCard, PrefilledRadioIsChosenAfterAppearing) {
  // The prefill value "b" must select exactly one row, index 1, after presentation, and the same
  // value must already be in the model's answers without any tap.
  const drive::UiEnvironment env;
  auto radio = optionField(Type::radio, "channel");
  radio.value = model::PrefillValue{"b", std::nullopt};
  const ShownModal shown(screenOf({radio}));
  const auto view =
      std::dynamic_pointer_cast<ActionMessageRadioFieldView>(shown.modal->page().fieldViews()[0]);
  const auto rows = view->tableView()->indexPathsForSelectedRows();
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0].row, 1U);
  EXPECT_EQ(shown.modal->model()->formResults().at("channel"), FormAnswer("b"));
}

// Submit is enabled exactly for a valid, equal pair, as the fields report on ending editing.
TEST(AMModalCard, SubmitFollowsTheTypedPair) {
  const drive::UiEnvironment env;
  const ShownModal shown;
  const auto& submit = *shown.modal->page().screenButtons().at(0);
  EXPECT_FALSE(submit.isEnabled());
  struct Step {
    std::size_t field;
    const char* text;
    bool enabled;
  } const steps[] = {{1, "ann@example.com", false},
                     {0, "ann@example.co", false},
                     {0, "m", true},
                     {1, "", false},
                     {1, "ann@example.com", true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text);
    const auto field = shown.input(step.field)->textField();
    ASSERT_TRUE(drive::focus(*field));
    // An empty step clears the field by replacing its whole current range with "", because typing
    // an empty string would leave the text unchanged.
    if (step.field == 1 && std::string(step.text).empty()) {
      drive::replace(*field, {0, static_cast<std::uint32_t>(field->text().size())}, "");
    } else {
      drive::type(*field, step.text);
    }
    drive::endEditing(*shown.modal->view());
    EXPECT_EQ(submit.isEnabled(), step.enabled);
  }
}

// ---- keyboard

// The card moves up for an edited field and scrolls only when the field would be hidden, or
// always on a phone in compact height; hiding brings back the centre and the old offset.
TEST(AMModalKeyboard, ScrollRuleOfTheCard) {
  // Content 400 high below a 50-point title bar in a view 800 high: gap 400, overlap 300 - 200,
  // H = 400 + y - 150, and the visible rectangle runs from 50 to 50 + H.
  const ui::Rect content{0, 50, 300, 400};
  // From the numbers above, H is 250 at offset 0, so the visible rectangle ends at 300. A field
  // ending at 310 scrolls; at offset 20, H is 270, the rectangle ends at 320, and the same field
  // fits. In every expected KeyboardScroll the first value is the offset passed in and the second
  // is the field's bottom minus H: 310 − 250 = 60, 240 − 250 = −10, 340 − 255 = 85. Compact height
  // scrolls even when that difference is negative.
  const ui::Rect keyboard{0, 500, 375, 300};
  struct Case {
    const char* what;
    std::optional<ui::Rect> field;
    ui::CGFloat offset;
    bool compact;
    std::optional<KeyboardScroll> scroll;
  } const cases[] = {
      {"no field", std::nullopt, 0, false, std::nullopt},
      {"in view", ui::Rect{0, 200, 100, 40}, 0, false, std::nullopt},
      {"below the visible height", ui::Rect{0, 270, 100, 40}, 0, false, KeyboardScroll{0, 60}},
      {"scrolled already", ui::Rect{0, 270, 100, 40}, 20, false, std::nullopt},
      {"compact, in view", ui::Rect{0, 200, 100, 40}, 0, true, KeyboardScroll{0, -10}},
      {"compact, below", ui::Rect{0, 300, 100, 40}, 5, true, KeyboardScroll{5, 85}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(modalScrollForKeyboard(c.field, content, 800, c.offset, keyboard, c.compact),
              c.scroll);
  }
}

// The card moves up only when a field is being edited and the test-suite flag is off; a compact
// phone additionally scrolls even for a field in view.
TEST(AMModalKeyboard, CardMovesUpForAnEditedFieldAndBack) {
  struct Case {
    const char* what;
    bool testSuite;
    bool editing;
    bool compactPhone;
    bool movesUp;
  } const cases[] = {
      {"editing", false, true, false, true},
      {"editing, compact phone", false, true, true, true},
      {"no field edited", false, false, false, false},
      {"test suite", true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const drive::UiEnvironment env;
    // The global test-suite flag is saved and restored at the end of each case, so one case's
    // setting never reaches later cases or other tests.
    const bool previous = platform::isRunningTestSuite();
    platform::setRunningTestSuite(c.testSuite);
    // Compact size classes are set before ShownModal is built, so the card sees compact height
    // from its first layout.
    if (c.compactPhone) drive::setSizeClasses(ui::SizeClass::compact, ui::SizeClass::compact);
    const ShownModal shown;
    const auto& modal = *shown.modal;
    // The field lies inside the visible height: only a compact phone scrolls.
    modal.contentView()->setFrame({0, 50, 300, 400});
    modal.page().scrollView()->setContentOffset({0, 7});
    modal.page().fieldViews().at(0)->setFrame({0, 100, 260, 40});
    if (c.editing) {
      EXPECT_TRUE(drive::focus(*shown.input(0)->textField()));
    }
    drive::showKeyboard(300);
    EXPECT_EQ(shown.centred(), !c.movesUp);
    const auto scrolled = modal.page().scrollView()->contentOffset().y;
    if (c.compactPhone) {
      EXPECT_NE(scrolled, 7) << "a compact phone always scrolls";
    } else {
      EXPECT_EQ(scrolled, 7);
    }
    // Hiding the keyboard must restore both the centred state and the earlier offset of 7, even
    // after a compact phone scrolled away from it.
    drive::hideKeyboard();
    EXPECT_TRUE(shown.centred());
    EXPECT_EQ(modal.page().scrollView()->contentOffset().y, 7);
    platform::setRunningTestSuite(previous);
  }
}

}  // namespace am_modal_test
}  // namespace halvoran::forms
