/*
 * Checks the message panel: which picture, picture height, title and message alignment each
 * configuration and name give, how a configuration change updates these in place, how the welcome
 * word comes from the active language's string table, the fixed styles of title and message, and
 * the constraint layout against the safe area. `Shown` and `shown()` reduce a view to one
 * comparable value, so each case is a single equality check. `PrintTo` makes failures readable.
 * The last test sets accessibility identifiers first so the dumped constraints name each view.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ConversationCellsFixture.h"
#include "conversation/cells/MessageView.h"
#include "platform/foundation/LocalizedText.h"
#include "platform/foundation/SystemFacts.h"
#include "support/core/TemporaryDirectory.h"
#include "support/ui/TreeDump.h"

namespace halvoran::conversation {
namespace message_view_test {

using Config = MessageView::Config;
using test_support::lightAndDark;
using uikit::Styles;

// Snapshot of what the panel displays. The defaulted equality makes every field count, so a wrong
// height alone fails a case.
struct Shown {
  std::string picture;  // the image's description, or "none"
  // The constant of the panel's height constraint, not the image's own size; 0 means the panel
  // keeps no room for a picture.
  ui::CGFloat pictureHeight;
  std::string title;
  ui::TextAlignment alignment;
  friend bool operator==(const Shown&, const Shown&) = default;
};

// gtest calls this overload to print `Shown` in failure messages. The alignment enum is printed as
// its integer value.
void PrintTo(const Shown& s, std::ostream* out) {
  *out << s.picture << " h=" << s.pictureHeight << " \"" << s.title << "\" align "
       << static_cast<int>(s.alignment);
}

// A null image reads as "none" and a label without text as "<nil>", so an absent title can be told
// apart from an empty one.
Shown shown(const MessageView& view) {
  const auto& image = view.imageView()->image();
  return {image ? image->description() : "none", view.pictureHeight()->constant(),
          view.titleLabel()->text().value_or("<nil>"), view.messageTextView()->textAlignment()};
}

class MessageViewTest : public test_support::ConversationCellsTest {};

// Each configuration with each name, the message set after both: picture and its height, the
// title line and the message's alignment.
TEST_F(MessageViewTest, ConfigurationAndNameDecideWhatThePanelShows) {
  using ui::TextAlignment;
  struct Case {
    Config config;
    std::string name;
    Shown expected;
  } const cases[] = {
      {Config::welcome, "", {"none", 0, "WELCOME ", TextAlignment::left}},
      {Config::welcome, "anna", {"none", 0, "WELCOME ANNA", TextAlignment::left}},
      {Config::welcome, "straße", {"none", 0, "WELCOME STRASSE", TextAlignment::left}},
      {Config::welcome, "émile", {"none", 0, "WELCOME ÉMILE", TextAlignment::left}},
      {Config::error, "anna", {"asset:error", 119, "ERROR", TextAlignment::center}},
      {Config::error, "", {"asset:error", 119, "ERROR", TextAlignment::center}},
      {Config::loggedOut, "anna", {"asset:loggedOut", 119, "LOGGED OUT", TextAlignment::center}},
  };
  // A fresh view per case keeps an earlier configuration, title or alignment from carrying into
  // the next row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto view = MessageView::make();
    // Configuration goes first: the second test shows that the alignment is taken when the message
    // is set, so setting the message last gives each case its own alignment.
    view->setConfig(c.config);
    view->setTitle(c.name);
    view->setMessage("Hello from the care team");
    EXPECT_EQ(shown(*view), c.expected);
    // The static `titleText` must agree with the label. For example, welcome with "straße" gives
    // "WELCOME STRASSE", because uppercasing turns ß into two letters. An empty name still keeps
    // the space, giving "WELCOME ".
    EXPECT_EQ(MessageView::titleText(c.config, c.name), c.expected.title);
    EXPECT_EQ(view->messageTextView()->text(), "Hello from the care team");
  }
}

// A configuration change shows the new picture and title and the same message, but leaves the
// message's alignment to the next message.
TEST_F(MessageViewTest, SwitchingConfigurationsChangesThePictureInPlaceAndKeepsTheAlignment) {
  const auto view = MessageView::make();
  // Kept so the end of the test can show that switching configurations reuses this constraint
  // object instead of replacing it.
  const auto height = view->pictureHeight();
  view->setConfig(Config::error);
  view->setTitle("anna");
  view->setMessage("Something broke");
  EXPECT_EQ(shown(*view), (Shown{"asset:error", 119, "ERROR", ui::TextAlignment::center}));
  view->setConfig(Config::welcome);
  // The welcome title reuses the name set earlier ("anna"), and the centre alignment from the
  // error message stays even though welcome messages are left-aligned.
  EXPECT_EQ(shown(*view), (Shown{"none", 0, "WELCOME ANNA", ui::TextAlignment::center}));
  EXPECT_EQ(view->messageTextView()->text(), "Something broke");
  // Only a new message applies the current configuration's alignment, here left for welcome.
  view->setMessage("Welcome aboard");
  EXPECT_EQ(view->messageTextView()->textAlignment(), ui::TextAlignment::left);
  view->setConfig(Config::error);
  // The alignment stays left from the welcome message, while the error picture and its 119 height
  // come back.
  EXPECT_EQ(shown(*view), (Shown{"asset:error", 119, "ERROR", ui::TextAlignment::left}));
  // Same constraint object and still active: switching configurations changes only its constant.
  EXPECT_EQ(view->pictureHeight(), height);
  EXPECT_TRUE(height->isActive());
}

// Without the bundle's picture the panel keeps no room for it.
TEST_F(MessageViewTest, AMissingPictureTakesNoHeight) {
  // The asset is removed before the view is built, so the error configuration finds no image and
  // the height falls to 0 while the title still reads "ERROR".
  ui::ImageCatalog::removeAsset("error");
  const auto view = MessageView::make();
  view->setConfig(Config::error);
  EXPECT_EQ(shown(*view), (Shown{"none", 0, "ERROR", ui::TextAlignment::center}));
}

TEST_F(MessageViewTest, AnotherLanguageGivesItsOwnWelcomeWord) {
  const ::halvoran::test_support::TemporaryDirectory bundle;
  // Writes an en and an es folder, each with a Localizable.json that maps the welcome title key to
  // that language's word.
  for (const auto& [language, word] : {std::pair{"en", "Welcome"}, std::pair{"es", "Bienvenido"}}) {
    const auto folder = bundle.path() / (std::string(language) + ".lproj");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Localizable.json")
        << R"({"EventStreamStrings_welcomeTitle": ")" << word << R"("})";
  }
  platform::ResourceBundle::setPath(bundle.path());
  const auto saved = platform::systemFacts();
  auto facts = saved;
  // Only "es-MX" is preferred and no es-MX folder exists, so the expected title shows the lookup
  // falling back to the "es" table.
  facts.preferredLanguages = {"es-MX"};
  platform::setSystemFacts(facts);
  // Clearing the string tables drops any table loaded under the earlier language, so the new facts
  // take effect.
  platform::StringTables::clear();
  const auto view = MessageView::make();
  view->setTitle("josé");
  // The title is read while Spanish is active. The facts are then restored and the tables cleared
  // again, so the tests that follow look up strings under the earlier language.
  const auto title = view->titleLabel()->text();
  platform::setSystemFacts(saved);
  platform::StringTables::clear();
  // The name is uppercased along with the word, é included.
  EXPECT_EQ(title, "BIENVENIDO JOSÉ");
}

TEST_F(MessageViewTest, TheTextsAreStyledAndTheMessageOffersNoEditMenu) {
  const auto view = MessageView::make();
  const auto& title = *view->titleLabel();
  EXPECT_EQ(title.numberOfLines(), 0);
  EXPECT_EQ(title.lineBreakMode(), ui::LineBreakMode::byWordWrapping);
  EXPECT_EQ(title.textAlignment(), ui::TextAlignment::center);
  // `smallBody()` comes from the fixture; the title is bold at one and a half times it, the
  // message regular at that size plus 1.1.
  EXPECT_EQ(title.font(), ui::Font::boldSystemFont(smallBody() * 1.5));
  EXPECT_EQ(lightAndDark(title.textColor()), lightAndDark(Styles::Color::text));
  const auto& text = *view->messageTextView();
  EXPECT_FALSE(text.isEditable());
  EXPECT_TRUE(text.isSelectable());
  // The text view does not scroll, so its height comes from its content and it can pin the panel's
  // bottom.
  EXPECT_FALSE(text.isScrollEnabled());
  EXPECT_EQ(text.dataDetectorTypes(), ui::dataDetectorAll);
  EXPECT_EQ(text.font(), ui::Font::systemFont(smallBody() + 1.1));
  EXPECT_EQ(lightAndDark(text.textColor()), lightAndDark(Styles::Color::text));
  EXPECT_EQ(text.linkTextAttributes(), Styles::linkAttributes());
  EXPECT_EQ(view->imageView()->contentMode(), ui::ContentMode::scaleAspectFit);
  // Each of these edit actions must be refused even though the text stays selectable and detects
  // all data types; `name(action)` tells which one failed.
  for (const auto action : {ui::EditAction::copy, ui::EditAction::select, ui::EditAction::selectAll,
                            ui::EditAction::lookUp, ui::EditAction::share}) {
    EXPECT_FALSE(text.canPerformAction(action)) << name(action);
  }
}

TEST_F(MessageViewTest, ThePanelLaysOutAgainstTheSafeArea) {
  const auto view = MessageView::make();
  view->setAccessibilityIdentifier("panel");
  view->imageView()->setAccessibilityIdentifier("picture");
  view->titleLabel()->setAccessibilityIdentifier("title");
  view->messageTextView()->setAccessibilityIdentifier("message");
  // With no configuration set, the picture height is 0. The chain runs picture, title and message
  // with 10-point gaps, the texts are inset 40 from both safe-area sides, and the message's bottom
  // is held to the safe area.
  const auto dump = ui::test_support::dumpViewTree(*view, {.constraints = true});
  test_support::expectDumpHolds(
      dump, {
                "| ImageView#picture.centerX == MessageView#panel.centerX",
                "| ImageView#picture.top == MessageView#panel.safeArea.top",
                "| ImageView#picture.height == 0",
                "| Label#title.top == ImageView#picture.bottom + 10",
                "| Label#title.leading == MessageView#panel.safeArea.leading + 40",
                "| Label#title.trailing == MessageView#panel.safeArea.trailing - 40",
                "| SecureTextView#message.top == Label#title.bottom + 10",
                "| SecureTextView#message.leading == MessageView#panel.safeArea.leading + 40",
                "| SecureTextView#message.trailing == MessageView#panel.safeArea.trailing - 40",
                "| SecureTextView#message.bottom == MessageView#panel.safeArea.bottom",
            });
  // The subview order must be picture, title, message; the identifiers set above make it readable.
  std::vector<std::string> order;
  for (const auto& sub : view->subviews()) order.push_back(*sub->accessibilityIdentifier());
  EXPECT_EQ(order, (std::vector<std::string>{"picture", "title", "message"}));
}

}  // namespace message_view_test
}  // namespace halvoran::conversation
