/*
 * Tests for CaptionCell, each building cells through CaptionCell::make and checking the views that
 * result. Some tests read a text dump of the view tree, others the properties of single views. The
 * cell's layout, its white-on-style setup, its style table background, what configure shows for a
 * caption, what prepareForReuse clears or keeps, font sizing and the selected background frame are
 * each covered. The fixture supplies the fake image loader, `loader`, whose log records avatar
 * loads and their cancellations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view/StackView.h"
#include "support/ui/TreeDump.h"
#include "uikit/theme/StyleTable.h"
#include "video/VideoViewsFixture.h"
#include "video/captions/CaptionCell.h"

namespace halvoran::video {
namespace caption_cell_test {

using uikit::Styles;
using Kind = ui::test_support::FakeImageLoader::Entry::Kind;
using video_views::painted;

// Builds a caption whose speaker has a fixed id, attendee id, initials and avatar URL, so that
// only the name, content, pronouns and role vary between cases. The configure test relies on the
// avatar URL always being this one.
Caption spokenBy(std::string name, std::string content,
                 std::optional<std::string> pronouns = std::nullopt,
                 model::ProviderRole role = model::ProviderRole::provider) {
  Caption caption;
  caption.speaker.id = 7;
  caption.speaker.attendeeId = "provider-1";
  caption.speaker.name = std::move(name);
  caption.speaker.initials = "dv";
  caption.speaker.profileImageUrl = "https://h/avatars/7.png";
  caption.speaker.pronouns = std::move(pronouns);
  caption.speaker.role = role;
  caption.content = std::move(content);
  return caption;
}

// Two points under the preferred body size: with a body size of 17 the message and pronoun fonts
// are 15 and the bold name 16.5, that is 1.1 times as large.
ui::CGFloat smallBody() {
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
}

// No extra state; the base fixture provides `loader` and the shared helpers.
class CaptionCellTest : public video_views::VideoViewsTest {};

// Views are given accessibility identifiers first so the dump names them, as in "StackView#row".
// Each expected line is then looked up as a substring anywhere in the dump, so the order of these
// lines is not checked.
TEST_F(CaptionCellTest, TheAvatarAndTheTextsStandInARowOfStacks) {
  const auto cell = CaptionCell::make("NoteEventCell");
  cell->contentView()->setAccessibilityIdentifier("content");
  cell->avatarView()->setAccessibilityIdentifier("avatar");
  cell->lilAvatarView()->setAccessibilityIdentifier("lil");
  cell->headerLabel()->setAccessibilityIdentifier("name");
  cell->pronounLabel()->setAccessibilityIdentifier("pronouns");
  cell->messageTextView()->setAccessibilityIdentifier("text");
  cell->translatedMessageView()->setAccessibilityIdentifier("translation");
  // The content view's first subview must be a stack view; the ASSERT ends the test here if the
  // cast gives null, before any dereference.
  const auto row = std::dynamic_pointer_cast<ui::StackView>(cell->contentView()->subviews().at(0));
  ASSERT_TRUE(row);
  row->setAccessibilityIdentifier("row");
  row->arrangedSubviews().at(0)->setAccessibilityIdentifier("avatars");
  const auto column = std::dynamic_pointer_cast<ui::StackView>(row->arrangedSubviews().at(1));
  ASSERT_TRUE(column);
  column->setAccessibilityIdentifier("column");
  column->arrangedSubviews().at(0)->setAccessibilityIdentifier("header");
  // Constraints are included, which is what produces the lines starting with "| ".
  const auto dump = ui::test_support::dumpViewTree(*cell, {.constraints = true});
  for (const char* line : {
           "bg=#000000@0 clips radius=4 resist.v=1000",
           "StackView#row resist.v=1000 horizontal spacing=10 align=leading",
           "| StackView#row.bottom == View#content.bottom",
           "| StackView#row.top == View#content.margins.top",
           "| StackView#row.leading == View#content.margins.leading + 2",
           "| StackView#row.trailing == View#content.margins.trailing + 2",
           "View#avatars resist.v=1000",
           // The avatar pair of the message rows: 49 points, the little one 28 over its centre.
           "| AvatarView#avatar.height == 49",
           "| AvatarView#lil.height == 28",
           "| AvatarView#lil.top == AvatarView#avatar.centerY",
           "StackView#column resist.v=1000 vertical",
           "| Label#name.top == View#header.top",
           "| Label#name.bottom == View#header.bottom",
           "| Label#name.leading == View#header.leading",
           "| Label#pronouns.leading == Label#name.trailing",
           "| Label#pronouns.bottom == View#header.bottom",
           "| Label#pronouns.trailing <= View#header.trailing",
           "| Label#pronouns.top >= View#header.top",
           "TranslatedMessageView#translation hidden",
           "AvatarView#lil frame=(0,0,0,0) hidden",
           "AvatarView#avatar frame=(0,0,0,0) alpha=0",
       }) {
    // The whole dump is printed with the missing line, so a mismatch can be read off directly.
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
  }
  EXPECT_EQ(cell->contentView()->layoutMargins(), (ui::EdgeInsets{8, 8, 8, 8}));
  // The column holds the header, then the message, then the translation, in that order.
  EXPECT_EQ(column->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{column->arrangedSubviews().at(0), cell->messageTextView(),
                                      cell->translatedMessageView()}));
  // Inside the avatar container the big avatar comes first and the little one after it.
  EXPECT_EQ(row->arrangedSubviews().at(0)->subviews(),
            (std::vector<ui::ViewPtr>{cell->avatarView(), cell->lilAvatarView()}));
  // The name hugs harder than the pronouns (750 against 250), so spare width in the header goes to
  // the pronoun label.
  EXPECT_EQ(cell->headerLabel()->contentHuggingPriority(ui::LayoutAxis::horizontal).value, 750);
  EXPECT_EQ(cell->pronounLabel()->contentHuggingPriority(ui::LayoutAxis::horizontal).value, 250);
}

TEST_F(CaptionCellTest, LabelsTextViewAndAvatarsAreSetUpWhiteOnTheStyle) {
  const auto cell = CaptionCell::make();
  EXPECT_EQ(cell->captionCellReuseIdentifier, "captionCell");
  // A freshly made cell has no cache key.
  EXPECT_FALSE(cell->cellCacheKey());
  // Both header labels wrap over any number of lines and are required never to be squeezed
  // vertically.
  for (const auto& label : {cell->headerLabel(), cell->pronounLabel()}) {
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->lineBreakMode(), ui::LineBreakMode::byWordWrapping);
    EXPECT_EQ(label->textAlignment(), ui::TextAlignment::left);
    EXPECT_FALSE(label->isUserInteractionEnabled());
    EXPECT_EQ(painted(label->textColor()), "#FFFFFF");
    EXPECT_EQ(label->contentCompressionResistancePriority(ui::LayoutAxis::vertical),
              ui::LayoutPriority::required());
  }
  const auto& text = *cell->messageTextView();
  EXPECT_EQ(text.contentInset(), (ui::EdgeInsets{-6, -4, 0, 0}));
  EXPECT_EQ(text.dataDetectorTypes(), ui::dataDetectorAll);
  EXPECT_FALSE(text.isScrollEnabled());
  EXPECT_FALSE(text.isEditable());
  EXPECT_FALSE(text.isUserInteractionEnabled());
  EXPECT_EQ(text.textAlignment(), ui::TextAlignment::left);
  EXPECT_EQ(text.linkTextAttributes(), Styles::linkAttributes());
  EXPECT_EQ(painted(text.textColor()), "#FFFFFF");
  // The name is bold at 1.1 times the small body size, and the pronouns and message use the plain
  // small body size.
  EXPECT_EQ(cell->headerLabel()->font(), ui::Font::boldSystemFont(smallBody() * 1.1));
  EXPECT_EQ(cell->pronounLabel()->font(), ui::Font::systemFont(smallBody()));
  EXPECT_EQ(text.font(), ui::Font::systemFont(smallBody()));
  for (const auto& avatar : {cell->avatarView(), cell->lilAvatarView()}) {
    EXPECT_EQ(avatar->borderWidth(), 2);
    EXPECT_EQ(painted(avatar->borderColor()), painted(Styles::color(Styles::Color::primary)));
  }
  EXPECT_EQ(cell->lilAvatarView()->fontSize(), 14);
  EXPECT_EQ(cell->contentView()->layer().cornerRadius, 4);
}

// The cell's look is the style table's entry when it holds a caption cell style, else the
// default: a clear background on the cell and everything behind its texts.
TEST_F(CaptionCellTest, TheStyleTableGivesTheBackground) {
  // With no style table entry, the cell's background is clear and its image view background is
  // coal_50.
  EXPECT_EQ(painted(CaptionCell::defaultStyle().background), painted(ui::Color::clear()));
  EXPECT_EQ(painted(CaptionCell::defaultStyle().imageViewBackground),
            painted(Styles::color(Styles::Color::coal_50)));
  // The first colour is the background and the second the image view background, in the order
  // checked above.
  const auto tinted = CaptionCell::Style{ui::Color::systemRed(), ui::Color::black()};
  struct Case {
    const char* what;
    std::optional<std::any> entry;
    ui::Color background;
  } const cases[] = {
      {"no entry", std::nullopt, ui::Color::clear()},
      {"another type", std::any(std::string("red")), ui::Color::clear()},
      {"a caption style", std::any(tinted), ui::Color::systemRed()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The "no entry" case stores nothing, so the cell is built without any entry under
    // "CaptionCell".
    if (c.entry) uikit::StyleTable::set("CaptionCell", *c.entry);
    const auto cell = CaptionCell::make();
    // The entry is removed straight after building. The colours are therefore fixed when the cell
    // is made, and the next case starts with an empty table.
    uikit::StyleTable::remove("CaptionCell");
    // The cell, its content view, the message and both labels all take the same background.
    for (const auto& view :
         std::initializer_list<ui::ViewPtr>{cell, cell->contentView(), cell->messageTextView(),
                                            cell->headerLabel(), cell->pronounLabel()}) {
      EXPECT_EQ(painted(view->backgroundColor()), painted(c.background));
    }
  }
}

TEST_F(CaptionCellTest, ConfigureShowsTheSpeakerAndWhatWasSaid) {
  // Black at 30 % alpha: the content view gets this veil when the caption has text, and stays
  // clear when the content is empty.
  const auto veil = painted(ui::Color::black().withAlphaComponent(0.3));
  const auto clear = painted(ui::Color::clear());
  struct Case {
    const char* what;
    Caption caption;
    std::size_t row;
    std::string background;
    ui::CGFloat avatarAlpha;
    std::string pronouns;
    Styles::Color ring;
  } const cases[] = {
      {"spoken", spokenBy("Dr. Vale", "hello there"), 0, veil, 1, "", Styles::Color::primary},
      {"nothing said", spokenBy("Dr. Vale", "", "they/them"), 7, clear, 0, " (they/them) ",
       Styles::Color::primary},
      {"empty pronouns", spokenBy("Dr. Vale", "hi", ""), 0, veil, 1, "", Styles::Color::primary},
      {"pronouns", spokenBy("Dr. Vale", "hi", "she/her"), 0, veil, 1, " (she/her) ",
       Styles::Color::primary},
      {"health coach",
       spokenBy("Coach Ari", "breathe", std::nullopt, model::ProviderRole::healthCoach), 7, veil, 1,
       "", Styles::Color::healthCoachBorder},
      {"nobody", spokenBy("Speaker", "who is this", std::nullopt, model::ProviderRole::none), 0,
       veil, 1, "", Styles::Color::primary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto cell = CaptionCell::make();
    // Only the row reaches the message's identifier, as "caption-7" for row 7; section 3 appears
    // in no expectation.
    cell->configure(c.caption, ui::IndexPath{3, c.row});
    EXPECT_EQ(painted(cell->contentView()->backgroundColor()), c.background);
    EXPECT_EQ(cell->avatarView()->alpha(), c.avatarAlpha);
    // The header shows the speaker's name and also uses it as its accessibility identifier.
    EXPECT_EQ(cell->headerLabel()->text(), c.caption.speaker.name);
    EXPECT_EQ(cell->headerLabel()->accessibilityIdentifier(), c.caption.speaker.name);
    // Pronouns appear as " (x) " only when present and non-empty; both nullopt and "" leave the
    // label empty.
    EXPECT_EQ(cell->pronounLabel()->text(), c.pronouns);
    EXPECT_EQ(cell->messageTextView()->accessibilityIdentifier(),
              "caption-" + std::to_string(c.row));
    EXPECT_EQ(cell->messageTextView()->text(), c.caption.content);
    EXPECT_EQ(cell->avatarView()->borderWidth(), 2);
    // Health coaches get the healthCoachBorder ring, and every other role, including none, gets
    // primary.
    EXPECT_EQ(painted(cell->avatarView()->borderColor()), painted(Styles::color(c.ring)));
    EXPECT_EQ(cell->avatarView()->imageView()->currentUrl(), "https://h/avatars/7.png");
    // The little avatar stays hidden in every case, whatever the caption.
    EXPECT_TRUE(cell->lilAvatarView()->isHidden()) << "the little avatar never shows";
  }
}

// A partial caption is drawn exactly like the final one of the same words.
TEST_F(CaptionCellTest, APartialCaptionLooksLikeAFinalOne) {
  // The partial caption also carries entities. The final copy clears both the flag and the
  // entities, so that is the only difference between the two.
  auto partial = spokenBy("Dr. Vale", "hello the", "he/him");
  partial.isPartial = true;
  partial.entities = std::vector<std::string>{"hello"};
  auto final = partial;
  final.isPartial = false;
  final.entities.reset();
  const auto a = CaptionCell::make();
  const auto b = CaptionCell::make();
  a->configure(partial, {0, 2});
  b->configure(final, {0, 2});
  // Equal dumps mean that neither isPartial nor entities changes anything the dump shows.
  EXPECT_EQ(ui::test_support::dumpViewTree(*a), ui::test_support::dumpViewTree(*b));
}

TEST_F(CaptionCellTest, ReuseClearsTextsPicturesAndTheKeyAndShowsTheAvatar) {
  const auto cell = CaptionCell::make();
  cell->configure(spokenBy("Dr. Vale", "hello", "she/her", model::ProviderRole::healthCoach),
                  {0, 4});
  // configure never shows the little avatar, so it is loaded directly to give reuse a second load
  // to cancel.
  cell->lilAvatarView()->configure("https://h/avatars/2.png", "ma");
  cell->avatarView()->setHidden(true);
  cell->setCellCacheKey("caption-key");
  EXPECT_TRUE(loader->isLoading(*cell->avatarView()->imageView()));
  EXPECT_TRUE(loader->isLoading(*cell->lilAvatarView()->imageView()));
  // Emptying the log leaves only the cancellations made by prepareForReuse.
  loader->clearLog();

  cell->prepareForReuse();

  EXPECT_EQ(cell->headerLabel()->text(), "");
  EXPECT_EQ(cell->messageTextView()->text(), "");
  EXPECT_FALSE(cell->avatarView()->isHidden());
  EXPECT_TRUE(cell->lilAvatarView()->isHidden());
  for (const auto& avatar : {cell->avatarView(), cell->lilAvatarView()}) {
    EXPECT_FALSE(avatar->imageView()->currentUrl());
    EXPECT_FALSE(avatar->imageView()->isHidden());
    EXPECT_EQ(avatar->imageView()->alpha(), 1);
    EXPECT_TRUE(avatar->initialsLabel()->isHidden());
    EXPECT_FALSE(loader->isLoading(*avatar->imageView()));
  }
  const auto cancels = loader->entries(Kind::cancel);
  // Exactly two cancels, the little avatar's before the big one's.
  ASSERT_EQ(cancels.size(), 2U);
  EXPECT_EQ(cancels[0].view, cell->lilAvatarView()->imageView().get());
  EXPECT_EQ(cancels[1].view, cell->avatarView()->imageView().get());
  EXPECT_FALSE(cell->cellCacheKey());
  // Left for the next caption to set.
  EXPECT_EQ(cell->pronounLabel()->text(), " (she/her) ");
  // The ring colour from the health coach caption is not reset either.
  EXPECT_EQ(painted(cell->avatarView()->borderColor()),
            painted(Styles::color(Styles::Color::healthCoachBorder)));
}

// Fonts follow the text size of the moment the cell is built, the name 10 % above the rest.
TEST_F(CaptionCellTest, FontsAreTakenFromTheTextSizeWhenTheCellIsBuilt) {
  // Fonts are measured once at the standard size, then again after the size category grows.
  const auto before = CaptionCell::make();
  const auto standard = before->messageTextView()->font()->pointSize();
  ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::accessibilityExtraLarge);
  const auto after = CaptionCell::make();
  const auto larger = after->messageTextView()->font()->pointSize();
  EXPECT_GT(larger, standard);
  EXPECT_EQ(after->pronounLabel()->font(), ui::Font::systemFont(larger));
  EXPECT_EQ(after->headerLabel()->font(), ui::Font::boldSystemFont(larger * 1.1));
  // The cell built earlier keeps its fonts: the size change does not reach an existing cell.
  EXPECT_EQ(before->messageTextView()->font()->pointSize(), standard);
  EXPECT_EQ(before->headerLabel()->font(), ui::Font::boldSystemFont(standard * 1.1));
}

// With a 90-point-high cell the selected background ends at 90 - 8 = 82.
TEST_F(CaptionCellTest, TheSelectedBackgroundStopsEightPointsShortOfTheBottom) {
  const auto cell = CaptionCell::make();
  cell->setFrame({0, 0, 320, 90});
  // Layout must also run when there is no selected background view.
  cell->layoutSubviews();  // no selected background: nothing to place
  cell->setSelectedBackgroundView(std::make_shared<ui::View>());
  cell->layoutSubviews();
  EXPECT_EQ(cell->selectedBackgroundView()->frame(), (ui::Rect{0, 0, 320, 82}));
}

}  // namespace caption_cell_test
}  // namespace halvoran::video
