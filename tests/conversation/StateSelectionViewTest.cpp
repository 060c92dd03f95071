/*
 * Tests StateSelectionView, the card that greets the patient and hosts the state picker. configure
 * takes the stream's patient, a plan id and a stream id; it reads the patient signed in through
 * the OnboardingTest fixture's restart for names and saved location, picks the own-stream or
 * dependent texts, seeds the picker and reports one page event. A picker submit is passed to the
 * delegate and reported as a click carrying the latest configure values. RecordingPanel stands in
 * for the delegate, and marked() flattens attributed text so bold runs read as *…*.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OnboardingFixture.h"
#include "conversation/onboarding/StateSelectionView.h"
#include "platform/foundation/LocalizedText.h"
#include "platform/foundation/ResourceBundle.h"
#include "support/state/StateFixtures.h"
#include "support/ui/UiDriver.h"

namespace halvoran::conversation {
namespace state_selection_view_test {

using test_support::OnboardingTest;

// The panel: the codes it was handed, each save ended at once.
struct RecordingPanel : StateSelectionViewDelegate {
  // Submitted codes in the order they arrived.
  std::vector<std::string> codes;
  void stateSelectionDidSubmit(const std::string& code, std::function<void()> done) override {
    codes.push_back(code);
    // Running done at once makes each save end immediately, so the caller's completion is reached
    // in the same call.
    if (done) done();
  }
};

// The texts as "<plain>" with the bold stretches in "*…*".
std::string marked(const ui::AttributedString& text) {
  std::string out;
  const auto& plain = text.string();
  // Runs are concatenated in order, with each bold run wrapped in its own asterisks, so two
  // adjacent bold runs would read "*a**b*".
  for (const auto& run : text.runs()) {
    // Runs are UTF-16 ranges; the messages here are ASCII.
    const auto part = plain.substr(run.range.location, run.range.length);
    const bool bold = run.attributes.font && run.attributes.font->isBold();
    out += bold ? "*" + part + "*" : part;
  }
  return out;
}

class StateSelectionViewTest : public OnboardingTest {
 protected:
  // Each test starts with the panel as delegate; tests that rebuild the card do not set it again
  // and never submit.
  StateSelectionViewTest() { card->setDelegate(panel); }

  std::shared_ptr<StateSelectionView> card = StateSelectionView::make(analytics_);
  std::shared_ptr<RecordingPanel> panel = std::make_shared<RecordingPanel>();
};

TEST_F(StateSelectionViewTest, TheGreetingNamesThePatientOnlyOnTheirOwnStream) {
  struct Case {
    const char* name;
    std::optional<std::string> displayFirstName;
    std::string firstName;
    std::int64_t streamPatient;
    std::string title;
    std::string message;
  };
  // In both messages the bold phrase is the opening question and the rest is regular text.
  const std::string own =
      "*Which state are you currently in?* Your current location helps us connect you to the "
      "right providers and resources.";
  const std::string dependent =
      "*Which state are you currently in?* You and your minor dependent must be in the same "
      "location.";
  // The case names call stream patient 101 the patient's own stream. In the "%@ %d" case the first
  // name is shown verbatim, so the name is inserted as text and never used as a format string.
  const std::vector<Case> cases{
      {"own stream, chosen name", "Addy", "Ada", 101, "Hi Addy! Ready for a visit?", own},
      {"own stream, first name", std::nullopt, "Ada", 101, "Hi Ada! Ready for a visit?", own},
      {"a name is never a format", std::nullopt, "%@ %d", 101, "Hi %@ %d! Ready for a visit?", own},
      {"dependent, chosen name", "Addy", "Ada", 202, "Ready for a visit?", dependent},
      {"dependent, first name", std::nullopt, "Ada", 202, "Ready for a visit?", dependent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // restart rebuilds the signed-in patient with this case's names before the card is made and
    // configured.
    restart([&c](model::Patient& p) {
      p.displayFirstName = c.displayFirstName;
      p.firstName = c.firstName;
    });
    card = StateSelectionView::make(analytics_);
    card->configure(halvoran::test_support::makePatient(c.streamPatient), 7, "stream-1");
    EXPECT_EQ(card->titleLabel()->text(), c.title);
    EXPECT_EQ(marked(*card->descriptionLabel()->attributedText()), c.message);
    // In these cases isDependent is true for every stream patient other than 101.
    EXPECT_EQ(card->isDependent(), c.streamPatient != 101);
    const auto font = card->descriptionLabel()->attributedText()->attributes(0)->font;
    ASSERT_TRUE(font.has_value());
    // The message font is 0.87 × smallBody and the bold title 1.1 × smallBody, read after
    // configure.
    EXPECT_DOUBLE_EQ(font->pointSize(), smallBody() * 0.87);
    EXPECT_TRUE(card->titleLabel()->font().isBold());
    EXPECT_DOUBLE_EQ(card->titleLabel()->font().pointSize(), smallBody() * 1.1);
  }
}

TEST_F(StateSelectionViewTest, AMessageWithoutItsBoldPhraseShowsAllRegular) {
  // Swaps in a message that lacks the bold phrase, so the card shows the whole message with no
  // bold run. The tables are cleared afterwards so the override does not reach later tests.
  platform::StringTables::add(
      platform::StringTables::kDefaultTable,
      {{"LocationSelectionStrings_guarantorLocationMessage", "In which state are you right now?"},
       {"LocationSelectionStrings_stateLocationRange", "Which state are you currently in?"}});
  card->configure(halvoran::test_support::makePatient(101), 7, "stream-1");
  EXPECT_EQ(marked(*card->descriptionLabel()->attributedText()),
            "In which state are you right now?");
  platform::StringTables::clear();
}

TEST_F(StateSelectionViewTest, ATraitChangeKeepsTheConfiguredTextsInTheNewFonts) {
  // The card is placed in the screen's view so the content size change reaches it as a trait
  // change.
  screen_->controller->view()->addSubview(card);
  card->configure(halvoran::test_support::makePatient(101), 7, "stream-1");
  const auto before = card->titleLabel()->font().pointSize();

  ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::extraExtraExtraLarge);
  EXPECT_GT(card->titleLabel()->font().pointSize(), before);
  // The title grows yet stays 1.1 × smallBody, so smallBody follows the content size category.
  EXPECT_DOUBLE_EQ(card->titleLabel()->font().pointSize(), smallBody() * 1.1);
  EXPECT_EQ(card->titleLabel()->text(), "Hi Ada! Ready for a visit?");
  const auto message = *card->descriptionLabel()->attributedText();
  EXPECT_EQ(message.attributes(0)->font, ui::Font::boldSystemFont(smallBody() * 0.87));
  // Two runs, with the first bold: the bold question followed by the regular text.
  EXPECT_EQ(message.runs().size(), 2u);
  // The trait change leaves the stack with two arranged views and the container with one subview,
  // so nothing is added again.
  EXPECT_EQ(card->stackView()->arrangedSubviews().size(), 2u);
  EXPECT_EQ(card->containerView()->subviews().size(), 1u);
}

TEST_F(StateSelectionViewTest, BeforeAnyConfigureTheCardShowsItsSetUpTexts) {
  EXPECT_EQ(card->titleLabel()->text(), "Ready for a visit?");
  // Before configure, index 0 of the message carries no font attribute.
  EXPECT_FALSE(card->descriptionLabel()->attributedText()->attributes(0)->font.has_value());
  EXPECT_EQ(card->layer().cornerRadius, 5);
  EXPECT_EQ(card->layer().borderWidth, 1.5);
  EXPECT_EQ(card->stackView()->spacingAfter(*card->titleStackView()), 20);
  // The card is its own picker's delegate, which is how picker submits reach the card and then the
  // panel.
  EXPECT_EQ(card->statePickerView()->delegate(), card);
}

TEST_F(StateSelectionViewTest, ConfigureStartsTheFieldOnTheSavedLocationAndKeepsAChoice) {
  restart([](model::Patient& p) { p.currentLocation = "TX"; });
  card->configure(halvoran::test_support::makePatient(101), 7, "stream-1");
  const auto& picker = card->statePickerView();
  // The saved location "TX" preselects the picker and enables the button.
  EXPECT_EQ(picker->selectedState()->code, "TX");
  EXPECT_TRUE(picker->enterChatButton()->isEnabled());

  restart([](model::Patient& p) { p.currentLocation = "NY"; });
  card->configure(halvoran::test_support::makePatient(101), 7, "stream-1");
  // The second configure sees "NY" as saved, yet the picker keeps TX because preselect never
  // replaces an existing choice.
  EXPECT_EQ(picker->selectedState()->code, "TX");
}

TEST_F(StateSelectionViewTest, WithoutASignedInPatientOrTheBundleConfigureChangesNothing) {
  // Two failure paths: nobody signed in, or a signed-in patient with an unusable resource bundle
  // path. Either way configure leaves the default title, no plan id, no dependent flag, no choice
  // and no event, and the on-load event stays pending.
  for (const bool signedIn : {false, true}) {
    SCOPED_TRACE(signedIn ? "no resource bundle" : "nobody signed in");
    restart([](model::Patient& p) { p.currentLocation = "TX"; }, signedIn);
    if (signedIn) platform::ResourceBundle::setPath("/nonexistent");
    card->configure(halvoran::test_support::makePatient(202), 7, "stream-1");
    EXPECT_EQ(card->titleLabel()->text(), "Ready for a visit?");
    EXPECT_EQ(card->planId(), std::nullopt);
    EXPECT_FALSE(card->isDependent());
    EXPECT_EQ(card->statePickerView()->selectedState(), std::nullopt);
    EXPECT_TRUE(analytics_->events.empty());
    EXPECT_TRUE(card->shouldSendOnLoadSegmentEvent());
  }
}

TEST_F(StateSelectionViewTest, ThePageIsReportedOnceAndEveryPressBeforeThePanelHearsOfIt) {
  restart([](model::Patient& p) { p.currentLocation = "CA"; });
  card->configure(halvoran::test_support::makePatient(202), 7, "stream-1");
  // The second configure reports no second page event, but it still updates the plan and stream
  // ids that the click event below carries (8 and "stream-2").
  card->configure(halvoran::test_support::makePatient(202), 8, "stream-2");
  ASSERT_EQ(analytics_->events.size(), 1u);
  EXPECT_EQ(analytics_->events[0], boost::json::parse(R"({
      "event_name": "product_patient_onboarding_page",
      "metadata": {"page_name": "confirm_location", "patient_type": "dependent", "plan_id": 7,
                   "stream_id": "stream-1"}})"));

  int ended = 0;
  // Submits the preselected "CA" through the picker, which goes through the card to the panel.
  card->statePickerView()->submit([&ended] { ++ended; });
  EXPECT_EQ(panel->codes, std::vector<std::string>{"CA"});
  ASSERT_EQ(analytics_->events.size(), 2u);
  EXPECT_EQ(analytics_->events[1], boost::json::parse(R"({
      "event_name": "product_patient_onboarding_next_screen_click",
      "metadata": {"click_type": "submit_location", "patient_type": "dependent", "plan_id": 8,
                   "stream_id": "stream-2"}})"));

  panel.reset();  // the panel is gone: still reported, and the caller still hears the end
  card->statePickerView()->submit([&ended] { ++ended; });
  // The click is still reported and the completion still runs, so the count goes to 3 events and
  // ended to 2.
  EXPECT_EQ(analytics_->events.size(), 3u);
  EXPECT_EQ(ended, 2);
}

TEST_F(StateSelectionViewTest, AnOwnStreamIsReportedAsThePatients) {
  // With no plan or stream id, the page event's metadata leaves out the plan_id and stream_id keys
  // altogether.
  card->configure(halvoran::test_support::makePatient(101), std::nullopt, std::nullopt);
  ASSERT_EQ(analytics_->events.size(), 1u);
  EXPECT_EQ(analytics_->events[0], boost::json::parse(R"({
      "event_name": "product_patient_onboarding_page",
      "metadata": {"page_name": "confirm_location", "patient_type": "patient"}})"));
}

}  // namespace state_selection_view_test
}  // namespace halvoran::conversation
