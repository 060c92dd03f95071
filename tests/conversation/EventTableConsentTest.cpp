/*
 * Tests the consent banner of the event stream screen, from the tap on its button to the form it
 * presents. The fixture opens the screen for a patient who needs consent, loads an empty page of
 * events so the banner shows, then clears the HUD log. `review` scripts the fake session's answer
 * and taps the banner's button. The tests cover the form's presentation style on phone and pad and
 * the analytics event sent, answers that cannot be shown, a completed form, and a screen released
 * before the answer arrives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "conversation/banners/StreamBannerView.h"
#include "conversation/eventtable/EventStreamViewController.h"
#include "conversation/eventtable/StreamEventItemBuilder.h"
#include "core/analytics/AnalyticsSender.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "forms/instream/ActionMessageFormScreenVC.h"
#include "model/Customer.h"
#include "model/Patient.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/core/CapturedLog.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/UiDriver.h"

namespace halvoran::conversation {
namespace event_table_consent_test {

namespace drive = ui::test_support;
namespace fixtures = halvoran::test_support;
using Strings = std::vector<std::string>;

// Keeps each segment event it is given, so a test can compare it serialized to JSON.
class ConsentAnalytics final : public core::AnalyticsSender {
 public:
  void trackSegmentEvent(const boost::json::object& event) override { events.push_back(event); }
  std::vector<boost::json::object> events;
};

// Patient 1 needing consent with the open stream s1, consent switched on.
core::App::State needingConsent() {
  // The fixture patient is copied into a new object, so setting its consent flag changes only this
  // state.
  auto patient = std::make_shared<model::Patient>(*fixtures::makePatient(1));
  patient->needsHIEConsent = true;
  auto state = fixtures::signedIn(patient);
  state.activeStream = core::EventStream::State(fixtures::makeStream("s1", 1));
  auto customer = std::make_shared<model::Customer>();
  customer->hieConsentEnabled = true;
  state.customer = core::Version<std::shared_ptr<const model::Customer>>(customer);
  return state;
}

// Two screens, so the presented form starts on the screen whose header is "First".
constexpr const char* kTwoScreens =
    R"({"name": "hie", "form": {"screens": [{"header": "First"}, {"header": "Second"}]}})";

class EventTableConsentTest : public ::testing::Test {
 protected:
  EventTableConsentTest() {
    // Three no-op service calls, so the fetches the screen makes while showing do nothing here.
    screen->setRequests({[](auto) {}, [](auto) {}, [](auto) {}});
    screen->setAnalytics(analytics);
    navigation->pushViewController(screen, false);
    drive::pump();
    // A page of events renders the table and brings the banner.
    rig.store->dispatch(core::EventStream::Action::serverLoadedEvents({}, true, "s1"));
    drive::pump();
    // Lets 0.4 seconds of manual time pass; the HUD log is then cleared so each test sees only its
    // own calls.
    drive::advance(0.4);
    hud->calls.clear();
  }

  // Taps the banner's button and lets the answer `body` (status 200) arrive.
  void review(const std::string& body, int status = 200) {
    // The answer must be scripted before the tap, because the tap starts the request.
    rig.session->script(testing_net::httpAnswer(status, body));
    ASSERT_TRUE(screen->hieBanner());
    drive::tap(*screen->hieBanner()->btnPerformAction());
    drive::pump();
  }

  std::shared_ptr<ui::NavigationController> presentedForm() const {
    // Null when nothing is presented or when the presented controller is not a navigation
    // controller.
    return std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
  }

  const drive::UiEnvironment env;
  const drive::InstalledRecordingHud hud;
  // Members are built in declaration order, so `env` and `hud` exist before the rig takes `env`'s
  // runtime.
  fixtures::ScriptedScreenRig rig{env.runtime(), needingConsent()};
  const std::shared_ptr<ConsentAnalytics> analytics = std::make_shared<ConsentAnalytics>();
  std::shared_ptr<EventStreamViewController> screen =
      EventStreamViewController::make(std::make_shared<ConcreteItemBuilder>(300));
  const std::shared_ptr<ui::NavigationController> navigation =
      ui::NavigationController::make(std::make_shared<ui::ViewController>());
  const std::shared_ptr<ui::Window> window = drive::makeKeyWindow(navigation);
};

TEST_F(EventTableConsentTest, AFormWithScreensIsPresentedStyledOverTheConversation) {
  // Each pass dismisses the form left by the pass before, so the banner can present again.
  for (const auto idiom : {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad}) {
    drive::setIdiom(idiom);
    if (screen->presentedViewController()) {
      screen->dismiss(false);
      drive::pump();
    }
    hud->calls.clear();
    analytics->events.clear();
    review(kTwoScreens);
    // The last request sent is the consent fetch for patient 1.
    EXPECT_EQ(rig.sent().back(), "GET patients/1/hie_consent ") << ui::name(idiom);
    // The HUD is shown while the request runs and dismissed when the answer arrives.
    EXPECT_EQ(hud->calls, (Strings{"show", "dismiss"})) << ui::name(idiom);
    const auto form = presentedForm();
    ASSERT_TRUE(form) << ui::name(idiom);
    // On pad the form is a form sheet, and on phone it is full screen.
    EXPECT_EQ(form->modalPresentationStyle(), idiom == ui::UserInterfaceIdiom::pad
                                                  ? ui::ModalPresentationStyle::formSheet
                                                  : ui::ModalPresentationStyle::fullScreen);
    const auto first =
        std::dynamic_pointer_cast<forms::ActionMessageFormScreenVC>(form->topViewController());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->formScreen()->header, "First");
    EXPECT_EQ(first->model()->currentPatient(), 1);
    // One tap sends exactly one analytics event.
    ASSERT_EQ(analytics->events.size(), 1U);
    EXPECT_EQ(boost::json::serialize(analytics->events[0]),
              R"({"event_name":"instream_system_message","metadata":{"page_name":"chat_stream",)"
              R"("patient_type":"patient","activity_type":"hie_consent",)"
              R"("button_type":"needs_review"}})");
  }
}

TEST_F(EventTableConsentTest, AFormThatCannotBeShownLeavesTheLogLineAndTheBanner) {
  fixtures::CapturedLog log(HalvoranLogLevel::debug);
  // The three cases are no form, a form with no screens, and a 500 error; none of them presents
  // anything.
  for (const auto& [body, status] : {std::pair{std::string("{}"), 200},
                                     std::pair{std::string(R"({"form": {"screens": []}})"), 200},
                                     std::pair{std::string(R"({"errors": ["no"]})"), 500}}) {
    hud->calls.clear();
    log.clear();
    review(body, status);
    EXPECT_FALSE(screen->presentedViewController()) << body;
    EXPECT_EQ(hud->calls, (Strings{"show", "dismiss"})) << body;
    // The line as the sink receives it (the logger keeps the function name to itself).
    EXPECT_EQ(log.messages(), Strings{"\U0001F539Not parsed properly\U0001F539"}) << body;
    // The banner stays after each failure, so the next pass taps it again.
    EXPECT_TRUE(screen->hieBanner()) << "the button can be tapped again";
  }
}

TEST_F(EventTableConsentTest, ACompletedFormTakesTheHudAndTheBannerAway) {
  review(kTwoScreens);
  const auto form = presentedForm();
  ASSERT_TRUE(form);
  const auto first =
      std::dynamic_pointer_cast<forms::ActionMessageFormScreenVC>(form->topViewController());
  ASSERT_TRUE(first);
  hud->calls.clear();
  // Running the form model's success callback directly stands in for finishing the form.
  first->model()->succsessCallback()();
  drive::pump();
  EXPECT_EQ(hud->calls, Strings{"dismiss"});
  // The banner goes away only after time passes, which is why it is checked after `advance`.
  drive::advance(0.4);
  EXPECT_FALSE(screen->hieBanner());
  EXPECT_TRUE(screen->bannerClosed());
}

TEST_F(EventTableConsentTest, AScreenGoneBeforeTheAnswerPresentsNothing) {
  rig.session->script(testing_net::httpAnswer(200, kTwoScreens));
  const auto banner = screen->hieBanner();
  ASSERT_TRUE(banner);
  // The tap, the pop and the reset all happen before `pump`, so the answer arrives after the
  // screen is gone.
  drive::tap(*banner->btnPerformAction());
  const std::weak_ptr<EventStreamViewController> weak = screen;
  navigation->popViewController(false);
  screen.reset();
  drive::pump();
  // Expired means nothing else kept the screen alive, including the pending request.
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
  EXPECT_EQ(hud->calls, (Strings{"show", "dismiss"}));
  // Taps on the kept banner after the screen is released add no HUD calls.
  drive::tap(*banner->btnPerformAction());
  drive::tap(*banner->btnClose());
  EXPECT_EQ(hud->calls.size(), 2U) << "the banner's actions hold the screen weakly";
}

}  // namespace event_table_consent_test
}  // namespace halvoran::conversation
