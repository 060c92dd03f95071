/*
 * Checks how the progress note screen shows one provider note: the bold header and regular body
 * text, the title chosen by the note, the translation view, the avatar ring colour, empty texts
 * when values are missing, and the back control on a phone or pad. `note` builds the one sample
 * event, which each case edits before `open` loads a screen for it inside a navigation controller.
 * The fixture fixes the process locale and device time zone, so the formatted header is the same
 * on every machine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "conversation/presenter/EventStreamPresenter.h"
#include "model/StreamEvent.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/values/Traits.h"
#include "records/ProgressNoteViewController.h"
#include "support/model/ProcessLocale.h"
#include "support/model/TestDates.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::records {
namespace progress_note_screen_test {

namespace drive = ui::test_support;
using uikit::Styles;

// One colour as the light and the dark appearance paint it.
std::string lightAndDark(const ui::Color& color) {
  // Resolves the colour under each appearance and joins the hex strings with "/", so two dynamic
  // colours compare equal only when they agree in both light and dark.
  std::string out;
  for (const auto style : {ui::UserInterfaceStyle::light, ui::UserInterfaceStyle::dark}) {
    const auto traits = ui::TraitCollection{}.withStyle(style);
    // The scoped trait collection is current only for this pass, so the resolution sees the
    // appearance being tested.
    const ui::TraitCollection::ScopedCurrent current(traits);
    out += (out.empty() ? "" : "/") + color.resolve(traits).hexString();
  }
  return out;
}

// A note of 5 December 2026, 15:07 in New York, by a provider.
std::shared_ptr<model::StreamEvent> note(std::string body = "Rest and fluids") {
  auto made = std::make_shared<model::StreamEvent>();
  made->id = 70;
  made->type = model::StreamEventType::progressNote;
  made->body = std::move(body);
  // UTC 20:07 is 15:07 in New York, five hours behind in winter, which is the 3:07 PM the header
  // expects.
  made->createdAt = testing_support::utc(2026, 12, 5, 20, 7);
  made->author.name = "Dr Ada Lee";
  made->author.initials = "AL";
  made->author.profileImageUrl = "https://h/avatars/7.png";
  made->author.type = model::UserType::provider;
  made->author.role = model::ProviderRole::provider;
  return made;
}

class ProgressNoteScreenTest : public ::testing::Test {
 protected:
  // The screen for `progressNote` with `plan`, loaded in a navigation controller.
  std::shared_ptr<ProgressNoteViewController> open(
      std::shared_ptr<const model::StreamEvent> progressNote,
      std::optional<std::string> plan = "Gold Plan") {
    auto screen = ProgressNoteViewController::make(conversation::EventStreamPresenter::make(""));
    screen->setProgressNote(std::move(progressNote));
    screen->setPlan(std::move(plan));
    // The fixture keeps the navigation controller, so the screen stays inside it for the whole
    // test and can read its navigation item and back control there.
    navigation = ui::NavigationController::make(screen);
    screen->loadViewIfNeeded();
    return screen;
  }

  // Members are built in declaration order, so the UI environment exists before the locale and
  // zone are set and before any screen is made.
  const drive::UiEnvironment env;
  const testing_support::ProcessLocale english{"en_US"};
  const testing_support::ScopedDeviceZone zone{"America/New_York"};
  std::shared_ptr<ui::NavigationController> navigation;
};

// The header is the presenter's day and time, bold, then the body in the regular face; both runs
// with line spacing 4.
TEST_F(ProgressNoteScreenTest, TheNoteReadsHeaderThenBody) {
  const auto screen = open(note());
  const auto& text = screen->noteTextView()->attributedText();
  ASSERT_TRUE(text);
  // The header ends with a space and two line breaks; the narrow no-break space before PM comes
  // from the locale's time format.
  const std::string header = "December 5, 2026 @ 3:07\u202fPM \n\n";
  EXPECT_EQ(text->string(), header + "Rest and fluids");
  const auto runs = text->runs();
  ASSERT_EQ(runs.size(), 2U);
  EXPECT_EQ(runs[0].range.location, 0U);
  // The lengths count the narrow no-break space as one unit: the header spans 29 units and "Rest
  // and fluids" 15, which would not hold for its three UTF-8 bytes.
  EXPECT_EQ(runs[0].range.length, 29U);
  EXPECT_EQ(runs[1].range.location, 29U);
  EXPECT_EQ(runs[1].range.length, 15U);
  // Both runs expect the body text style's preferred size minus 2 points.
  const auto size = ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& attributes = runs[i].attributes;
    ASSERT_TRUE(attributes.font);
    EXPECT_EQ(attributes.font->isBold(), i == 0);
    EXPECT_EQ(attributes.font->pointSize(), size);
    ASSERT_TRUE(attributes.paragraphStyle);
    EXPECT_EQ(attributes.paragraphStyle->lineSpacing, 4);
  }
  EXPECT_EQ(screen->noteTextView()->dataDetectorTypes(), ui::dataDetectorAll);
  EXPECT_FALSE(screen->noteTextView()->isEditable());
  EXPECT_FALSE(screen->noteTextView()->isScrollEnabled());
}

TEST_F(ProgressNoteScreenTest, TitleTranslationAndRingFollowTheNote) {
  const struct {
    bool nonBillable;
    std::optional<std::string> translation;
    model::ProviderRole role;
    const char* title;
    bool translationShown;
    Styles::Color ring;
  } cases[] = {
      {false, std::nullopt, model::ProviderRole::provider, "Progress Note", false,
       Styles::Color::primary},
      {true, "", model::ProviderRole::provider, "Clinical documentation note", false,
       Styles::Color::primary},
      {false, "Descanso y líquidos", model::ProviderRole::healthCoach, "Progress Note", true,
       Styles::Color::healthCoachBorder},
  };
  for (const auto& c : cases) {
    // The trace joins the title with the translation, or "none", so a failing case can be told
    // apart.
    SCOPED_TRACE(c.title + std::string(" ") + c.translation.value_or("none"));
    auto made = note();
    made->isNonBillable = c.nonBillable;
    made->author.role = c.role;
    // A translation is attached only when the case has one; the empty translation still leaves the
    // view hidden, like no translation.
    if (c.translation) {
      model::TranslatedMessage translated;
      translated.body = *c.translation;
      made->translatedMessage = translated;
    }
    const auto screen = open(made);
    EXPECT_EQ(screen->title(), c.title);
    EXPECT_EQ(screen->translatedMessageView()->isHidden(), !c.translationShown);
    const auto& avatar = *screen->providerCell()->avatar();
    EXPECT_EQ(avatar.borderWidth(), 2);
    EXPECT_EQ(lightAndDark(avatar.borderColor()), lightAndDark(Styles::color(c.ring)));
    EXPECT_EQ(screen->providerCell()->name()->text(), "Dr Ada Lee");
    EXPECT_EQ(screen->providerCell()->planName()->text(), "Gold Plan");
  }
}

// No plan leaves the plan line empty; no note leaves the title, the text and the provider empty.
TEST_F(ProgressNoteScreenTest, MissingValuesGiveEmptyTexts) {
  const auto withoutPlan = open(note(), std::nullopt);
  EXPECT_EQ(withoutPlan->providerCell()->planName()->text(), std::nullopt);
  // A null note must load without failing and leave every text empty.
  const auto empty = open(nullptr);
  EXPECT_EQ(empty->title(), std::nullopt);
  EXPECT_FALSE(empty->noteTextView()->attributedText());
  EXPECT_EQ(empty->providerCell()->name()->text(), std::nullopt);
  EXPECT_EQ(empty->providerCell()->planName()->text(), std::nullopt);
  EXPECT_TRUE(empty->translatedMessageView()->isHidden());
  // Later changes are not drawn: the screen is filled once.
  empty->setProgressNote(note());
  EXPECT_EQ(empty->title(), std::nullopt);
}

// A back arrow on a phone, a Cancel item on a pad.
TEST_F(ProgressNoteScreenTest, PhoneGetsTheBackArrowPadACancelItem) {
  for (const auto idiom : {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad}) {
    SCOPED_TRACE(ui::name(idiom));
    // The idiom is set before `open`, so the screen loads under that idiom.
    drive::setIdiom(idiom);
    const auto screen = open(note());
    EXPECT_EQ(screen->backButton() != nullptr, idiom == ui::UserInterfaceIdiom::phone);
    if (idiom == ui::UserInterfaceIdiom::pad) {
      EXPECT_TRUE(screen->navigationItem()->leftBarButtonItem());
    }
  }
}

}  // namespace progress_note_screen_test
}  // namespace halvoran::records
