/*
 * Tests for MessageEventCellPresenter::configure. Each check picks the reader's state with use(),
 * builds a StreamEvent from the helpers below, and fills a cell for it with the time "3:05 PM" and
 * a continuation flag. By default that cell is a used one whose header is hidden and whose
 * translation is pending, so the presenter has to set every part itself. The checks read the
 * header's text runs, which views are visible, the accessibility reading order, the translation
 * block, the message text and the content alpha. readingOrder and translationState turn those
 * views into short strings that each case can compare in one line.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConversationContentFixture.h"
#include "conversation/cells/MessageEventCell.h"
#include "conversation/presenter/MessageEventCellPresenter.h"
#include "model/Attachment.h"
#include "platform/ui/table/TableView.h"

namespace halvoran::conversation {
namespace message_event_cell_presenter_test {

using Kind = ui::test_support::FakeImageLoader::Entry::Kind;
using model::LanguageType;
using model::StreamEvent;
using model::StreamEventType;
using test_support::lightAndDark;
using uikit::Styles;

// Reader languages passed to reading(); on an alert, a Spanish reader gets the translated body in
// place of the original text.
constexpr auto kEnglish = LanguageType::english;
constexpr auto kSpanish = LanguageType::spanish;

// The name has spaces around it and a trailing newline, yet the expected header run is "Dr Ada
// Lee", so the presenter trims the author name.
model::StreamEventAuthor provider() {
  model::StreamEventAuthor author;
  author.id = 7;
  author.name = "  Dr Ada Lee \n";
  author.type = model::UserType::provider;
  author.profileImageUrl = "https://h/avatars/7.png";
  author.initials = "AL";
  author.pronouns = "she/her";
  author.role = model::ProviderRole::provider;
  return author;
}

// The avatar URL is built from the id, so id 9 gives ".../avatars/9.png", which is the URL the
// guardian test expects on the small avatar.
model::StreamEventAuthor patientAuthor(std::int64_t id, std::string name) {
  model::StreamEventAuthor author;
  author.id = id;
  author.name = std::move(name);
  author.type = model::UserType::patient;
  author.profileImageUrl = "https://h/avatars/" + std::to_string(id) + ".png";
  author.initials = "PD";
  author.pronouns = "he/him";
  return author;
}

// A dependent passed to reading() puts the reader in that dependent's stream. Her padded name
// shows trimmed as "Mia Doe", and an author with her id 50 counts as the dependent writing for
// herself.
std::shared_ptr<const model::Dependent> mia() {
  auto dependent = std::make_shared<model::Dependent>();
  dependent->id = 50;
  dependent->name = " Mia Doe ";
  dependent->initials = "MD";
  dependent->profileImageUrl = "https://h/avatars/50.png";
  return dependent;
}

model::TranslatedMessage translation(std::string body) {
  model::TranslatedMessage translated;
  translated.body = std::move(body);
  translated.languageCode = "es";
  return translated;
}

// The id 12 is non-zero, which gives an accepted row with alpha 1; the "not yet accepted" case
// sets the id to 0 and expects alpha 0.5.
StreamEvent message(std::string body = "See you at 10") {
  StreamEvent event;
  event.id = 12;
  event.localId = "local-12";
  event.type = StreamEventType::message;
  event.body = std::move(body);
  event.author = provider();
  return event;
}

// The preview's URL, not the full picture's, is what the attachment view is expected to load.
model::EventContent remotePicture() {
  model::ImageAttachment picture;
  picture.url = "https://h/attachments/9.png";
  picture.preview = std::make_shared<const model::Attachment>(
      model::Attachment{1, "image/png", "https://h/attachments/9-preview.png"});
  return model::ImageAttachmentContent{std::make_shared<const model::ImageAttachment>(picture)};
}

class MessageEventCellPresenterTest : public test_support::ConversationContentTest {
 protected:
  // The 320-point table width is the width the attachment view is expected to take.
  MessageEventCellPresenterTest() { table->setFrame({0, 0, 320, 600}); }

  // A cell as an earlier row left it that showed a pending translation under a hidden header.
  static std::shared_ptr<MessageEventCell> usedCell() {
    const auto cell = MessageEventCell::make("MessageEventCell");
    cell->headerLabel()->setHidden(true);
    cell->translatedMessageView()->showPending();
    return cell;
  }

  std::shared_ptr<MessageEventCell> configure(const StreamEvent& event, bool continuation = false,
                                              std::shared_ptr<MessageEventCell> cell = nullptr) {
    // Cases start from leftover state unless a test passes in its own cell, which lets a test fill
    // the same cell again.
    if (!cell) cell = usedCell();
    return MessageEventCellPresenter::configure(cell, event, "3:05 PM", continuation, *table);
  }

  // The cell's reading order by view name.
  static std::string readingOrder(const MessageEventCell& cell) {
    // names.at throws if any accessibility element is not one of these four views, which fails the
    // test; a cell with no element list gives an empty string.
    const std::map<const ui::View*, std::string> names{
        {cell.headerLabel().get(), "header"},
        {cell.attachmentView().get(), "attachment"},
        {cell.messageTextView().get(), "text"},
        {cell.translatedMessageView()->bodyLabel().get(), "translation"}};
    std::string out;
    for (const auto& view :
         cell.accessibilityElements().value_or(std::vector<std::shared_ptr<ui::View>>{})) {
      out += (out.empty() ? "" : ",") + names.at(view.get());
    }
    return out;
  }

  // "hidden", "pending" or "shows <translated text>".
  static std::string translationState(const TranslatedMessageView& view) {
    if (view.isHidden()) return "hidden";
    if (!view.pendingLabel()->isHidden() && view.bodyLabel()->isHidden()) {
      return "pending " + view.pendingLabel()->text().value_or("");
    }
    if (view.pendingLabel()->isHidden() && !view.bodyLabel()->isHidden()) {
      return "shows " + view.bodyLabel()->text().value_or("");
    }
    // Reached when the block is visible but both labels are shown, or both are hidden.
    return "mixed";
  }

  const std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>();
};

// One row of the table test. Each field after continuation is what the filled cell must show.
struct Case {
  const char* what;
  core::App::State state;
  StreamEvent event;
  bool continuation;
  std::string header;  // runs of the header text
  // headerShown is about visibility and headerRead is about being an accessibility element; a
  // continuation row with a picture keeps the header visible but not read.
  bool headerShown;
  bool headerRead;
  bool avatarShown;
  bool lilAvatarShown;
  std::string order;
  std::string translation;
  std::string text;
  // Expected content-view alpha: 1 for an accepted row, 0.5 for one whose id is still 0.
  double alpha;
};

TEST_F(MessageEventCellPresenterTest, FillsEachKindOfRow) {
  // The time run starts with two spaces and uses a regular font at 0.78 of the small body size.
  // The name run is bold at 1.15 of that size.
  const std::string time = "  3:05 PM|regular×0.78";
  const std::string name = "Dr Ada Lee|bold×1.15;";
  // Takes the event by value, so each case edits its own fresh copy of message().
  const auto edited = [](StreamEvent event, auto&& edit) {
    edit(event);
    return event;
  };
  const auto withPicture = [](StreamEvent& e) { e.metadata = remotePicture(); };
  // The alert carries a translation but leaves translate unset. The cases show that its
  // translation block stays hidden while its body label still joins the reading order. The text
  // becomes the Spanish body for every reader except an English one.
  const auto alert = [](StreamEvent& e) {
    e.type = StreamEventType::preEncounterAlert;
    e.translatedMessage = translation("Nos vemos a las 10");
  };
  // Pronouns of only spaces are dropped just like absent ones. A continuation hides the header and
  // the avatar. A guardian writing in a dependent's stream gets "Mia Doe / Pat Doe" and the small
  // avatar. An empty body leaves "text" out of the reading order.
  const std::vector<Case> cases{
      {"pronouns", reading(kEnglish), message(), false, name + " (she/her)|regular×1.07;" + time,
       true, true, true, false, "header,attachment,text", "hidden", "See you at 10", 1},
      {"pronouns of spaces", reading(kEnglish),
       edited(message(), [](StreamEvent& e) { e.author.pronouns = "   "; }), false, name + time,
       true, true, true, false, "header,attachment,text", "hidden", "See you at 10", 1},
      {"no pronouns at all", reading(kEnglish),
       edited(message(), [](StreamEvent& e) { e.author.pronouns.reset(); }), false, name + time,
       true, true, true, false, "header,attachment,text", "hidden", "See you at 10", 1},
      {"continuation", reading(kEnglish), message(), true, "", false, false, false, false,
       "header,attachment,text", "hidden", "See you at 10", 1},
      {"continuation with a picture", reading(kEnglish), edited(message(), withPicture), true, "",
       true, false, false, false, "header,attachment,text", "hidden", "See you at 10", 1},
      {"guardian in a dependent's stream", reading(kEnglish, mia()),
       edited(message(), [](StreamEvent& e) { e.author = patientAuthor(9, "Pat Doe"); }), false,
       "Mia Doe / Pat Doe|bold×1.15;" + time, true, true, true, true, "header,attachment,text",
       "hidden", "See you at 10", 1},
      {"the dependent's own message", reading(kEnglish, mia()),
       edited(message(), [](StreamEvent& e) { e.author = patientAuthor(50, "Mia Doe"); }), false,
       "Mia Doe|bold×1.15; (he/him)|regular×1.07;" + time, true, true, true, false,
       "header,attachment,text", "hidden", "See you at 10", 1},
      {"empty body with a picture", reading(kEnglish), edited(message(""), withPicture), false,
       name + " (she/her)|regular×1.07;" + time, true, true, true, false, "header,attachment",
       "hidden", "", 1},
      {"translation asked for", reading(kSpanish),
       edited(message(), [](StreamEvent& e) { e.translate = true; }), false,
       name + " (she/her)|regular×1.07;" + time, true, true, true, false, "header,attachment,text",
       "pending Pending...", "See you at 10", 1},
      {"translated", reading(kSpanish),
       edited(message(),
              [](StreamEvent& e) {
                e.translate = true;
                e.translatedMessage = translation("Nos vemos a las 10");
              }),
       false, name + " (she/her)|regular×1.07;" + time, true, true, true, false,
       "header,attachment,text,translation", "shows Nos vemos a las 10", "See you at 10", 1},
      {"alert for an English reader", reading(kEnglish), edited(message(), alert), false,
       name + " (she/her)|regular×1.07;" + time, true, true, true, false,
       "header,attachment,text,translation", "hidden", "See you at 10", 1},
      {"alert for a Spanish reader", reading(kSpanish), edited(message(), alert), false,
       name + " (she/her)|regular×1.07;" + time, true, true, true, false,
       "header,attachment,text,translation", "hidden", "Nos vemos a las 10", 1},
      {"alert for a reader without preferences", reading(std::nullopt), edited(message(), alert),
       false, name + " (she/her)|regular×1.07;" + time, true, true, true, false,
       "header,attachment,text,translation", "hidden", "Nos vemos a las 10", 1},
      {"alert with nobody signed in", core::App::State(clock->now()), edited(message(), alert),
       false, name + " (she/her)|regular×1.07;" + time, true, true, true, false,
       "header,attachment,text,translation", "hidden", "Nos vemos a las 10", 1},
      {"not yet accepted", reading(kEnglish), edited(message(), [](StreamEvent& e) { e.id = 0; }),
       false, name + " (she/her)|regular×1.07;" + time, true, true, true, false,
       "header,attachment,text", "hidden", "See you at 10", 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The reader state changes before each configure, and each case gets a fresh used cell.
    use(c.state);
    const auto cell = configure(c.event, c.continuation);
    EXPECT_EQ(runsOf(cell->headerLabel()->attributedText()), c.header);
    EXPECT_EQ(!cell->headerLabel()->isHidden(), c.headerShown);
    EXPECT_EQ(cell->headerLabel()->isAccessibilityElement(), c.headerRead);
    EXPECT_EQ(!cell->avatarView()->isHidden(), c.avatarShown);
    EXPECT_EQ(!cell->lilAvatarView()->isHidden(), c.lilAvatarShown);
    EXPECT_EQ(readingOrder(*cell), c.order);
    EXPECT_EQ(translationState(*cell->translatedMessageView()), c.translation);
    EXPECT_EQ(cell->messageTextView()->text(), c.text);
    // The message text is read only when the body is non-empty.
    EXPECT_EQ(cell->messageTextView()->isAccessibilityElement(), !c.event.body.empty());
    // The translation body is read whenever the event carries a translated message, even when its
    // block is hidden, as for alerts.
    EXPECT_EQ(cell->translatedMessageView()->bodyLabel()->isAccessibilityElement(),
              c.event.translatedMessage.has_value());
    // The cell itself is never an element, so assistive technology reads the sub-views in the
    // order checked above.
    EXPECT_FALSE(cell->isAccessibilityElement());
    EXPECT_EQ(cell->contentView()->alpha(), c.alpha);
  }
}

// The header and the text carry the cell's style as it stands when the row is filled: the text
// colour on every run, the message's paragraph spacing, the text size of the moment.
TEST_F(MessageEventCellPresenterTest, TextsTakeTheCellsStyleOfTheMoment) {
  use(reading(kEnglish));
  const auto cell = configure(message());
  const auto header = cell->headerLabel()->attributedText();
  ASSERT_TRUE(header);
  for (const auto& run : header->runs()) {
    EXPECT_EQ(lightAndDark(run.attributes.foregroundColor), lightAndDark(Styles::Color::text));
  }
  const auto text = cell->messageTextView()->attributedText();
  ASSERT_TRUE(text);
  // The message text is one run whose attributes equal the default style's message attributes.
  ASSERT_EQ(text->runs().size(), 1U);
  EXPECT_EQ(text->runs()[0].attributes, MessageEventCell::defaultStyle().messageTextAttrs);

  // The assertion makes sure the size change really moves the small body size; otherwise the font
  // check at the end would prove nothing.
  const auto before = smallBody();
  ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::accessibilityLarge);
  ASSERT_NE(smallBody(), before);
  // The same cell, built before the change, is filled again; its name run must come out at 1.15
  // times the new small body size, worked out at configure time.
  configure(message(), false, cell);
  const auto font = cell->headerLabel()->attributedText()->runs().at(0).attributes.font;
  ASSERT_TRUE(font);
  EXPECT_EQ(font->pointSize(), smallBody() * 1.15);
}

// A guardian's row shows the dependent large and the guardian small; otherwise the author large.
TEST_F(MessageEventCellPresenterTest, AvatarsShowTheDependentAndTheGuardian) {
  // In the dependent's stream, a guardian's message puts the dependent (id 50) in the large avatar
  // and the guardian (id 9) in the small one.
  use(reading(kEnglish, mia()));
  auto event = message();
  event.author = patientAuthor(9, "Pat Doe");
  const auto guardian = configure(event);
  EXPECT_EQ(guardian->avatarView()->imageView()->currentUrl(), "https://h/avatars/50.png");
  EXPECT_EQ(guardian->lilAvatarView()->imageView()->currentUrl(), "https://h/avatars/9.png");

  // The same event is reused with a provider author whose role is health coach. That role gets its
  // own border colour and a 2-point border, and the avatar is read as an image.
  event.author = provider();
  event.author.role = model::ProviderRole::healthCoach;
  const auto coach = configure(event);
  EXPECT_EQ(coach->avatarView()->imageView()->currentUrl(), "https://h/avatars/7.png");
  EXPECT_EQ(lightAndDark(coach->avatarView()->borderColor()),
            lightAndDark(Styles::Color::healthCoachBorder));
  EXPECT_EQ(coach->avatarView()->borderWidth(), 2);
  EXPECT_TRUE(coach->avatarView()->accessibilityTraits() & ui::accessibilityTraitImage);
  // A plain provider keeps the primary border colour.
  EXPECT_EQ(lightAndDark(configure(message())->avatarView()->borderColor()),
            lightAndDark(Styles::Color::primary));
}

TEST_F(MessageEventCellPresenterTest, APictureIsLoadedByItsPreviewAndReadAsAPhoto) {
  use(reading(kEnglish));
  auto event = message();
  event.metadata = remotePicture();
  const auto cell = configure(event);
  const auto& attachment = *cell->attachmentView();
  EXPECT_EQ(attachment.imageUrl(), "https://h/attachments/9-preview.png");
  // The preview load is still in flight right after configure.
  EXPECT_TRUE(loader->isLoading(*attachment.imageView()));
  EXPECT_EQ(attachment.width(), 320);
  EXPECT_TRUE(attachment.isAccessibilityElement());
  EXPECT_EQ(attachment.accessibilityLabel(), "Tap to view photo");
  EXPECT_TRUE(attachment.accessibilityTraits() & ui::accessibilityTraitImage);
  EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::none);

  // A row without a picture asks for none and is not read as one.
  const auto plain = configure(message(), false, cell);
  EXPECT_FALSE(plain->attachmentView()->imageUrl());
  EXPECT_FALSE(plain->attachmentView()->isAccessibilityElement());
}

TEST_F(MessageEventCellPresenterTest, APictureJustSentShowsWithoutADownload) {
  use(reading(kEnglish));
  const auto picture = ui::Image::checkmark();
  auto local = model::ImageAttachment::local(std::make_shared<const ui::Image>(picture));
  auto event = message("");
  // The id 0 marks the row as not yet accepted, which the alpha check at the end expects as 0.5.
  event.id = 0;
  event.metadata =
      model::ImageAttachmentContent{std::make_shared<const model::ImageAttachment>(local)};
  // Clearing the log limits the load check below to what this configure asks for.
  loader->clearLog();
  const auto cell = configure(event);
  EXPECT_EQ(cell->attachmentView()->image(), picture);
  EXPECT_EQ(cell->attachmentView()->imageView()->image(), picture);
  // Other views, such as the avatars, may load; only the attachment's image view must not.
  for (const auto& load : loader->entries(Kind::load)) {
    EXPECT_NE(load.view, cell->attachmentView()->imageView().get()) << "the picture was fetched";
  }
  EXPECT_FALSE(loader->isLoading(*cell->attachmentView()->imageView()));
  EXPECT_EQ(cell->contentView()->alpha(), 0.5);
}

// Rows of other kinds hide the block themselves, with or without the reuse reset in between.
TEST_F(MessageEventCellPresenterTest, AReusedCellShowsNoEarlierTranslation) {
  use(reading(kSpanish));
  auto translated = message();
  translated.translatedMessage = translation("Nos vemos a las 10");
  auto automated = message("Your visit is confirmed");
  automated.type = StreamEventType::automatedMessage;

  // Starts from a fresh cell rather than usedCell, so the shown translation comes only from this
  // configure.
  const auto cell = configure(translated, false, MessageEventCell::make());
  ASSERT_EQ(translationState(*cell->translatedMessageView()), "shows Nos vemos a las 10");
  // No reuse reset in between; the presenter alone must hide the earlier translation.
  configure(automated, false, cell);
  EXPECT_EQ(translationState(*cell->translatedMessageView()), "hidden");
  EXPECT_EQ(readingOrder(*cell), "header,attachment,text");

  // The same sequence again, this time with prepareForReuse between the two rows.
  configure(translated, false, cell);
  cell->prepareForReuse();
  configure(automated, false, cell);
  EXPECT_EQ(translationState(*cell->translatedMessageView()), "hidden");
  EXPECT_EQ(cell->messageTextView()->text(), "Your visit is confirmed");

  // A pending notice comes back after the reuse reset emptied it.
  auto pending = message();
  pending.translate = true;
  // prepareForReuse empties the pending label, so configure has to put the "Pending..." text back.
  cell->prepareForReuse();
  configure(pending, false, cell);
  EXPECT_EQ(translationState(*cell->translatedMessageView()), "pending Pending...");
}

}  // namespace message_event_cell_presenter_test
}  // namespace halvoran::conversation
