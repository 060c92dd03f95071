/*
 * Tests MessageEventCell on its own, without the presenter: its reuse reset, a picture set
 * directly, where the selected background goes, how it reads its style, its view tree and
 * constraints, and how its sub-views are set up. The fixture's fake image loader logs each load
 * and cancel, so the tests can check which image views were fetched or cancelled, and in what
 * order. filledCell sets every part the way a filled row would, so that the test after it can
 * check that prepareForReuse clears each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ConversationCellsFixture.h"
#include "conversation/cells/MessageEventCell.h"
#include "platform/ui/view/StackView.h"
#include "support/ui/TreeDump.h"
#include "uikit/theme/StyleTable.h"

namespace halvoran::conversation {
namespace message_event_cell_test {

using Kind = ui::test_support::FakeImageLoader::Entry::Kind;
using test_support::lightAndDark;
using uikit::Styles;

class MessageEventCellTest : public test_support::ConversationCellsTest {
 protected:
  // A cell as the presenter leaves a row that shows everything.
  std::shared_ptr<MessageEventCell> filledCell() {
    const auto cell = MessageEventCell::make("MessageEventCell");
    cell->headerLabel()->setAttributedText(ui::AttributedString("Dr Who she/her 3:05 PM"));
    cell->messageTextView()->setAttributedText(ui::AttributedString("See you at 10"));
    cell->avatarView()->configure("https://h/avatars/1.png", "dw");
    cell->lilAvatarView()->configure("https://h/avatars/2.png", "ma");
    // Both avatars end up hidden here, so the reset must make them visible again.
    cell->avatarView()->setHidden(true);
    cell->lilAvatarView()->setHidden(true);
    // Starts a load on the attachment's image view, which the reuse test finishes before the
    // reset.
    cell->attachmentView()->setImageUrl("https://h/attachments/9.png");
    auto& translation = *cell->translatedMessageView();
    translation.setHidden(false);
    translation.bodyLabel()->setText("Nos vemos a las 10");
    translation.bodyLabel()->setHidden(false);
    translation.pendingLabel()->setText("Pending...");
    // The body and the pending labels are both shown, so the reset has to hide both.
    translation.pendingLabel()->setHidden(false);
    // The footer is the one text the reset keeps.
    translation.footerLabel()->setText("Provided via automatic translation");
    // A cache key the reset must drop.
    cell->setCellCacheKey("local-7");
    return cell;
  }
};

TEST_F(MessageEventCellTest, AReusedCellShowsNothingOfTheRowBefore) {
  const auto cell = filledCell();
  EXPECT_TRUE(loader->isLoading(*cell->avatarView()->imageView()));
  EXPECT_TRUE(loader->isLoading(*cell->lilAvatarView()->imageView()));
  // Finishing the load puts an image in the attachment, so the reset must clear an image and not
  // just cancel a load.
  ASSERT_TRUE(loader->finish(*cell->attachmentView()->imageView(), ui::Image::systemNamed("star")));
  // The log is cleared so that only the cancels and loads caused by prepareForReuse are counted
  // below.
  loader->clearLog();

  cell->prepareForReuse();

  EXPECT_EQ(cell->headerLabel()->text(), "");
  EXPECT_EQ(cell->messageTextView()->text(), "");
  EXPECT_FALSE(cell->messageTextView()->attributedText());
  // After the reset each avatar is visible, with a visible image view at full alpha. It has no
  // image, no URL and no load, and its initials are hidden.
  for (const auto& avatar : {cell->avatarView(), cell->lilAvatarView()}) {
    EXPECT_FALSE(avatar->isHidden());
    EXPECT_FALSE(avatar->imageView()->isHidden());
    EXPECT_EQ(avatar->imageView()->alpha(), 1);
    EXPECT_FALSE(avatar->imageView()->image());
    EXPECT_FALSE(avatar->imageView()->currentUrl());
    EXPECT_TRUE(avatar->initialsLabel()->isHidden());
    EXPECT_FALSE(loader->isLoading(*avatar->imageView()));
  }
  // The small avatar's load is cancelled first, then the big one's, then the attachment's.
  const auto cancels = loader->entries(Kind::cancel);
  // Three cancels, small avatar first. The attachment's load is cancelled too, even though it had
  // already finished.
  ASSERT_EQ(cancels.size(), 3U);
  EXPECT_EQ(cancels[0].view, cell->lilAvatarView()->imageView().get());
  EXPECT_EQ(cancels[1].view, cell->avatarView()->imageView().get());
  EXPECT_EQ(cancels[2].view, cell->attachmentView()->imageView().get());
  // The reset starts no new load.
  EXPECT_TRUE(loader->entries(Kind::load).empty());
  EXPECT_FALSE(cell->attachmentView()->imageUrl());
  EXPECT_FALSE(cell->attachmentView()->image());
  EXPECT_FALSE(cell->attachmentView()->imageView()->image());
  const auto& translation = *cell->translatedMessageView();
  EXPECT_TRUE(translation.isHidden());
  for (const auto& label : {translation.bodyLabel(), translation.pendingLabel()}) {
    EXPECT_EQ(label->text().value_or(""), "");
    EXPECT_TRUE(label->isHidden());
  }
  // The footer text is kept, while both the body and the pending labels are emptied.
  EXPECT_EQ(translation.footerLabel()->text(), "Provided via automatic translation");
  EXPECT_FALSE(cell->cellCacheKey());
}

// A picture the patient has just sent is shown as it is, and goes on reuse too.
TEST_F(MessageEventCellTest, ALocalPictureIsShownAndClearedOnReuse) {
  const auto cell = MessageEventCell::make();
  const auto picture = ui::Image::systemNamed("star");
  // A local picture goes straight into the image view and leaves nothing in the loader log.
  cell->attachmentView()->setImage(picture);
  EXPECT_EQ(cell->attachmentView()->imageView()->image(), picture);
  EXPECT_TRUE(loader->log().empty());
  cell->prepareForReuse();
  EXPECT_FALSE(cell->attachmentView()->imageView()->image());
}

TEST_F(MessageEventCellTest, TheSelectedBackgroundStopsEightPointsShortOfTheBottom) {
  const auto cell = MessageEventCell::make();
  cell->setFrame({0, 0, 320, 90});
  // With no selected background this call has nothing to place and must not fail.
  cell->layoutSubviews();  // no selected background: nothing to place
  cell->setSelectedBackgroundView(std::make_shared<ui::View>());
  cell->layoutSubviews();
  // The frame is 90 points tall, so the selected background gets 90 - 8 = 82.
  EXPECT_EQ(cell->selectedBackgroundView()->frame(), (ui::Rect{0, 0, 320, 82}));
}

TEST_F(MessageEventCellTest, TheStyleIsReadOnceWhenTheCellIsBuilt) {
  // No style is registered here, so this cell takes the default style.
  const auto standard = MessageEventCell::make();
  const auto& style = standard->style();
  EXPECT_EQ(lightAndDark(style.background), lightAndDark(Styles::Color::background));
  EXPECT_EQ(lightAndDark(style.imageViewBackground), lightAndDark(Styles::Color::coal_50));
  struct Case {
    const char* what;
    const ui::TextAttributes& attributes;
    ui::Font font;
  } const cases[] = {
      {"name", style.headerNameAttrs, ui::Font::boldSystemFont(smallBody() * 1.15)},
      {"pronouns", style.headerPronounsAttrs, ui::Font::systemFont(smallBody() * 1.07)},
      {"time", style.headerTimeAttrs, ui::Font::systemFont(smallBody() * 0.78)},
      {"message", style.messageTextAttrs, ui::Font::systemFont(smallBody() * 1.07)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.attributes.font, c.font);
    EXPECT_EQ(lightAndDark(c.attributes.foregroundColor), lightAndDark(Styles::Color::text));
  }
  ASSERT_TRUE(style.messageTextAttrs.paragraphStyle);
  // The message paragraphs get no extra space before them.
  EXPECT_EQ(style.messageTextAttrs.paragraphStyle->paragraphSpacingBefore, 0);

  // Background colours of the cell and its text views follow the style.
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           standard, standard->contentView(), standard->messageTextView(),
           standard->headerLabel()}) {
    EXPECT_EQ(lightAndDark(view->backgroundColor()), lightAndDark(Styles::Color::background));
  }

  // A registered style of the right type wins; anything else gives the default.
  auto custom = MessageEventCell::defaultStyle();
  custom.background = ui::Color::systemRed();
  // A value of the wrong type under the style key is ignored, and the cell falls back to the
  // default background.
  uikit::StyleTable::set("MessageEventCell", std::string("not a style"));
  EXPECT_EQ(lightAndDark(MessageEventCell::make()->backgroundColor()),
            lightAndDark(Styles::Color::background));
  // The custom style is removed right after making the cell, so later cells get the default. The
  // styled cell stays red, which shows it read its style once when it was built.
  uikit::StyleTable::set("MessageEventCell", custom);
  const auto styled = MessageEventCell::make();
  uikit::StyleTable::remove("MessageEventCell");
  EXPECT_EQ(lightAndDark(styled->backgroundColor()), lightAndDark(ui::Color::systemRed()));
  EXPECT_EQ(lightAndDark(styled->contentView()->backgroundColor()),
            lightAndDark(ui::Color::systemRed()));
  // The cell built earlier keeps the default background.
  EXPECT_EQ(standard->backgroundColor(), Styles::color(Styles::Color::background));
}

TEST_F(MessageEventCellTest, AvatarsTextsAndStacksAreBuiltAndLaidOut) {
  const auto cell = MessageEventCell::make();
  cell->setAccessibilityIdentifier("cell");
  cell->contentView()->setAccessibilityIdentifier("content");
  cell->avatarView()->setAccessibilityIdentifier("avatar");
  cell->lilAvatarView()->setAccessibilityIdentifier("lil");
  cell->headerLabel()->setAccessibilityIdentifier("header");
  cell->messageTextView()->setAccessibilityIdentifier("text");
  cell->attachmentView()->setAccessibilityIdentifier("attachment");
  cell->translatedMessageView()->setAccessibilityIdentifier("translation");
  // The content view's first subview is the horizontal row stack. Its arranged subviews are the
  // avatar container and then the vertical column.
  const auto row = std::dynamic_pointer_cast<ui::StackView>(cell->contentView()->subviews().at(0));
  ASSERT_TRUE(row);
  row->setAccessibilityIdentifier("row");
  const auto avatars = row->arrangedSubviews().at(0);
  avatars->setAccessibilityIdentifier("avatars");
  const auto column = std::dynamic_pointer_cast<ui::StackView>(row->arrangedSubviews().at(1));
  ASSERT_TRUE(column);
  column->setAccessibilityIdentifier("column");
  const auto dump = ui::test_support::dumpViewTree(*cell, {.constraints = true});
  // Among the checks: content margins of (3,8,0,8), and the row pinned to the top margin and to
  // the bottom edge with 2-point side offsets. The avatar is 49 by 49; the small one is 28 by 28
  // with its top-left corner at the big one's centre, over its lower-right quarter. The
  // translation starts hidden.
  test_support::expectDumpHolds(
      dump, {
                "margins=(3,8,0,8) resist.v=1000",
                "StackView#row resist.v=1000 horizontal spacing=10 align=leading",
                "| StackView#row.top == View#content.margins.top",
                "| StackView#row.bottom == View#content.bottom",
                "| StackView#row.leading == View#content.margins.leading + 2",
                "| StackView#row.trailing == View#content.margins.trailing + 2",
                "View#avatars resist.v=1000",
                "| AvatarView#avatar.width == 49",
                "| AvatarView#avatar.height == 49",
                "| AvatarView#avatar.leading == View#avatars.leading",
                "| AvatarView#avatar.top == View#avatars.top",
                "| AvatarView#avatar.trailing == View#avatars.trailing",
                "| AvatarView#lil.width == 28",
                "| AvatarView#lil.height == 28",
                "| AvatarView#lil.top == AvatarView#avatar.centerY",
                "| AvatarView#lil.left == AvatarView#avatar.centerX",
                "StackView#column resist.v=1000 vertical",
                "Label#header bg=",
                "TranslatedMessageView#translation hidden",
            });
  std::vector<std::string> order;
  for (const auto& view : column->arrangedSubviews())
    order.push_back(*view->accessibilityIdentifier());
  // The column's order is the same as the reading order the presenter tests expect.
  EXPECT_EQ(order, (std::vector<std::string>{"header", "attachment", "text", "translation"}));
  // The header and the message text both resist vertical compression at the required priority.
  EXPECT_EQ(cell->headerLabel()->contentCompressionResistancePriority(ui::LayoutAxis::vertical),
            ui::LayoutPriority::required());
  EXPECT_EQ(cell->messageTextView()->contentCompressionResistancePriority(ui::LayoutAxis::vertical),
            ui::LayoutPriority::required());
}

TEST_F(MessageEventCellTest, AvatarsAndTextViewsAreSetUp) {
  const auto cell = MessageEventCell::make();
  for (const auto& avatar : {cell->avatarView(), cell->lilAvatarView()}) {
    // Both avatars start with a 2-point border in the primary colour; the presenter may change
    // this, as it does for a health coach.
    EXPECT_EQ(avatar->borderWidth(), 2);
    EXPECT_EQ(lightAndDark(avatar->borderColor()), lightAndDark(Styles::Color::primary));
  }
  EXPECT_EQ(cell->lilAvatarView()->fontSize(), 14);
  EXPECT_EQ(cell->avatarView()->fontSize(), 20);
  const auto& header = *cell->headerLabel();
  // The header uses 0 lines with word wrapping and left alignment.
  EXPECT_EQ(header.numberOfLines(), 0);
  EXPECT_EQ(header.lineBreakMode(), ui::LineBreakMode::byWordWrapping);
  EXPECT_EQ(header.textAlignment(), ui::TextAlignment::left);
  const auto& text = *cell->messageTextView();
  // The message text detects every data type, does not scroll, cannot be edited, and draws links
  // with the shared link attributes.
  EXPECT_EQ(text.dataDetectorTypes(), ui::dataDetectorAll);
  EXPECT_FALSE(text.isScrollEnabled());
  EXPECT_FALSE(text.isEditable());
  EXPECT_EQ(text.textAlignment(), ui::TextAlignment::left);
  EXPECT_EQ(text.linkTextAttributes(), Styles::linkAttributes());
  EXPECT_TRUE(cell->translatedMessageView()->isHidden());
  EXPECT_FALSE(cell->cellCacheKey());
}

}  // namespace message_event_cell_test
}  // namespace halvoran::conversation
