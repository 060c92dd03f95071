/*
 * Checks how a form page built from a screen, a model and a policy lays out and wires its parts:
 * the order, spacings and fonts in the stack, how the stack is pinned, when the required-fields
 * note shows, which field types get which view and delegate, how buttons look and where their taps
 * go, the title, and what an empty screen keeps. Each case makes its own UiEnvironment and a
 * ShownPage from the fixture, then reads the page's views back. Several tests loop over kPolicies,
 * so the reference and internal pages are checked against the same screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "FormPageFixture.h"
#include "forms/page/FormMarkdown.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/values/Font.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {
namespace form_page_test {

using namespace form_page_fixture;  // NOLINT(google-build-using-namespace)
namespace drive = ui::test_support;

// Pairs a trace name with a policy factory; the factory pointer also identifies the policy, since
// EachTypeGetsItsView compares it with kPolicies[0].make.
struct NamedPolicy {
  const char* name;
  FormPagePolicy (*make)();
};
// Order matters: index 0 must stay the reference policy, because the reference-only view check
// tests against kPolicies[0].
const NamedPolicy kPolicies[] = {{"reference", &FormPagePolicy::reference},
                                 {"internal", &FormPagePolicy::internal}};

// Each case runs in an environment of its own (see the loops).
class FormPageTest : public ::testing::Test {};

// Intro, header, body, Markdown, the note, the fields, a spacer, the buttons in their containers,
// a spacer and the filler, with the spacings after each and the fonts at the text size in force.
TEST_F(FormPageTest, PartsComeInOrderWithTheirSpacingsAndFonts) {
  // Each case pairs a content size category with the text size the labels must use; the note uses
  // 0.7 of it, so 15 gives 10.5 and 26 gives 18.2.
  struct Case {
    ui::ContentSizeCategory category;
    ui::CGFloat textSize;  // B - 2
  } const cases[] = {{ui::ContentSizeCategory::large, 15},
                     {ui::ContentSizeCategory::accessibilityMedium, 26}};
  for (const auto& policy : kPolicies) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(policy.name) + " " + std::to_string(c.textSize));
      const drive::UiEnvironment env;
      drive::setContentSizeCategory(c.category);
      const auto screen = std::make_shared<const Screen>(
          Screen::make("Header", "Body", "Some *Markdown*", {field(Type::text, "t", true)},
                       {button("next"), button("back", true)}));
      const ShownPage shown(screen, modelOf({screen}), policy.make());
      const auto& page = shown.page();
      const auto& stack = *page.stackView();
      const auto& parts = stack.arrangedSubviews();
      // Eleven parts: intro, header, body, Markdown, note, field, spacer, two button containers,
      // spacer, filler; the spacers at 6 and 9 are not compared by identity.
      ASSERT_EQ(parts.size(), 11U);
      EXPECT_EQ(parts[0], page.topBodyLabel());
      EXPECT_EQ(parts[1], page.headerLabel());
      EXPECT_EQ(parts[2], page.bodyLabel());
      EXPECT_EQ(parts[3], page.markdownLabel());
      EXPECT_EQ(parts[4], page.requiredFieldsLabel());
      EXPECT_EQ(parts[5], page.fieldViews().at(0));
      // Buttons sit inside containers, so the container's first subview is compared, not the
      // arranged part itself.
      EXPECT_EQ(parts[7]->subviews().at(0), page.screenButtons().at(0));
      EXPECT_EQ(parts[8]->subviews().at(0), page.screenButtons().at(1));
      // Spacing after parts 0 through 9, e.g. 40 after the intro, 32 after the body and after the
      // Markdown, 20 after each button container; the filler, last, has none checked.
      const ui::CGFloat spacings[] = {40, 10, 32, 32, 10, 10, 10, 20, 20, 10};
      for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(stack.spacingAfter(*parts[i]), spacings[i]) << "after part " << i;
      }
      EXPECT_EQ(page.topBodyLabel()->text(), "Intro");
      EXPECT_EQ(page.topBodyLabel()->font(), ui::Font::systemFont(c.textSize));
      EXPECT_EQ(page.headerLabel()->font(), ui::Font::boldSystemFont(c.textSize));
      EXPECT_EQ(page.bodyLabel()->font(), ui::Font::systemFont(c.textSize));
      EXPECT_EQ(page.requiredFieldsLabel()->font(), ui::Font::systemFont(c.textSize * 0.7));
      EXPECT_EQ(page.requiredFieldsLabel()->text(), "Fields marked with (*) are required.");
      EXPECT_EQ(page.markdownLabel()->attributedText(), renderMarkdown("Some *Markdown*"));
      EXPECT_EQ(page.headerLabel()->textAlignment(), ui::TextAlignment::natural);
      for (const auto& label : {page.topBodyLabel(), page.headerLabel(), page.bodyLabel(),
                                page.markdownLabel(), page.requiredFieldsLabel()}) {
        EXPECT_EQ(label->numberOfLines(), 0);
        EXPECT_EQ(label->lineBreakMode(), ui::LineBreakMode::byWordWrapping);
      }
      // A vertical hugging priority of 250 keeps the filler willing to stretch and take the spare
      // height.
      EXPECT_EQ(parts[10]->contentHuggingPriority(ui::LayoutAxis::vertical).value, 250);
    }
  }
}

// The stack sits 16 points inside the scroll view's safe area and 25 below its top, or on the
// scroll view's edges with its width; its height follows the scroll view's only weakly.
TEST_F(FormPageTest, StackIsPinnedAsThePolicySays) {
  // false keeps the reference policy's default insets; true pins the stack to the scroll view's
  // edges instead.
  for (const auto edges : {false, true}) {
    SCOPED_TRACE(edges);
    const drive::UiEnvironment env;
    auto policy = FormPagePolicy::reference();
    if (edges) policy.stackInsets = FormPagePolicy::StackInsets::scrollViewEdges;
    const ShownPage shown(screenOf({}), modelOf({}), policy);
    const auto& stack = *shown.page().stackView();
    // The stack's own constraints, not the spacers' on it.
    const auto only = [&](ui::LayoutAttribute attribute) {
      auto found = drive::constraintsOf(stack, attribute);
      std::erase_if(found, [&](const auto& made) { return made->firstItem().get() != &stack; });
      EXPECT_EQ(found.size(), 1U) << ui::name(attribute);
      return found.empty() ? nullptr : found.front();
    };
    EXPECT_EQ(only(ui::LayoutAttribute::leading)->constant(), edges ? 0 : 16);
    // Negative because the constant runs from the stack's trailing edge outward to the safe
    // area's, putting the stack 16 points inside.
    EXPECT_EQ(only(ui::LayoutAttribute::trailing)->constant(), edges ? 0 : -16);
    EXPECT_EQ(only(ui::LayoutAttribute::top)->constant(), edges ? 0 : 25);
    EXPECT_EQ(only(ui::LayoutAttribute::bottom)->constant(), 0);
    // Only the edge pinning adds a width constraint; the inset pinning has none.
    EXPECT_EQ(drive::constraintsOf(stack, ui::LayoutAttribute::width).size(), edges ? 1U : 0U);
    const auto heights = drive::constraintsOf(stack, ui::LayoutAttribute::height);
    ASSERT_EQ(heights.size(), 1U);
    // Priority 250 is what makes the height tie to the scroll view weak.
    EXPECT_EQ(heights[0]->priority().value, 250);
    EXPECT_EQ(stack.spacing(), 10);
    EXPECT_EQ(stack.axis(), ui::LayoutAxis::vertical);
    EXPECT_EQ(shown.page().scrollView()->superview(), shown.host->view());
  }
}

// The note shows for any required field on these pages, whatever its type; a policy may leave
// out required "hidden" fields, never a required field without a type.
TEST_F(FormPageTest, RequiredNoteFollowsTheRule) {
  // A copy of a required text field with its type removed, so it differs from the "required text"
  // case only by the missing type.
  auto untyped = field(Type::text, "u", true);
  untyped.type.reset();
  // anyRequired is the expected result under the internal policy's default note rule; notHidden is
  // expected once the rule is set to requiredNotHidden.
  struct Case {
    const char* what;
    Field field;
    bool anyRequired;
    bool notHidden;
  } const cases[] = {
      {"optional text", field(Type::text, "t"), false, false},
      {"required text", field(Type::text, "t", true), true, true},
      {"required hidden", field(Type::hidden, "h", true), true, false},
      {"required signature", field(Type::signature, "s", true), true, true},
      {"required untyped", untyped, true, true},
  };
  for (const auto& c : cases) {
    for (const bool notHidden : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (notHidden ? " not hidden" : " any"));
      const drive::UiEnvironment env;
      auto policy = FormPagePolicy::internal();
      if (notHidden) policy.requiredNote = FormPagePolicy::RequiredNote::requiredNotHidden;
      const ShownPage shown(screenOf({c.field}), modelOf({}), policy);
      // The note counts as shown only when its label was added to the view tree, i.e. has a
      // superview.
      const bool shows = shown.page().requiredFieldsLabel()->superview() != nullptr;
      EXPECT_EQ(shows, notHidden ? c.notHidden : c.anyRequired);
    }
  }
}

// One view per field of a type the policy shows, reporting to the builder (the signature to the
// host); every other field is skipped. The signature and pharmacy views are the reference page's
// only.
TEST_F(FormPageTest, EachTypeGetsItsView) {
  struct Case {
    Type type;
    const std::type_info* view;  // null: no view
    bool referenceOnly;
  } const cases[] = {
      {Type::date, &typeid(ActionMessageDateFieldView), false},
      {Type::decimal, &typeid(ActionMessageTextInputFieldView), false},
      {Type::integer, &typeid(ActionMessageTextInputFieldView), false},
      {Type::telephone, &typeid(ActionMessageTextInputFieldView), false},
      {Type::text, &typeid(ActionMessageTextInputFieldView), false},
      {Type::zipcode, &typeid(ActionMessageTextInputFieldView), false},
      {Type::multiSelect, &typeid(ActionMessageMultiSelectFieldView), false},
      {Type::radio, &typeid(ActionMessageRadioFieldView), false},
      {Type::textArea, &typeid(ActionMessageTextAreaFieldView), false},
      {Type::select, &typeid(ActionMessageSelectFieldView), false},
      {Type::signature, &typeid(ActionMessageSignatureFieldView), true},
      {Type::pharmacySelect, &typeid(ActionMessagePharmacySelectFieldView), true},
      {Type::hidden, nullptr, false},
      {Type::password, nullptr, false},
      {Type::email, nullptr, false},
      {Type::securityCode, nullptr, false},
      {Type::unknown, nullptr, false},
  };
  for (const auto& policy : kPolicies) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(policy.name) + " " + std::string(model::json::rawValue(c.type)));
      const drive::UiEnvironment env;
      const ShownPage shown(screenOf({optionField(c.type, "f")}), modelOf({}), policy.make());
      const auto& views = shown.page().fieldViews();
      // A view is expected when the type has one and it is either not reference-only or the
      // reference policy (kPolicies[0]) is running.
      const bool expected = c.view && (!c.referenceOnly || policy.make == kPolicies[0].make);
      ASSERT_EQ(views.size(), expected ? 1U : 0U);
      if (!expected) continue;
      const ui::View& made = *views[0];
      // typeid on a reference to a polymorphic view yields its dynamic type, so the exact class is
      // checked, not a base.
      EXPECT_EQ(typeid(made), *c.view);
      EXPECT_FALSE(views[0]->translatesAutoresizingMaskIntoConstraints());
    }
  }
  // A second page with a text and a signature field checks delegates: the text view reports to the
  // page, the signature view to the host.
  const drive::UiEnvironment env;
  const ShownPage shown(screenOf({field(Type::text, "t"), field(Type::signature, "s")}),
                        modelOf({}), FormPagePolicy::reference());
  const auto& views = shown.page().fieldViews();
  const auto text = std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(views.at(0));
  const auto signature = std::dynamic_pointer_cast<ActionMessageSignatureFieldView>(views.at(1));
  // Each side is cast to the delegate type so the pointers compare as the same delegate subobject
  // rather than as different base addresses.
  EXPECT_EQ(text->textInputDelegate().get(),
            static_cast<ActionMessageTextInputFieldViewDelegate*>(shown.host->page.get()));
  EXPECT_EQ(signature->signatureFieldDelegate().get(),
            static_cast<ActionMessageSignatureFieldViewDelegate*>(shown.host.get()));
}

// Opting out is drawn in `error` on the reference page only; identifiers are the actions, labels
// the texts; only the reference page's buttons reach the host.
TEST_F(FormPageTest, ButtonsTakeTheirLookAndIdentifierFromTheirAction) {
  const auto primary = uikit::Styles::color(uikit::Styles::Color::primary);
  const auto error = uikit::Styles::color(uikit::Styles::Color::error);
  // optOut is the expected background of the first button; taps are the actions the host must have
  // recorded, in tap order.
  struct Case {
    const char* policy;
    FormPagePolicy (*make)();
    ui::Color optOut;
    std::vector<std::string> taps;
  } const cases[] = {
      {"reference", &FormPagePolicy::reference, error, {"hie_consent_opt_out", "next"}},
      {"internal", &FormPagePolicy::internal, primary, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.policy);
    const drive::UiEnvironment env;
    const ShownPage shown(screenOf({}, {button("hie_consent_opt_out"), button("next")}),
                          modelOf({}), c.make());
    const auto& buttons = shown.page().screenButtons();
    ASSERT_EQ(buttons.size(), 2U);
    // Only the opt-out button's colour depends on the policy; the second button is primary on both
    // pages.
    EXPECT_EQ(buttons[0]->background(), c.optOut);
    EXPECT_EQ(buttons[1]->background(), primary);
    for (std::size_t i = 0; i < 2; ++i) {
      const auto& made = *buttons[i];
      const std::string action = i == 0 ? "hie_consent_opt_out" : "next";
      EXPECT_EQ(made.accessibilityIdentifier(), action);
      EXPECT_EQ(made.accessibilityLabel(), "Title " + action);
      EXPECT_EQ(made.title(), "Title " + action);
      EXPECT_EQ(made.config(), uikit::FancyButton::Config::normal);
      EXPECT_EQ(made.contentHuggingPriority(ui::LayoutAxis::horizontal).value, 1000);
      // Each button sits 30 points from its container's leading edge.
      EXPECT_EQ(drive::constraintsOf(made, ui::LayoutAttribute::leading).at(0)->constant(), 30);
      EXPECT_TRUE(made.isEnabled());
      drive::tap(*buttons[i]);
    }
    // The internal page's taps never reach the host, so its list stays empty while the reference
    // list gets both actions in order.
    EXPECT_EQ(shown.host->taps, c.taps);
  }
}

// The form's header, upper-cased the same in every language, is the title; none without one.
TEST_F(FormPageTest, TitleIsTheFormsHeaderUpperCased) {
  struct Case {
    std::optional<std::string> header;
    std::optional<std::string> title;
  } const cases[] = {{"straße", "STRASSE"}, {"Consent", "CONSENT"}, {std::nullopt, std::nullopt}};
  for (const auto& policy : kPolicies) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(policy.name) + " " + c.header.value_or("none"));
      const drive::UiEnvironment env;
      const ShownPage shown(screenOf({}), modelOf({}, c.header), policy.make());
      EXPECT_EQ(shown.host->navigationItem()->title(), c.title);
      EXPECT_EQ(shown.host->view()->backgroundColor(),
                uikit::Styles::color(uikit::Styles::Color::background));
    }
  }
}

// A screen without texts, fields or buttons still gets its spacers and filler; without an
// introduction or a model only those remain.
TEST_F(FormPageTest, EmptyScreenKeepsSpacersAndFiller) {
  for (const bool withModel : {true, false}) {
    SCOPED_TRACE(withModel);
    const drive::UiEnvironment env;
    // Neither fields nor buttons, so only the intro (with a model), two spacers and the filler can
    // remain.
    const auto screen = screenOf({}, {});
    const ShownPage shown(screen, withModel ? modelOf({screen}) : nullptr,
                          FormPagePolicy::reference());
    const auto& parts = shown.page().stackView()->arrangedSubviews();
    // Four parts with a model (intro, spacer, spacer, filler), three without; parts.size() - 3 is
    // the first spacer in both cases.
    ASSERT_EQ(parts.size(), withModel ? 4U : 3U);
    if (withModel) {
      EXPECT_EQ(parts[0], shown.page().topBodyLabel());
    }
    const auto spacer = parts[parts.size() - 3];
    EXPECT_EQ(spacer->backgroundColor(), ui::Color::clear());
    // Each spacer is a clear view held to 10 points by its height constraint.
    EXPECT_EQ(drive::constraintsOf(*spacer, ui::LayoutAttribute::height).at(0)->constant(), 10);
    EXPECT_TRUE(shown.page().fieldViews().empty());
    EXPECT_TRUE(shown.page().screenButtons().empty());
  }
  const drive::UiEnvironment env;
  auto policy = FormPagePolicy::internal();
  // With buttons turned off and no model, the stack holds just two arranged subviews even though
  // the screen has a text field.
  policy.hasButtons = false;
  const ShownPage bare(screenOf({field(Type::text, "t")}), nullptr, policy);
  EXPECT_EQ(bare.page().stackView()->arrangedSubviews().size(), 2U);
}

}  // namespace form_page_test
}  // namespace halvoran::forms
