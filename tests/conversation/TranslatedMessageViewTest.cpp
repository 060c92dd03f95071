/*
 * Tests the translated message block and the stream info top bar. Layout is checked through the
 * constants of the active constraints that place each view, and label fonts are derived from the
 * fixture's small body size. The block's switch between the pending notice and the translation is
 * checked, as is the fact that a text-size change restyles the same views in place, returning them
 * to the footer-only state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ConversationCellsFixture.h"
#include "conversation/views/StreamInfoTopBarView.h"
#include "conversation/views/TranslatedMessageView.h"
#include "platform/ui/view/Window.h"
#include "support/ui/TreeDump.h"

namespace halvoran::conversation {
namespace translated_message_view_test {

namespace drive = ui::test_support;
using test_support::lightAndDark;
using uikit::Styles;

// The constant of the one active constraint that places `view`'s `attribute`.
ui::CGFloat constantOf(const ui::View& view, ui::LayoutAttribute attribute) {
  // Only constraints whose first item is the view itself are counted, so a constraint that merely
  // refers to the view as its second item is skipped. This is also why the trailing and bottom
  // insets read as negative, such as -15 for the stack.
  std::vector<ui::CGFloat> found;
  for (const auto& c : drive::constraintsOf(view, attribute)) {
    if (c->firstItem().get() == &view) found.push_back(c->constant());
  }
  EXPECT_EQ(found.size(), 1U) << ui::name(attribute);
  // With none found, -1 is returned so the caller's comparison fails alongside the count check.
  return found.empty() ? -1 : found[0];
}

class TranslatedMessageViewTest : public test_support::ConversationCellsTest {
 protected:
  // Every label of the block: colour text, leading, unlimited lines, word wrapping, and the
  // text size (body size − 2) × 0.87, the footer in italics.
  void expectStyled(const TranslatedMessageView& view) const {
    // smallBody() gives the body size less 2, which is then scaled by 0.87.
    const auto size = smallBody() * 0.87;
    // All three labels share colour, alignment, line count and wrapping; only their fonts differ.
    for (const auto& label : {view.bodyLabel(), view.pendingLabel(), view.footerLabel()}) {
      // lightAndDark resolves each colour in both appearances, so a colour that matches in only
      // one of them fails.
      EXPECT_EQ(lightAndDark(label->textColor()), lightAndDark(Styles::Color::text));
      EXPECT_EQ(label->textAlignment(), ui::TextAlignment::natural);
      EXPECT_EQ(label->numberOfLines(), 0);
      EXPECT_EQ(label->lineBreakMode(), ui::LineBreakMode::byWordWrapping);
    }
    EXPECT_EQ(view.bodyLabel()->font(), ui::Font::systemFont(size));
    EXPECT_EQ(view.pendingLabel()->font(), ui::Font::systemFont(size));
    EXPECT_EQ(view.footerLabel()->font(), ui::Font::italicSystemFont(size));
  }

  // Only the footer shows, with its caption.
  static void expectFirstState(const TranslatedMessageView& view) {
    EXPECT_TRUE(view.bodyLabel()->isHidden());
    // value_or("") accepts a body with no text as well as an empty one.
    EXPECT_EQ(view.bodyLabel()->text().value_or(""), "");
    EXPECT_TRUE(view.pendingLabel()->isHidden());
    EXPECT_FALSE(view.footerLabel()->isHidden());
    EXPECT_EQ(view.footerLabel()->text(), "Provided via automatic translation");
  }
};

// A new block is a single card with rounded corners of 5, inset 20 only on the leading side.
// Inside it the stack is inset 15 horizontally and 10 vertically, spaced 10, and ordered body,
// pending, footer. The pending text is already set although hidden.
TEST_F(TranslatedMessageViewTest, ANewBlockIsARoundedCardShowingOnlyTheFooter) {
  const auto view = TranslatedMessageView::make();
  expectFirstState(*view);
  expectStyled(*view);
  EXPECT_EQ(view->pendingLabel()->text(), "Pending...");

  ASSERT_EQ(view->subviews().size(), 1U);
  const auto& card = *view->container();
  EXPECT_EQ(view->subviews()[0], view->container());
  EXPECT_EQ(card.layer().cornerRadius, 5);
  EXPECT_EQ(lightAndDark(card.backgroundColor()), lightAndDark(Styles::Color::backgroundDark));
  EXPECT_EQ(constantOf(card, ui::LayoutAttribute::leading), 20);
  EXPECT_EQ(constantOf(card, ui::LayoutAttribute::trailing), 0);
  EXPECT_EQ(constantOf(card, ui::LayoutAttribute::top), 0);
  EXPECT_EQ(constantOf(card, ui::LayoutAttribute::bottom), 0);

  const auto& stack = *view->stack();
  EXPECT_EQ(stack.superview().get(), &card);
  EXPECT_EQ(stack.axis(), ui::LayoutAxis::vertical);
  EXPECT_EQ(stack.alignment(), ui::StackAlignment::fill);
  EXPECT_EQ(stack.distribution(), ui::StackDistribution::fill);
  EXPECT_EQ(stack.spacing(), 10);
  EXPECT_EQ(constantOf(stack, ui::LayoutAttribute::leading), 15);
  EXPECT_EQ(constantOf(stack, ui::LayoutAttribute::trailing), -15);
  EXPECT_EQ(constantOf(stack, ui::LayoutAttribute::top), 10);
  EXPECT_EQ(constantOf(stack, ui::LayoutAttribute::bottom), -10);
  const std::vector<std::shared_ptr<ui::View>> order{view->bodyLabel(), view->pendingLabel(),
                                                     view->footerLabel()};
  EXPECT_EQ(stack.arrangedSubviews(), order);
}

// showPending reveals the pending notice with the body hidden; showTranslation swaps them and
// fills the body, and the footer stays visible.
TEST_F(TranslatedMessageViewTest, ShowingTheTranslationReplacesThePendingNotice) {
  const auto view = TranslatedMessageView::make();
  view->showPending();
  EXPECT_FALSE(view->isHidden());
  EXPECT_FALSE(view->pendingLabel()->isHidden());
  EXPECT_TRUE(view->bodyLabel()->isHidden());

  model::TranslatedMessage translated;
  translated.body = "Nos vemos a las 10";
  view->showTranslation(translated);
  EXPECT_TRUE(view->pendingLabel()->isHidden());
  EXPECT_FALSE(view->bodyLabel()->isHidden());
  EXPECT_EQ(view->bodyLabel()->text(), "Nos vemos a las 10");
  EXPECT_FALSE(view->footerLabel()->isHidden());
}

// A text-size change restyles the same labels in the same card, back in their first state.
TEST_F(TranslatedMessageViewTest, ATextSizeChangeRestylesTheSameLabelsInOneCard) {
  const auto window = ui::Window::make();
  window->makeKeyAndVisible();
  const auto view = TranslatedMessageView::make();
  window->addSubview(view);
  const auto body = view->bodyLabel();
  const auto card = view->container();
  model::TranslatedMessage translated;
  translated.body = "Hola";
  view->showTranslation(translated);
  // Captured so the test can assert the size change really changed the small body size; otherwise
  // the restyle check would pass trivially.
  const auto before = smallBody();

  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityExtraLarge);
  ASSERT_NE(smallBody(), before);
  expectStyled(*view);
  // After the restyle the earlier translation is no longer shown: the block is back to footer
  // only.
  expectFirstState(*view);
  // The same label and card objects remain, and no second card or extra labels are added.
  EXPECT_EQ(view->bodyLabel(), body);
  ASSERT_EQ(view->subviews().size(), 1U);
  EXPECT_EQ(view->container(), card);
  EXPECT_EQ(card->subviews().size(), 1U);
  EXPECT_EQ(view->stack()->arrangedSubviews().size(), 3U);

  // A style change also leaves the block with its single card.
  drive::setStyle(ui::UserInterfaceStyle::dark);
  EXPECT_EQ(view->subviews().size(), 1U);
}

class StreamInfoTopBarViewTest : public test_support::ConversationCellsTest {};

// On phone and pad alike, the bar is clear and holds only the chevron. The chevron uses the
// "downChevron" template image tinted white, is 40 by 40, and sits 14 from the trailing edge and 5
// from top and bottom.
TEST_F(StreamInfoTopBarViewTest, TheChevronIsAWhiteDownChevronOfFortyPointsOnEveryDevice) {
  for (const auto idiom : {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad}) {
    // The idiom is traced as its integer value.
    SCOPED_TRACE(static_cast<int>(idiom));
    drive::setIdiom(idiom);
    const auto bar = StreamInfoTopBarView::make();
    EXPECT_EQ(lightAndDark(bar->backgroundColor()), lightAndDark(ui::Color::clear()));
    const auto& chevron = *bar->chevronView();
    ASSERT_EQ(bar->subviews().size(), 1U);
    EXPECT_EQ(bar->subviews()[0], bar->chevronView());
    ASSERT_TRUE(chevron.image());
    EXPECT_EQ(chevron.image()->name(), "downChevron");
    EXPECT_EQ(chevron.image()->renderingMode(), ui::RenderingMode::alwaysTemplate);
    EXPECT_EQ(lightAndDark(chevron.tintColor()), lightAndDark(ui::Color::white()));
    const auto constant = [&](ui::LayoutAttribute attribute) {
      return constantOf(chevron, attribute);
    };
    EXPECT_EQ(constant(ui::LayoutAttribute::width), 40);
    EXPECT_EQ(constant(ui::LayoutAttribute::height), 40);
    EXPECT_EQ(constant(ui::LayoutAttribute::trailing), -14);
    EXPECT_EQ(constant(ui::LayoutAttribute::top), 5);
    EXPECT_EQ(constant(ui::LayoutAttribute::bottom), -5);
  }
}

}  // namespace translated_message_view_test
}  // namespace halvoran::conversation
