/*
 * Unit tests of CostAndQualityVC over a store seeded with signed-in patient 1, a card for stream
 * "main" and a fake URL session, with effect ports that run on the main queue without animation.
 * open() builds the screen, pushes it over a home screen or presents it in its own navigation
 * controller, then pumps the UI. The tests check that only https addresses open the signed-in web
 * page and report a tap, and that the page is reused on every tap. They also check that START CHAT
 * opens the main stream and leaves on phone and pad, along with the labels' texts, identifiers and
 * fonts and the column width.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsSender.h"
#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/values/Font.h"
#include "records/care/CostAndQualityVC.h"
#include "shell/web/HLVAuthWebView.h"
#include "support/core/EffectContainer.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::records {
namespace care_guidance_test {

namespace drive = ui::test_support;
namespace fixtures = halvoran::test_support;
using Strings = std::vector<std::string>;

// Flattens each event into one space-separated line: event_name, then page_name, patient_type,
// activity_type and button_type from metadata; a missing or non-string field throws and fails the
// test.
class RecordingEvents final : public core::AnalyticsSender {
 public:
  void trackSegmentEvent(const boost::json::object& event) override {
    const auto& metadata = event.at("metadata").as_object();
    lines.push_back(std::string(event.at("event_name").as_string()) + " " +
                    std::string(metadata.at("page_name").as_string()) + " " +
                    std::string(metadata.at("patient_type").as_string()) + " " +
                    std::string(metadata.at("activity_type").as_string()) + " " +
                    std::string(metadata.at("button_type").as_string()));
  }
  Strings lines;
};

// Patient 1 signed in with the card of stream "main"; the screen shows patient `patientId` in a
// navigation controller over a home screen.
class CareGuidanceTest : public ::testing::Test {
 protected:
  CareGuidanceTest() {
    auto state = fixtures::signedIn(fixtures::makePatient(1));
    // The card list is keyed by patient 1 and holds stream "main", which START CHAT later opens.
    state.models.edit().streamViewModels =
        core::Version(core::Models::StreamViewModels{{1, {fixtures::makeCard("main", 1)}}});
    auto made = fixtures::makeStoreContainer(env.runtime(), std::move(state), session);
    store = std::move(made.store);
    container = std::move(made.container);
    // The theme reads from this container until the destructor sets it back to none.
    uikit::ThemeConfiguration::useContainer(container.get());
    core::EffectPorts ports;
    ports.mainQueue = env.runtime()->mainQueue();
    ports.animated = false;
    // The ports in place before are kept so the destructor can reinstall them.
    previousPorts_ = uikit::installEffectPorts(ports);
  }
  ~CareGuidanceTest() override {
    uikit::installEffectPorts(previousPorts_);
    uikit::ThemeConfiguration::useContainer(nullptr);
  }

  // The screen pushed over the home screen, or presented over it in a navigation controller of
  // its own, as a pad shows it.
  std::shared_ptr<CostAndQualityVC> open(std::string ssoURL, std::int64_t patientId = 1,
                                         bool presented = false) {
    // Each call replaces screen; the patient id decides what patient_type is reported.
    screen = CostAndQualityVC::make("Find care", "Near you", std::move(ssoURL), patientId, "main",
                                    events);
    // The window is made first so the screen loads inside a key window.
    window = drive::makeKeyWindow(navigation);
    if (presented) {
      // The pad form: the screen sits in a navigation controller of its own, presented over the
      // home screen.
      navigation->topViewController()->present(ui::NavigationController::make(screen), false);
    } else {
      navigation->pushViewController(screen, false);
    }
    // Pumping lets the view load before the caller taps anything.
    drive::pump();
    return screen;
  }

  const drive::UiEnvironment env;
  const std::shared_ptr<testing_net::FakeURLSession> session =
      std::make_shared<testing_net::FakeURLSession>(env.runtime());
  std::shared_ptr<core::AppStore> store;
  std::unique_ptr<core::DI> container;
  const std::shared_ptr<RecordingEvents> events = std::make_shared<RecordingEvents>();
  const std::shared_ptr<ui::NavigationController> navigation =
      ui::NavigationController::make(std::make_shared<ui::ViewController>());
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<CostAndQualityVC> screen;

 private:
  core::EffectPorts previousPorts_;
};

// Only an https address opens the signed-in page; any other shows the error alert and reports
// nothing.
TEST_F(CareGuidanceTest, OnlyAnHttpsAddressOpensThePage) {
  // Only the https case opens; empty, unparsable, http, javascript and file addresses all show the
  // alert.
  const struct {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://care.example.test/sso?t=1", true},
      {"", false},
      {"not a url", false},
      {"http://care.example.test/sso", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // events is shared across cases, so each case starts with an empty list.
    events->lines.clear();
    open(c.url);
    drive::tap(*screen->careGuidanceBtn());
    drive::pump();
    if (c.opens) {
      ASSERT_TRUE(screen->webView());
      EXPECT_EQ(navigation->topViewController(), screen->webView());
      EXPECT_EQ(screen->webView()->url(), c.url);
      EXPECT_EQ(screen->webView()->title(), "Find Local Care");
      EXPECT_EQ(events->lines,
                Strings{"product_patient_care care_guidance_home patient cost_and_quality "
                        "care_guidance"});
    } else {
      // On failure the alert must be dismissed, or it would cover the next case.
      const auto alert = drive::presentedAlert();
      ASSERT_TRUE(alert);
      EXPECT_EQ(alert->title(), "Error");
      EXPECT_EQ(alert->message(), "Something went wrong");
      EXPECT_FALSE(screen->webView());
      EXPECT_TRUE(events->lines.empty());
      alert->dismiss(false);
      drive::pump();
    }
    // Back to the home screen so the next case opens a fresh screen.
    navigation->popToRootViewController(false);
    drive::pump();
  }
}

// The page is made once and shown again on every tap; each tap reports; a dependent's screen
// reports "dependent".
TEST_F(CareGuidanceTest, TheSamePageComesBackAndEachTapReports) {
  // Patient 2 is not the signed-in patient 1, so the reports say "dependent".
  open("https://care.example.test/sso", 2);
  drive::tap(*screen->careGuidanceBtn());
  drive::pump();
  const auto first = screen->webView();
  // The page is popped and then opened again, so the test can check that the same instance
  // returns.
  navigation->popViewController(false);
  drive::pump();
  drive::tap(*screen->careGuidanceBtn());
  drive::pump();
  EXPECT_EQ(screen->webView(), first);
  EXPECT_EQ(navigation->topViewController(), first);
  // Two identical lines, one for each tap.
  EXPECT_EQ(events->lines, Strings(2,
                                   "product_patient_care care_guidance_home dependent "
                                   "cost_and_quality care_guidance"));
}

// START CHAT opens the main stream and loads its events, then pops on a phone and dismisses on a
// pad.
TEST_F(CareGuidanceTest, StartChatOpensTheMainStreamAndLeaves) {
  // The same flow runs on a phone, where the screen is pushed, and on a pad, where it is
  // presented.
  for (const auto idiom : {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad}) {
    SCOPED_TRACE(ui::name(idiom));
    drive::setIdiom(idiom);
    events->lines.clear();
    // Answers the events request that opening the stream makes, with an empty page.
    session->script(testing_net::httpAnswer(200, R"({"data": [], "links": {}})"));
    open("https://care.example.test/sso", 1, idiom == ui::UserInterfaceIdiom::pad);
    drive::tap(*screen->startChatBtn());
    drive::settle();
    // The store's active stream must be "main", the stream given to make.
    const auto& open = store->state()->activeStream->stream.value();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->id, "main");
    // At least one request shows that the stream's events were fetched.
    EXPECT_FALSE(session->requests().empty());
    // On a phone the screen is popped; on a pad its presented navigation controller is dismissed,
    // so nothing stays over the top.
    EXPECT_NE(navigation->topViewController(), screen);
    EXPECT_FALSE(navigation->topViewController()->presentedViewController());
    EXPECT_EQ(events->lines, Strings{"product_patient_care care_guidance_home patient "
                                     "cost_and_quality start_chat"});
  }
}

// The page's texts, names for assistive technology and the font rule, again after a text-size
// change.
TEST_F(CareGuidanceTest, ThePageShowsItsTextsAndFollowsTheTextSize) {
  open("https://care.example.test/sso");
  const struct {
    std::shared_ptr<ui::Label> label;
    const char* text;
    const char* identifier;
  } labels[] = {
      {screen->titleLbl(), "Find care", "title_label_identifier"},
      {screen->bodyLbl(), "Near you", "body_label_identifier"},
      {screen->startChatBodyLbl(),
       "Connect with a board certified physician in 60 seconds or less.",
       "start_chat_body_label_identifier"},
  };
  for (const auto& l : labels) {
    EXPECT_EQ(l.label->text(), l.text);
    EXPECT_EQ(l.label->accessibilityIdentifier(), l.identifier);
  }
  EXPECT_EQ(screen->careGuidanceBtn()->accessibilityLabel(), "Find Local Care");
  EXPECT_EQ(screen->careGuidanceBtn()->accessibilityIdentifier(), "care_guidance_button");
  EXPECT_EQ(screen->careGuidanceBtn()->config(), uikit::FancyButton::Config::outline);
  EXPECT_EQ(screen->startChatBtn()->accessibilityLabel(), "START CHAT");
  EXPECT_EQ(screen->startChatBtn()->accessibilityIdentifier(), "start_chat_button");
  EXPECT_EQ(screen->logoView()->accessibilityLabel(), "Care Guidance Logo");
  for (const auto category :
       {ui::ContentSizeCategory::large, ui::ContentSizeCategory::accessibilityLarge}) {
    drive::setContentSizeCategory(category);
    // The base is the body style's preferred size minus 2; for a body size of 17, the base is 15,
    // the title is 22.5 and bold, and both body labels are 18.
    const auto base = ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
    EXPECT_EQ(screen->titleLbl()->font().pointSize(), base * 1.5);
    EXPECT_TRUE(screen->titleLbl()->font().isBold());
    EXPECT_EQ(screen->bodyLbl()->font().pointSize(), base * 1.2);
    EXPECT_EQ(screen->startChatBodyLbl()->font().pointSize(), base * 1.2);
  }
}

// A width of 800 is capped at 375, while a width of 400 gives 312.
TEST(CostAndQualityVC, ColumnIsAtMost375Wide) {
  EXPECT_EQ(CostAndQualityVC::columnWidth(400), 312);
  EXPECT_EQ(CostAndQualityVC::columnWidth(800), 375);
}

}  // namespace care_guidance_test
}  // namespace halvoran::records
