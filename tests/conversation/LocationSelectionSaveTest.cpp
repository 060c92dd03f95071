/*
 * Checks saving the state chosen for the signed-in patient, both through saveLocationSelection and
 * through the location card's Enter Chat button. The fake session returns scripted answers in
 * request order, and sent() lists the requests made. Each test therefore scripts exactly the
 * answers its path needs: a PUT of the profile when the state changes, then a GET of the stream.
 * The fake screen's locationSet flag, the HUD's calls and the count of end callbacks show how far
 * each path got.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OnboardingFixture.h"
#include "conversation/onboarding/LocationSelectionSave.h"
#include "conversation/onboarding/StateSelectionView.h"
#include "platform/ui/app/Accessibility.h"
#include "support/model/Fixtures.h"
#include "support/state/StateFixtures.h"
#include "support/ui/UiDriver.h"

namespace halvoran::conversation {
namespace location_save_test {

using test_support::OnboardingTest;
using testing_net::httpAnswer;

// Expected both as the HUD's failure text and as the accessibility announcement.
const std::string kFailure = "There was a problem saving your profile. Please try again.";
const std::string kStreamGet = "GET streams/stream-1";

class LocationSelectionSaveTest : public OnboardingTest {
 protected:
  // Saves `code` for a patient whose profile holds `saved`, and runs the queues.
  void save(const std::optional<std::string>& saved, const std::string& code,
            std::vector<net::DataResult> answers, bool withScreen = true) {
    // restart rebuilds the session with a patient whose saved location is `saved`; answers are
    // scripted only after that.
    restart([&saved](model::Patient& p) { p.currentLocation = saved; });
    for (auto& answer : answers) session_->script(std::move(answer));
    std::weak_ptr<StreamInfoViewDelegate> screen;
    // Left empty when withScreen is false, standing for a screen that is gone.
    if (withScreen) screen = screen_;
    saveLocationSelection(code, screen, [this] { ++ended; });
    ui::test_support::pump();
  }

  // A location card on a queue panel of the fake screen, California picked.
  std::shared_ptr<StateSelectionView> cardWithCaliforniaPicked() {
    auto card = StateSelectionView::make(analytics_);
    panel_->screen = screen_;
    card->setDelegate(panel_);
    card->configure(halvoran::test_support::makePatient(101), 7, "stream-1");
    const auto& picker = card->statePickerView();
    std::size_t californiaRow = 0;
    while (picker->states()[californiaRow].code != "CA") ++californiaRow;
    EXPECT_TRUE(picker->pickerView()->userSelectRow(californiaRow, 0));
    return card;
  }

  int ended = 0;
  const std::shared_ptr<test_support::FakeQueuePanel> panel_ =
      std::make_shared<test_support::FakeQueuePanel>();
};

TEST_F(LocationSelectionSaveTest, TheSameStateSendsNothingAndReloadsTheStream) {
  // The saved and chosen states match, so only the stream GET is scripted.
  save("TX", "TX", {httpAnswer(200, std::string(fixtures::kStream))});
  EXPECT_EQ(sent(), std::vector<std::string>{kStreamGet});
  EXPECT_TRUE(screen_->locationSet);
  EXPECT_TRUE(hud_->calls.empty());
  EXPECT_EQ(ended, 1);
}

TEST_F(LocationSelectionSaveTest, AnotherStateIsPutUnderTheHudThenTheUserAndStreamFollow) {
  struct Case {
    const char* name;
    std::optional<std::string> saved;
  };
  // An empty saved location counts as different from CA, as does no location at all.
  for (const auto& c : {Case{"no saved location", std::nullopt}, Case{"another state", "TX"},
                        Case{"an empty location", ""}}) {
    SCOPED_TRACE(c.name);
    const auto before = session_->requests().size();
    hud_->calls.clear();
    screen_->locationSet = false;
    save(c.saved, "CA",
         {httpAnswer(200, profileAnswer("CA")), httpAnswer(200, std::string(fixtures::kStream))});
    const auto all = sent();
    // Requests are sliced from `before` because the session's log spans all three cases.
    EXPECT_EQ(std::vector(all.begin() + std::ptrdiff_t(before), all.end()),
              (std::vector<std::string>{R"(PUT profile {"current_location":"CA"})", kStreamGet}));
    EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss"}));
    EXPECT_TRUE(screen_->locationSet);
    ASSERT_NE(currentUser(), nullptr);
    EXPECT_EQ(currentUser()->currentLocation, "CA");
  }
  // One end per save: three cases, three calls.
  EXPECT_EQ(ended, 3);
}

TEST_F(LocationSelectionSaveTest, AFailedSaveIsShownAndAnnouncedAndChangesNothingElse) {
  save("TX", "CA", {httpAnswer(500, R"({"errors": ["down"]})")});
  EXPECT_EQ(sent(), std::vector<std::string>{R"(PUT profile {"current_location":"CA"})"});
  // The failure is shown in the HUD for 2.0 s and announced. No stream GET follows, and the user
  // keeps TX.
  EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "failed:" + kFailure}));
  EXPECT_EQ(hud_->delays, std::vector<double>{2.0});
  EXPECT_EQ(ui::Accessibility::announcements(), std::vector<std::string>{kFailure});
  EXPECT_FALSE(screen_->locationSet);
  EXPECT_EQ(currentUser()->currentLocation, "TX");
  EXPECT_EQ(ended, 1);
}

TEST_F(LocationSelectionSaveTest, ASecondPressDuringTheSaveSendsASecondPut) {
  restart([](model::Patient& p) { p.currentLocation = "TX"; });
  // Both PUTs go out before either is answered, then the two reloads.
  for (const auto& body : {profileAnswer("CA"), profileAnswer("CA"), std::string(fixtures::kStream),
                           std::string(fixtures::kStream)}) {
    session_->script(httpAnswer(200, body));
  }
  // Two saves started back to back are both carried out: both PUTs go out first, then both GETs,
  // and each save ends once.
  saveLocationSelection("CA", screen_, [this] { ++ended; });
  saveLocationSelection("CA", screen_, [this] { ++ended; });
  ui::test_support::pump();
  const std::string put = R"(PUT profile {"current_location":"CA"})";
  EXPECT_EQ(sent(), (std::vector<std::string>{put, put, kStreamGet, kStreamGet}));
  EXPECT_EQ(ended, 2);
}

TEST_F(LocationSelectionSaveTest, WithoutAPatientNothingHappensAndAGoneScreenIsSkipped) {
  // With no patient, nothing is sent and the HUD stays unused, but the end callback still runs
  // once.
  restart({}, false);
  saveLocationSelection("CA", screen_, [this] { ++ended; });
  ui::test_support::pump();
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(hud_->calls.empty());
  EXPECT_FALSE(screen_->locationSet);
  EXPECT_EQ(ended, 1);

  // Without a screen the save still runs. The same state reloads the stream, and another state is
  // PUT and the user updated, but locationSet stays false; ended reaches 1 + 2 = 3.
  save("TX", "TX", {httpAnswer(200, std::string(fixtures::kStream))}, false);
  save("TX", "CA",
       {httpAnswer(200, profileAnswer("CA")), httpAnswer(200, std::string(fixtures::kStream))},
       false);
  EXPECT_EQ(sent(), (std::vector<std::string>{
                        kStreamGet, R"(PUT profile {"current_location":"CA"})", kStreamGet}));
  EXPECT_FALSE(screen_->locationSet);
  EXPECT_EQ(currentUser()->currentLocation, "CA");
  EXPECT_EQ(ended, 3);
}

TEST_F(LocationSelectionSaveTest, AfterAFailedSaveTheChoiceStaysAndEnterChatWorksAgain) {
  restart([](model::Patient& p) { p.currentLocation = "TX"; });
  const auto card = cardWithCaliforniaPicked();
  const auto& picker = card->statePickerView();

  // The failed tap leaves CA picked and the screen's location unset, so the same button can be
  // tapped again.
  session_->script(httpAnswer(500, R"({"errors": ["down"]})"));
  ASSERT_TRUE(ui::test_support::tap(*picker->enterChatButton()));
  ui::test_support::pump();
  EXPECT_EQ(picker->selectedState()->code, "CA");
  EXPECT_FALSE(screen_->locationSet);

  session_->script(httpAnswer(200, profileAnswer("CA")));
  session_->script(httpAnswer(200, std::string(fixtures::kStream)));
  ASSERT_TRUE(ui::test_support::tap(*picker->enterChatButton()));
  ui::test_support::pump();
  EXPECT_TRUE(screen_->locationSet);
  EXPECT_EQ(sent().size(), 3u);  // two PUTs, then the stream
}

// The signed-in user's record is a patient's whatever type the service gave its profile: each
// saves the chosen state through the card and gets into the chat.
TEST_F(LocationSelectionSaveTest, EnterChatSavesTheStateForEveryProfileType) {
  using model::UserType;
  for (const auto type :
       {UserType::patient, UserType::provider, UserType::providerGroup, UserType::system}) {
    // Cast to int so the trace names the type by its number.
    SCOPED_TRACE(static_cast<int>(type));
    restart([type](model::Patient& p) {
      p.currentLocation = "TX";
      p.type = type;
    });
    screen_->locationSet = false;
    const auto card = cardWithCaliforniaPicked();
    const auto& picker = card->statePickerView();
    const auto before = sent().size();
    session_->script(httpAnswer(200, profileAnswer("CA")));
    session_->script(httpAnswer(200, std::string(fixtures::kStream)));
    ASSERT_TRUE(ui::test_support::tap(*picker->enterChatButton()));
    ui::test_support::pump();
    const auto all = sent();
    EXPECT_EQ(std::vector(all.begin() + std::ptrdiff_t(before), all.end()),
              (std::vector<std::string>{R"(PUT profile {"current_location":"CA"})", kStreamGet}));
    EXPECT_TRUE(screen_->locationSet);
  }
}

}  // namespace location_save_test
}  // namespace halvoran::conversation
