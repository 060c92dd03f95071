/*
 * Tests the banners over the event table: the HIE consent banner and the pinned banner from the
 * configuration. The consent banner is needed when the open stream's patient needs consent and the
 * customer has it enabled. It slides in, sends one analytics event, and slides out when closed by
 * button, flick or a change in need. A close is remembered only for the stream it happened on.
 * EventTableBannerTest builds a signed-in family with four stream cards, opens the screen with a
 * recording analytics sender, and pumps after each dispatch. ConversationBannerTest puts the
 * screen inside the conversation screen to mix banner slides with keyboard, panel, scroll and data
 * changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EventTableFixture.h"
#include "conversation/EncounterViewController.h"
#include "conversation/banners/StreamBannerView.h"
#include "conversation/panels/StreamInactiveView.h"
#include "core/analytics/AnalyticsSender.h"
#include "core/state/app/AppAction.h"
#include "model/Customer.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"
#include "platform/ui/animation/Animator.h"
#include "shell/banner/PinnedBanner.h"
#include "shell/banner/PinnedBannerModal.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::conversation {
namespace event_table_banner_test {

namespace drive = ui::test_support;
namespace fixtures = halvoran::test_support;
using Action = core::EventStream::Action;
using AppAction = core::App::Action;
using State = ui::GestureRecognizerState;

// Records each event in the order sent, so tests can count events and serialize them.
class BannerAnalytics final : public core::AnalyticsSender {
 public:
  void trackSegmentEvent(const boost::json::object& event) override { events.push_back(event); }
  std::vector<boost::json::object> events;
};

// Patient 1 with dependents 2 and 3; each needs consent as given.
std::shared_ptr<const model::Patient> family(bool own, bool second, bool third) {
  // Copies of the fixture dependents let each consent flag be set without changing the fixture's
  // objects.
  auto two = std::make_shared<model::Dependent>(*fixtures::makeDependent(2));
  two->needsHIEConsent = second;
  auto three = std::make_shared<model::Dependent>(*fixtures::makeDependent(3));
  three->needsHIEConsent = third;
  auto patient = std::make_shared<model::Patient>(*fixtures::makePatient(1, {two, three}));
  patient->needsHIEConsent = own;
  return patient;
}

std::shared_ptr<const model::Customer> customer(bool consentEnabled) {
  auto c = std::make_shared<model::Customer>();
  c->hieConsentEnabled = consentEnabled;
  return c;
}

class EventTableBannerTest : public event_table_fixture::EventTableTest {
 protected:
  // Patient 1 (needing consent as `own`, dependent 2 as `second`) with cards s1 (own), s2 (own),
  // s3 (dependent 2) and s4 (dependent 3, who needs none); `streamId` open.
  void startWith(const std::string& streamId, bool own = true, bool second = true,
                 bool enabled = true) {
    // Dependent 3 never needs consent here, so s4 is the one stream without a banner until a test
    // updates the user.
    auto state = fixtures::signedIn(family(own, second, false));
    auto models = *state.models;
    models.streamViewModels = core::Version(core::Models::StreamViewModels{
        {1, {fixtures::makeCard("s1", 1), fixtures::makeCard("s2", 1)}},
        {2, {fixtures::makeCard("s3", 2)}},
        {3, {fixtures::makeCard("s4", 3)}}});
    state.models = std::move(models);
    // Maps a card's stream to its patient: s3 to 2, s4 to 3, everything else to 1.
    const std::int64_t patient = streamId == "s3" ? 2 : streamId == "s4" ? 3 : 1;
    state.activeStream = core::EventStream::State(fixtures::makeStream(streamId, patient));
    state.customer = core::Version(customer(enabled));
    start(std::move(state));
  }

  // Analytics is set before the push so the event sent when the banner first shows is recorded.
  // One pump finishes the appearance.
  std::shared_ptr<EventStreamViewController> openWithAnalytics() {
    screen = EventStreamViewController::make(std::make_shared<ConcreteItemBuilder>(300));
    screen->setRequests(requests.requests());
    screen->setAnalytics(analytics);
    navigation->pushViewController(screen, false);
    window = drive::makeKeyWindow(navigation);
    drive::pump();
    return screen;
  }

  // Each dispatch is followed by a turn, so the screen has reacted before the next assertion.
  void dispatch(const core::Action& action) {
    store->dispatch(action);
    drive::pump();
  }

  // A new page of events for the open stream, which renders the table.
  void newEvents(std::int64_t id) { load({message(id)}, true); }

  void switchTo(const std::string& streamId) { dispatch(Action::setActiveStream(streamId)); }

  BannerAnalytics& events() { return *analytics; }
  // Shared with each screen the tests open, and read through events().
  std::shared_ptr<BannerAnalytics> analytics = std::make_shared<BannerAnalytics>();
};

// needsHIEConsent is read right after make(), without loading a view. It depends on a signed-in
// user, an open stream, and whether that stream's patient in the family needs consent.
TEST_F(EventTableBannerTest, TheConsentCheckFollowsWhoseStreamIsOpen) {
  struct Case {
    const char* name;
    bool signedIn;
    std::optional<std::string> stream;
    bool own;
    bool second;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"no user", false, "s1", true, true, false},
      {"no stream", true, std::nullopt, true, true, false},
      {"own stream, needed", true, "s1", true, false, true},
      {"own stream, given", true, "s1", false, true, false},
      {"dependent's stream, needed", true, "s3", false, true, true},
      {"dependent's stream, given", true, "s3", true, false, false},
      {"a stream of nobody in the family", true, "s9", true, true, false},
  };
  for (const auto& c : cases) {
    auto state = fixtures::signedIn(family(c.own, c.second, false));
    // A null current user leaves no one to ask for consent, whatever the flags say.
    if (!c.signedIn) state.currentUser = decltype(state.currentUser)(nullptr);
    if (c.stream) {
      // s3 belongs to dependent 2, s9 to patient 9 who is outside the family, and the rest to
      // patient 1.
      state.activeStream =
          core::EventStream::State(fixtures::makeStream(*c.stream, *c.stream == "s3"   ? 2
                                                                   : *c.stream == "s9" ? 9
                                                                                       : 1));
    }
    start(std::move(state));
    const auto table = EventStreamViewController::make(std::make_shared<ConcreteItemBuilder>(300));
    EXPECT_EQ(table->needsHIEConsent(), c.expected) << c.name;
  }
}

// The first render of a stream needing consent adds the banner to the screen's view. It sits 20
// from the top, is capped at 40% of the view's height, and slides in with a 0.4 s spring. One
// event goes out, with patient_type "patient".
TEST_F(EventTableBannerTest, ANeededConsentSlidesTheBannerInAndSendsTheFirstEvent) {
  startWith("s1");
  openWithAnalytics();
  newEvents(1);
  const auto banner = screen->hieBanner();
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->superview(), screen->view());
  EXPECT_EQ(banner->lblBannerMsg()->text(), "We\xE2\x80\x99ve updated our HIE Data Sharing Policy");
  EXPECT_EQ(banner->btnPerformAction()->title(ui::controlStateNormal), "NEEDS REVIEW");
  EXPECT_EQ(screen->hieBannerTop()->constant(), 20);
  const auto heights = drive::constraintsOf(*banner, ui::LayoutAttribute::height);
  ASSERT_EQ(heights.size(), 1U);
  EXPECT_EQ(heights[0]->relation(), ui::LayoutRelation::lessThanOrEqual);
  // The cap follows the view height: for a 700-high view it would be 280.
  EXPECT_DOUBLE_EQ(heights[0]->constant(), screen->view()->bounds().height() * 0.4);
  EXPECT_GT(heights[0]->constant(), 0);
  const auto records = ui::Animator::records();
  const auto slide = std::find_if(records.begin(), records.end(), [](const auto& r) {
    return r.kind == ui::AnimationRecord::Kind::spring;
  });
  ASSERT_NE(slide, records.end());
  EXPECT_EQ(slide->duration, 0.4);
  EXPECT_EQ(slide->delay, 0);
  EXPECT_EQ(slide->damping, 0.7);
  EXPECT_EQ(slide->velocity, 0);
  ASSERT_EQ(events().events.size(), 1U);
  EXPECT_EQ(boost::json::serialize(events().events[0]),
            R"({"event_name":"instream_system_message","metadata":{"page_name":"chat_stream",)"
            R"("patient_type":"patient","activity_type":"hie_consent"}})");

  // Another page reuses the same banner and sends no second event.
  newEvents(2);
  EXPECT_EQ(screen->hieBanner(), banner) << "one banner";
  EXPECT_EQ(events().events.size(), 1U);
}

// With consent disabled no banner appears. Enabling it lets the next render show one, and
// disabling it again slides that banner out to −100. It is removed after 0.4 s and the stream is
// marked closed.
TEST_F(EventTableBannerTest, DisabledConsentShowsNoBannerAndTakesAShownOneAway) {
  startWith("s1", true, true, false);
  openWithAnalytics();
  newEvents(1);
  EXPECT_FALSE(screen->hieBanner());

  dispatch(AppAction::updateCustomer(customer(true)));
  newEvents(2);
  const auto banner = screen->hieBanner();
  ASSERT_TRUE(banner);
  dispatch(AppAction::updateCustomer(customer(false)));
  newEvents(3);
  EXPECT_EQ(screen->hieBanner(), banner) << "sliding out";
  EXPECT_EQ(screen->hieBannerTop()->constant(), -100);
  drive::advance(0.4);
  EXPECT_FALSE(screen->hieBanner());
  EXPECT_EQ(banner->superview(), nullptr);
  EXPECT_TRUE(screen->bannerClosed());
}

// A tap on close hides the banner for the stream it was closed on. Switching to another stream
// clears the closed mark, so returning to s1 shows it again.
TEST_F(EventTableBannerTest, AClosedBannerStaysAwayUntilAnotherStreamIsSeen) {
  startWith("s1");
  openWithAnalytics();
  newEvents(1);
  ASSERT_TRUE(screen->hieBanner());
  drive::tap(*screen->hieBanner()->btnClose());
  drive::advance(0.4);
  EXPECT_FALSE(screen->hieBanner());
  EXPECT_TRUE(screen->bannerClosed());

  newEvents(2);
  EXPECT_FALSE(screen->hieBanner()) << "same stream";

  switchTo("s2");
  EXPECT_FALSE(screen->bannerClosed());
  switchTo("s1");
  newEvents(3);
  EXPECT_TRUE(screen->hieBanner()) << "another stream seen";
}

// A flick of −500 closes the banner. Only one close runs, and the closed mark keeps later pages
// from showing it again.
TEST_F(EventTableBannerTest, OneLongFlickClosesTheBannerOnce) {
  startWith("s1");
  openWithAnalytics();
  newEvents(1);
  const auto banner = screen->hieBanner();
  ASSERT_TRUE(banner);
  drive::firePan(*banner->panRecognizer(), {{State::began, {}, {0, 0}},
                                            {State::changed, {}, {0, -400}},
                                            {State::changed, {}, {0, -500}},
                                            {State::ended, {}, {0, -500}}});
  drive::advance(0.4);
  EXPECT_FALSE(screen->hieBanner());
  EXPECT_EQ(banner->superview(), nullptr);
  EXPECT_TRUE(screen->bannerClosed());
  newEvents(2);
  EXPECT_FALSE(screen->hieBanner());
}

// If the hide animation is cancelled before it completes, the banner stays attached at top 20 and
// the stream is not marked closed. Removal happens only on a finished hide.
TEST_F(EventTableBannerTest, AnUnfinishedHideLeavesTheBanner) {
  startWith("s1");
  openWithAnalytics();
  newEvents(1);
  const auto banner = screen->hieBanner();
  ASSERT_TRUE(banner);
  screen->hideHIEBanner();
  ui::Animator::cancelAll();
  drive::advance(1);
  EXPECT_EQ(screen->hieBanner(), banner);
  EXPECT_EQ(banner->superview(), screen->view());
  EXPECT_EQ(screen->hieBannerTop()->constant(), 20) << "back in sight";
  EXPECT_FALSE(screen->bannerClosed());
}

// The banner over the conversation screen's event table, with the screen's keyboard lift and
// inactive panel beside it.
class ConversationBannerTest : public EventTableBannerTest {
 protected:
  // The conversation pushed and shown; the table and the inactive panel's message get the frames
  // their constraints would give them.
  void openConversation() {
    // The event stream is the conversation screen's own child, so requests and analytics are set
    // on it before the push.
    conversation = EncounterViewController::make();
    screen = conversation->eventStream();
    screen->setRequests(requests.requests());
    screen->setAnalytics(analytics);
    // Set before the push so the inactive panel can lay out its message with a real frame.
    conversation->streamInactiveView()->stackViewContainer()->setFrame({0, 0, 390, 300});
    navigation->pushViewController(conversation, false);
    window = drive::makeKeyWindow(navigation);
    drive::pump();
    // Set after the first turn so the table has visible cells once a page loads.
    screen->tableView()->setFrame({0, 0, 375, 700});
  }

  // Every stream of the family has ended, so the inactive panel stands in for the input.
  void endEveryStream() {
    // Takes a copy of the card map first, because each dispatch below changes the store state.
    const auto everyCard = store->state()->models->streamViewModels.value();
    for (const auto& [person, cards] : everyCard) {
      for (const auto& card : cards) {
        // Each stream is copied, marked inactive with an ending message, and dispatched on its
        // own, so every stream ends.
        auto ended = std::make_shared<model::MembershipStream>(*card.stream);
        ended->state = model::MembershipStream::State::inactive;
        ended->plan.config.inactiveMessage = "Your plan has ended.";
        dispatch(Action::updateStream(std::move(ended)));
      }
    }
  }

  std::string openStream() const { return store->state()->activeStream->stream.value()->id; }

  // Messages of the open stream with ids from `first` to `last`.
  std::vector<event_table_fixture::EventPtr> messages(std::int64_t first, std::int64_t last) const {
    std::vector<event_table_fixture::EventPtr> page;
    for (auto id = first; id <= last; ++id) {
      // The copies are tied to the stream open now, which a switch may have changed.
      auto event = std::make_shared<model::StreamEvent>(*message(id));
      event->streamId = openStream();
      page.push_back(std::move(event));
    }
    return page;
  }

  void loadPage(std::int64_t first, std::int64_t last, bool allLoaded) {
    dispatch(Action::serverLoadedEvents(messages(first, last), allLoaded, openStream()));
  }

  std::shared_ptr<EncounterViewController> conversation;
};

// Whatever else moves while the banner slides (rows come and go under it, the keyboard lifts the
// screen, the inactive panel springs, the profile is refreshed), the banner ends removed exactly
// when the patient closed it on the stream open at the end, and shown wherever that stream needs
// the review; a new message changes neither, and a stream the patient did not close shows the
// banner once its patient needs the review.
TEST_F(ConversationBannerTest, TheBannerEndsAsThePatientLeftItWhateverMovesWhileItSlides) {
  struct Patient {
    const char* name;
    // "close" taps the banner's close button; anything else opens that stream. The steps come a
    // tenth of a second apart, the first starting the slide.
    std::vector<std::string> steps;
  };
  // Each entry is one sequence of closes and switches. Combined with every entry of meanwhile,
  // this gives 7 × 7 = 49 runs.
  const Patient patients[] = {
      {"close", {"close"}},
      {"close, a switch away and back", {"close", "s4", "s1"}},
      {"close, a switch to a stream that needs it", {"close", "s2"}},
      {"close, a switch to one that does not", {"close", "s4"}},
      {"a switch away and back", {"s4", "s1"}},
      {"a switch to a stream that needs it", {"s2"}},
      {"a switch to one that does not", {"s4"}},
  };
  struct Meanwhile {
    const char* name;
    std::function<void()> act;
    bool endedStreams;
  };
  // Each entry is one action run during the banner's slide. endedStreams marks the entries that
  // need every stream inactive first.
  const Meanwhile meanwhile[] = {
      {"nothing", [] {}, false},
      {"a new message", [this] { dispatch(Action::eventCreated(messages(40, 40)[0])); }, false},
      {"a page of older events", [this] { loadPage(-20, -1, false); }, false},
      {"the keyboard", [] { drive::showKeyboard(300); }, false},
      {"the inactive panel",
       [this] {
         // The inactive panel only shows when streams have ended, and its top bar must take
         // exactly one tap.
         ASSERT_FALSE(conversation->streamInactiveView()->isHidden());
         ASSERT_EQ(drive::fireTap(*conversation->streamInactiveView()->topBarView()).size(), 1U);
       },
       true},
      {"a scroll",
       [this] {
         screen->tableView()->setContentOffset({0, 400});
         screen->tableView()->layoutIfNeeded();
       },
       false},
      {"a profile refresh",
       [this] { dispatch(AppAction::updateCurrentUser(family(true, true, false))); }, false},
  };
  // Only s4's patient, dependent 3, starts without a need for the review.
  const auto needsTheReview = [](const std::string& stream) { return stream != "s4"; };
  for (const auto& patient : patients) {
    for (const auto& m : meanwhile) {
      SCOPED_TRACE(std::string(patient.name) + " × " + m.name);
      // Fresh state and a new conversation for each combination.
      startWith("s1");
      openConversation();
      if (m.endedStreams) endEveryStream();
      loadPage(1, 20, true);
      // Waits out the 0.4 s slide-in, so the banner is fully shown before the steps start.
      drive::advance(0.4);
      const auto banner = screen->hieBanner();
      ASSERT_TRUE(banner);
      ASSERT_FALSE(screen->tableView()->visibleCells().empty());

      bool closed = false;
      for (std::size_t i = 0; i < patient.steps.size(); ++i) {
        const auto& step = patient.steps[i];
        if (step == "close") {
          ASSERT_TRUE(drive::tap(*screen->hieBanner()->btnClose()));
          closed = true;
        } else {
          switchTo(step);
        }
        drive::advance(0.1);
        // The extra action runs 0.1 s after the first step, while that step's slide is still under
        // way.
        if (i == 0) m.act();
      }
      // One more second lets every pending slide finish before checking.
      drive::advance(1);

      const auto open = openStream();
      // Example: "close, s4, s1" ends on s1 after a close, so closedHere is true and no banner
      // shows. "close, s2" ends on s2, which needs the review, so the banner shows.
      const bool closedHere = closed && open == "s1";
      const bool shown = needsTheReview(open) && !closedHere;
      EXPECT_EQ(screen->bannerClosed(), closedHere);
      EXPECT_EQ(static_cast<bool>(screen->hieBanner()), shown);
      if (shown && screen->hieBanner()) {
        EXPECT_EQ(screen->hieBanner()->superview(), screen->view());
        EXPECT_EQ(screen->hieBannerTop()->constant(), EventStreamViewController::kBannerShownTop);
      }
      // A banner that was replaced or removed must also be detached from the view.
      if (screen->hieBanner() != banner) {
        EXPECT_EQ(banner->superview(), nullptr);
      }

      dispatch(Action::eventCreated(messages(50, 50)[0]));
      EXPECT_EQ(static_cast<bool>(screen->hieBanner()), shown) << "after a new message";

      // Later in the visit every patient of the family needs the review.
      dispatch(AppAction::updateCurrentUser(family(true, true, true)));
      dispatch(Action::eventCreated(messages(51, 51)[0]));
      EXPECT_EQ(static_cast<bool>(screen->hieBanner()), !closedHere) << "once it is needed";
    }
  }
}

// Switching to a stream whose patient needs no review takes the banner away, but the new stream
// is not closed: once its patient needs the review, the banner shows.
TEST_F(EventTableBannerTest, AHideOnASwitchLeavesTheNewStreamOpenToItsOwnBanner) {
  // Dependent 2 needs consent on s3 and the patient does not. The switch to s4 hides the banner
  // without marking s4 closed, so s4 shows it once dependent 3 needs consent and a page renders.
  startWith("s3", false, true);
  openWithAnalytics();
  load({}, true);
  ASSERT_TRUE(screen->hieBanner());
  switchTo("s4");
  drive::advance(0.4);
  EXPECT_FALSE(screen->hieBanner());
  EXPECT_FALSE(screen->bannerClosed());
  dispatch(AppAction::updateCurrentUser(family(false, true, true)));
  // A page for s4 makes the screen render, which is when the banner is checked again.
  store->dispatch(core::EventStream::Action::serverLoadedEvents({message(1)}, true, "s4"));
  drive::pump();
  EXPECT_TRUE(screen->hieBanner());
}

// The event for a dependent's stream reports patient_type "dependent". Switching to a stream that
// needs nothing removes the banner.
TEST_F(EventTableBannerTest, ADependentsBannerGoesWhenTheNextStreamNeedsNoConsent) {
  startWith("s3", false, true);
  openWithAnalytics();
  load({}, true);
  const auto banner = screen->hieBanner();
  ASSERT_TRUE(banner);
  ASSERT_FALSE(events().events.empty());
  EXPECT_EQ(events().events[0].at("metadata").at("patient_type"), "dependent");

  switchTo("s4");
  drive::advance(0.4);
  EXPECT_FALSE(screen->hieBanner());
  EXPECT_EQ(banner->superview(), nullptr);
}

// A new current user who still needs consent keeps the banner. One who has given it slides it out,
// and it is gone at exactly 0.4 s, not at 0.39 s.
TEST_F(EventTableBannerTest, ANewCurrentUserTakesTheBannerAwayOnceConsentIsGiven) {
  startWith("s1");
  openWithAnalytics();
  newEvents(1);
  const auto banner = screen->hieBanner();
  ASSERT_TRUE(banner);

  dispatch(AppAction::updateCurrentUser(family(true, true, false)));
  drive::advance(1);
  EXPECT_EQ(screen->hieBanner(), banner) << "still needed";

  dispatch(AppAction::updateCurrentUser(family(false, true, false)));
  EXPECT_EQ(screen->hieBannerTop()->constant(), -100);
  drive::advance(0.39);
  EXPECT_EQ(screen->hieBanner(), banner);
  drive::advance(0.01);
  EXPECT_FALSE(screen->hieBanner());
  EXPECT_TRUE(screen->bannerClosed());

  // With no banner left, a further user update must start no animation.
  const auto before = ui::Animator::records().size();
  dispatch(AppAction::updateCurrentUser(family(false, false, false)));
  EXPECT_EQ(ui::Animator::records().size(), before) << "no banner: nothing to do";
}

// A banner with either an action modal or an info line. Both absent is also possible.
std::shared_ptr<const HalvoranPinnedBanner> pinned(bool withModal,
                                                   std::optional<std::string> info) {
  auto modal = withModal ? std::make_shared<const HalvoranActionModal>(
                               "Get help", "Contact us", "We are here", "Any time",
                               HalvoranActionModal::ContactOptions{})
                         : nullptr;
  return std::make_shared<const HalvoranPinnedBanner>(std::move(modal), std::move(info));
}

// Each pass opens a new screen whose configuration holds a pinned banner. A modal banner's action
// presents a navigation sheet with the PinnedBannerModal on top. A later configUpdated keeps the
// banner taken when the view loaded.
TEST_F(EventTableBannerTest, ThePinnedBannerIsTakenOnceWhenTheViewLoads) {
  for (const bool withModal : {true, false}) {
    auto state = opened("s1");
    auto config = std::make_shared<HalvoranConfig>();
    config->setPinnedBanner(
        pinned(withModal, withModal ? std::nullopt : std::optional<std::string>("Closed today")));
    state.config = decltype(state.config)(config);
    start(std::move(state));
    openWithAnalytics();
    const auto banner = screen->pinnedBanner();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->superview(), screen->view());
    EXPECT_EQ(static_cast<bool>(banner->openModal()), withModal);
    if (withModal) {
      banner->openModal()();
      drive::pump();
      const auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(
          navigation->presentedViewController());
      ASSERT_TRUE(sheet);
      EXPECT_TRUE(std::dynamic_pointer_cast<shell::PinnedBannerModal>(sheet->topViewController()));
    }
    auto later = std::make_shared<HalvoranConfig>();
    dispatch(AppAction::configUpdated(later));
    EXPECT_EQ(screen->pinnedBanner(), banner) << "kept for the screen's life";
  }

  // A banner with neither modal nor info, delivered by configUpdated before the screen opens,
  // gives no pinned banner.
  start(opened("s1"));
  auto config = std::make_shared<HalvoranConfig>();
  config->setPinnedBanner(pinned(false, std::nullopt));
  dispatch(AppAction::configUpdated(config));
  openWithAnalytics();
  EXPECT_FALSE(screen->pinnedBanner());
}

}  // namespace event_table_banner_test
}  // namespace halvoran::conversation
