/*
 * Tests for the encounter screen. Each test puts the screen at the root of a navigation controller
 * in a key window, then pushes stream versions through the app store and lets the UI settle. It
 * then checks which panels, alerts, sheets, titles, bar items and constraints result. `show()`
 * must run before the screen is expected to react, and `publish()` is the only path by which a new
 * stream version reaches it. A pad subclass adds a host session controller reached through the
 * host navigation provider, and the fixture's destructor clears that provider.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OnboardingFixture.h"
#include "conversation/EncounterViewController.h"
#include "conversation/eventtable/EventStreamViewController.h"
#include "conversation/input/StreamEventInputViewController.h"
#include "conversation/panels/StreamInactiveView.h"
#include "conversation/panels/StreamQueueStatusView.h"
#include "core/di/DI.h"
#include "core/session/RealtimeConnection.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/Encounter.h"
#include "model/Provider.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "shell/root/SessionViewController.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "survey/PatientSatSurveyViewController.h"
#include "uikit/HostNavigation.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation {
namespace encounter_screen_test {

using Stream = model::MembershipStream;
using test_support::OnboardingTest;
namespace drive = ui::test_support;

// Stream "stream-1" of plan "Gold" without a visit, changed by `edit`.
std::shared_ptr<const Stream> stream(const std::function<void(Stream&)>& edit = nullptr) {
  // The fixture's stream is dereferenced and copied into a new mutable object, so `edit` changes
  // only this test's copy.
  auto s = std::make_shared<Stream>(*halvoran::test_support::makeStream(
      "stream-1", 101, halvoran::test_support::EncounterLook::none));
  s->plan.name = "Gold";
  // With no `edit` the stream keeps the fixture's defaults: no visit, no alert, no queue status.
  if (edit) edit(*s);
  // It is returned as a pointer to const, so a version already dispatched cannot be changed under
  // the store; tests publish the same pointer again to send an identical version.
  return s;
}

// The default texts are what the alert test expects to see; passing two empty strings gives the
// alert that must never be shown.
void withAlert(Stream& s, std::string header = "Before your visit",
               std::string body = "Have your insurance card ready.") {
  auto alert = std::make_shared<model::PreEncounterAlert>();
  alert->header = std::move(header);
  alert->body = std::move(body);
  s.preEncounterAlert = std::move(alert);
}

// An active encounter whose provider is "Dr Who". An empty `bio` gives a provider with no info
// item, and any other bio gives one.
void withClinician(Stream& s, std::string bio) {
  auto provider = std::make_shared<model::Provider>();
  provider->type = model::UserType::provider;
  provider->name = "Dr Who";
  provider->bio = std::move(bio);
  auto encounter = std::make_shared<model::Encounter>();
  encounter->provider = std::move(provider);
  s.activeEncounter = std::move(encounter);
}

// A survey with exactly one star-rated question, which is enough for the screen to present it.
void withSurvey(Stream& s) {
  Stream::PatientSatSurvey survey;
  Stream::PatientSatSurvey::Field question;
  question.title = "How was your visit?";
  question.name = "visit_rating";
  question.type = Stream::PatientSatSurveyQuestionType::star;
  survey.questions.push_back(question);
  s.patientSatSurvey = survey;
}

class EncounterScreenTest : public OnboardingTest {
 protected:
  // The pad tests and the in-front test install a host navigation provider; resetting it here
  // keeps it from leaking into later tests.
  ~EncounterScreenTest() override { uikit::setHostNavigationProvider(nullptr); }

  // The screen at the root of a navigation controller in a key window (under `tabs` when given),
  // with its event table's service calls left out. The view loads first, so that what its table
  // reports on loading is in the state when the screen appears.
  void show(const std::shared_ptr<ui::TabBarController>& tabs = nullptr) {
    screen_->eventStream()->setRequests({});
    screen_->loadViewIfNeeded();
    drive::settle();
    // With tabs, the navigation controller becomes the only tab, so the tab bar sits under the
    // screen as in the keyboard test.
    if (tabs) tabs->setViewControllers({navigation_});
    window_ =
        drive::makeKeyWindow(tabs ? std::static_pointer_cast<ui::ViewController>(tabs)
                                  : std::static_pointer_cast<ui::ViewController>(navigation_));
    drive::settle();
  }

  // Each call dispatches one new stream version and settles, so the screen's reaction has finished
  // when the call returns.
  void publish(std::shared_ptr<const Stream> s) {
    store_->dispatch(core::EventStream::Action::updateStream(std::move(s)));
    drive::settle();
  }

  // The helpers read visibility straight from the views, so a panel hidden by hand (as in the
  // appearance test) counts as hidden.
  bool inputHidden() { return screen_->eventInput()->view()->isHidden(); }
  bool inactiveShown() { return !screen_->streamInactiveView()->isHidden(); }
  bool queueShown() { return !screen_->streamQueueStatusView()->isHidden(); }
  ui::ViewControllerPtr presented() const { return screen_->presentedViewController(); }

  // A new screen and navigation controller are made per test; the navigation controller holds the
  // screen as its root.
  const std::shared_ptr<EncounterViewController> screen_ = EncounterViewController::make();
  const std::shared_ptr<ui::NavigationController> navigation_ =
      ui::NavigationController::make(screen_);
};

// Checks the fixed layout of the column: four views in this order, children and delegates wired to
// the screen, scrolling off, and no keyboard offset yet.
TEST_F(EncounterScreenTest, TheColumnHoldsTableInactivePanelQueuePanelAndInput) {
  show();
  const std::vector<std::shared_ptr<ui::View>> column{
      screen_->eventStream()->view(), screen_->streamInactiveView(),
      screen_->streamQueueStatusView(), screen_->eventInput()->view()};
  EXPECT_EQ(screen_->stackView()->arrangedSubviews(), column);
  EXPECT_EQ(screen_->eventStream()->parent(), screen_);
  EXPECT_EQ(screen_->eventInput()->parent(), screen_);
  EXPECT_EQ(screen_->streamInactiveView()->delegate(), screen_);
  EXPECT_EQ(screen_->streamQueueStatusView()->delegate(), screen_);
  EXPECT_FALSE(screen_->scrollView()->isScrollEnabled());
  ASSERT_TRUE(screen_->backButton());
  EXPECT_EQ(screen_->backButton()->parent(), screen_);
  EXPECT_EQ(screen_->bottomConstraint()->constant(), 0);
}

TEST_F(EncounterScreenTest, TheStateAtAppearanceOnlySetsUpTheViewAndTheNextOneDecides) {
  // The inactive stream is published before `show()`, so it is already in the state when the
  // screen appears.
  const auto inactive = stream([](Stream& s) { s.state = Stream::State::inactive; });
  publish(inactive);
  show();
  EXPECT_EQ(screen_->title(), "Gold");
  EXPECT_TRUE(inputHidden());
  EXPECT_FALSE(inactiveShown()) << "the state at appearance decides no panel";
  EXPECT_FALSE(queueShown());

  // Typing notices change the state without a new stream version; only the first one after
  // appearing makes the screen meet the stream.
  const auto typing = [this](bool on) {
    store_->dispatch(core::EventStream::Action::participantsTyping("stream-1", {"Dr Who"}, on));
    drive::settle();
  };
  typing(true);
  EXPECT_TRUE(inactiveShown()) << "the first state after appearing meets a stream version anew";
  EXPECT_FALSE(queueShown());

  // The panel is hidden by hand so that only a later stream reaction can show it again.
  screen_->streamInactiveView()->setHidden(true);
  typing(false);
  // An empty event page is a second change that is not a stream version; the panel must stay
  // hidden after it.
  store_->dispatch(core::EventStream::Action::serverLoadedEvents({}, true, "stream-1"));
  drive::settle();
  EXPECT_FALSE(inactiveShown()) << "typing and events alone run no stream reaction";

  // The same pointer published again still counts as a new version and shows the panel.
  publish(inactive);
  EXPECT_TRUE(inactiveShown()) << "a new version of the stream does";
  EXPECT_EQ(screen_->streamId(), "stream-1");
  EXPECT_EQ(screen_->streamInactiveView()->streamId(), "stream-1");

  // A running visit together with an off-hours queue: the title becomes the provider's name, the
  // input hides, and the queue panel replaces the inactive one with its headline.
  publish(stream([](Stream& s) {
    withClinician(s, "");
    auto queue = std::make_shared<model::QueueStatus>();
    queue->status = model::QueueStatus::Status::offHours;
    queue->headline = "We are closed";
    s.queueStatus = std::move(queue);
  }));
  EXPECT_EQ(screen_->title(), "Dr Who");
  EXPECT_TRUE(inputHidden());
  EXPECT_FALSE(inactiveShown());
  EXPECT_TRUE(queueShown());
  EXPECT_EQ(screen_->streamQueueStatusView()->headline()->text(), "We are closed");

  // A plain stream with no queue status brings the input back and hides the queue panel.
  publish(stream());
  EXPECT_FALSE(inputHidden());
  EXPECT_FALSE(queueShown());
}

TEST_F(EncounterScreenTest, TheLocationCardWaitsUntilThePanelSetsTheLocation) {
  // With location selection on and no location yet, the queue panel shows its state picker in
  // place of the input.
  const auto visit = stream([](Stream& s) { s.plan.patientLocationSelectionEnabled = true; });
  show();
  publish(visit);
  EXPECT_TRUE(inputHidden());
  EXPECT_TRUE(queueShown());
  EXPECT_FALSE(screen_->streamQueueStatusView()->stateSelectionView()->isHidden());

  // Once the screen is told a location is set, the same stream passes through to the input.
  screen_->setCurrentLocationSet(true);
  publish(visit);
  EXPECT_FALSE(inputHidden());
  EXPECT_FALSE(queueShown());
}

TEST_F(EncounterScreenTest, ThePreEncounterAlertShowsOncePerStreamAndNeverEmpty) {
  show();
  // A header and a body that are both empty present nothing.
  publish(stream([](Stream& s) { withAlert(s, "", ""); }));
  EXPECT_FALSE(presented()) << "empty header and body";

  const auto withOne = stream([](Stream& s) { withAlert(s); });
  publish(withOne);
  const auto alert = drive::presentedAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Before your visit");
  EXPECT_EQ(alert->message(), "Have your insurance card ready.");
  ASSERT_EQ(alert->actions().size(), 1U);
  EXPECT_EQ(alert->actions()[0]->title(), "Dismiss");
  EXPECT_EQ(screen_->preEncounterAlertStreamId(), "stream-1");
  ASSERT_TRUE(drive::tapAlertAction(*alert, "Dismiss"));
  drive::settle();

  // Same id, new version: the alert is not shown again, even though it has been dismissed.
  publish(withOne);
  EXPECT_FALSE(presented()) << "a new version of the same stream";
}

TEST_F(EncounterScreenTest, AVisitThatJustEndedBringsNoAlert) {
  show();
  // The alert arrives during a visit and is held back. The next version ends the visit and still
  // brings none.
  publish(stream([](Stream& s) {
    withAlert(s);
    withClinician(s, "");
  }));
  EXPECT_FALSE(presented()) << "a visit runs";
  publish(stream([](Stream& s) { withAlert(s); }));
  EXPECT_FALSE(presented()) << "the visit has just ended";
}

TEST_F(EncounterScreenTest, TheSurveyFollowsTheAlertsDismissAndNothingShowsOverTheAlert) {
  show();
  publish(stream());
  // One version carries both an alert and a survey. The first publish is a plain stream, so this
  // is not the first stream the screen meets.
  const auto both = stream([](Stream& s) {
    withAlert(s);
    withSurvey(s);
  });
  publish(both);
  ASSERT_TRUE(drive::presentedAlert());
  // Publishing again while the alert is up must neither replace it nor stack the survey on it.
  publish(both);
  EXPECT_TRUE(drive::presentedAlert()) << "the survey waits while the alert is up";

  // Only dismissing the alert lets the survey come up, wrapped in a navigation controller and
  // shown full screen.
  ASSERT_TRUE(drive::tapAlertAction("Dismiss"));
  drive::settle();
  const auto wrapper = std::dynamic_pointer_cast<ui::NavigationController>(presented());
  ASSERT_TRUE(wrapper);
  EXPECT_TRUE(std::dynamic_pointer_cast<survey::PatientSatSurveyViewController>(
      wrapper->topViewController()));
  EXPECT_EQ(wrapper->modalPresentationStyle(), ui::ModalPresentationStyle::fullScreen);

  // A further version while the survey is up keeps the same wrapper rather than presenting a
  // second one.
  publish(both);
  EXPECT_EQ(presented(), wrapper) << "one survey at a time";
}

TEST_F(EncounterScreenTest, TheKeyboardLiftsTheColumnAboveAVisibleTabBar) {
  const auto tabs = std::make_shared<ui::TabBarController>();
  show(tabs);
  struct Step {
    const char* name;
    std::function<void()> act;
    ui::CGFloat constant;
  };
  // Each step's constant is checked after it settles. The first lift of 251 is 49 short of the
  // 300-point keyboard, that much being covered by the visible tab bar; once the bar is hidden the
  // lift is the full 300.
  const std::vector<Step> steps{
      {"keyboard over the tab bar", [] { drive::showKeyboard(300); }, -251},
      {"keyboard gone", [] { drive::hideKeyboard(); }, 0},
      {"without the tab bar",
       [&] {
         tabs->tabBar()->setHidden(true);
         drive::showKeyboard(300);
       },
       -300},
      {"screen left",
       [&] { navigation_->pushViewController(std::make_shared<ui::ViewController>(), false); }, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // Counting the records first limits the animation check to those the current step made.
    const auto before = ui::Animator::records().size();
    step.act();
    drive::settle();
    EXPECT_EQ(screen_->bottomConstraint()->constant(), step.constant);
    const auto records = ui::Animator::records();
    EXPECT_TRUE(std::any_of(records.begin() + std::ptrdiff_t(before), records.end(),
                            [](const ui::AnimationRecord& r) {
                              return r.duration == EncounterViewController::kKeyboardAnimation;
                            }))
        << "the column follows in 0.25 s";
  }
}

// Every typing notice it was asked to send.
class RecordingConnection final : public core::RealtimeConnection {
 public:
  // Connecting and disconnecting do nothing here; only typing notices are of interest.
  void connect(platform::Date, const std::string&) override {}
  void disconnect(int) override {}
  // Each notice is kept as "streamId:name" and reported as sent.
  bool publishTyping(const std::string& streamId, const std::string& name) override {
    typed.push_back(streamId + ":" + name);
    return true;
  }
  std::vector<std::string> typed;
};

TEST_F(EncounterScreenTest, TypingGoesOutAtMostEveryTwoSeconds) {
  const auto connection = std::make_shared<RecordingConnection>();
  // A container that hands out the fixture's store and the recording connection, so the input's
  // typing throttle reaches this connection.
  const core::DI container({core::DI::service<core::AppStore>(
                                core::DI::Name::mainStore, [this](const auto&) { return store_; }),
                            core::DI::service(core::kRealtimeConnection,
                                              [connection](const auto&) { return connection; })},
                           core::DI::Context{env.runtime(), nullptr});
  // The theme configuration is pointed at this container for the test and put back on the
  // fixture's container at the end.
  uikit::ThemeConfiguration::useContainer(&container);
  const auto& typing = screen_->eventInput()->throttleMyTyping();
  struct Edit {
    double after;
    std::size_t sent;
  };
  // Time advances between calls: at 0 s one notice goes out, at 1 s none, at 3 s (two seconds
  // after the first) a second, and at 3.5 s none.
  for (const auto& edit : {Edit{0, 1}, Edit{1, 1}, Edit{2, 2}, Edit{0.5, 2}}) {
    drive::advance(edit.after);
    typing();
    EXPECT_EQ(connection->typed.size(), edit.sent) << "after " << edit.after;
  }
  // The notice names the active stream and the signed-in user.
  EXPECT_EQ(connection->typed.front(), "stream-1:" + currentUser()->name);
  uikit::ThemeConfiguration::useContainer(container_.get());
}

class EncounterScreenPadTest : public EncounterScreenTest {
 protected:
  // The idiom is set to pad, and the host's session screen starts with two bar items of its own,
  // which must survive every change the screen makes.
  EncounterScreenPadTest() {
    drive::setIdiom(ui::UserInterfaceIdiom::pad);
    session_->navigationItem()->setRightBarButtonItems({hostFirst_, hostSecond_});
    // The provider hands out the host navigation controller whose root is the session screen.
    uikit::setHostNavigationProvider([host = host_] { return host; });
  }

  std::vector<ui::BarButtonItemPtr> rightItems() const {
    return session_->navigationItem()->rightBarButtonItems();
  }

  const std::shared_ptr<shell::SessionViewController> session_ =
      std::make_shared<shell::SessionViewController>();
  const std::shared_ptr<ui::NavigationController> host_ = ui::NavigationController::make(session_);
  const ui::BarButtonItemPtr hostFirst_ =
      std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::done);
  const ui::BarButtonItemPtr hostSecond_ =
      std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::done);
};

// On a pad the provider's name goes to the session screen's title. The info item is put in front
// of the host's items rather than on the screen's own bar.
TEST_F(EncounterScreenPadTest, TitleAndInfoItemGoToTheRootAndTheHostsItemsStay) {
  show();
  publish(stream([](Stream& s) { withClinician(s, "Twenty years in family medicine."); }));
  EXPECT_EQ(session_->navigationItem()->title(), "Dr Who");
  EXPECT_FALSE(screen_->title());
  ASSERT_TRUE(screen_->infoItem());
  EXPECT_EQ(rightItems(), (std::vector{screen_->infoItem(), hostFirst_, hostSecond_}));
  EXPECT_TRUE(screen_->navigationItem()->rightBarButtonItems().empty());

  // An empty bio removes the info item and leaves the host's two items as they were.
  publish(stream([](Stream& s) { withClinician(s, ""); }));
  EXPECT_FALSE(screen_->infoItem());
  EXPECT_EQ(rightItems(), (std::vector{hostFirst_, hostSecond_})) << "a provider without a bio";
  // A bio brings the item back, and the next stream without a visit takes it away again. The title
  // then falls back to the plan name.
  publish(stream([](Stream& s) { withClinician(s, "Back again."); }));
  publish(stream());
  EXPECT_EQ(rightItems(), (std::vector{hostFirst_, hostSecond_}));
  EXPECT_EQ(session_->navigationItem()->title(), "Gold");
}

TEST_F(EncounterScreenPadTest, WithoutTheLibrarysRootFirstTitleAndItemGoNowhere) {
  // The root of this host is a plain view controller, not a session screen, so there is nowhere
  // for the title or the item to go.
  uikit::setHostNavigationProvider(
      [] { return ui::NavigationController::make(std::make_shared<ui::ViewController>()); });
  show();
  publish(stream([](Stream& s) { withClinician(s, "Bio"); }));
  EXPECT_FALSE(screen_->title());
  EXPECT_FALSE(session_->navigationItem()->title());
  EXPECT_EQ(rightItems(), (std::vector{hostFirst_, hostSecond_}));
}

// On a phone the info button pushes the provider screen. Switched to pad, the same tap presents it
// as a form sheet instead.
TEST_F(EncounterScreenTest, InfoOpensTheProviderPushedOnAPhoneAndAsASheetOnAPad) {
  show();
  publish(stream([](Stream& s) { withClinician(s, "Bio"); }));
  ASSERT_TRUE(screen_->infoItem());
  EXPECT_EQ(screen_->navigationItem()->rightBarButtonItem(), screen_->infoItem());
  auto button = std::dynamic_pointer_cast<ui::Button>(screen_->infoItem()->customView());
  ASSERT_TRUE(button);
  EXPECT_EQ(button->buttonType(), ui::ButtonType::infoLight);
  ASSERT_TRUE(drive::tap(*button));
  drive::settle();
  EXPECT_EQ(navigation_->viewControllers().size(), 2U);
  EXPECT_EQ(navigation_->topViewController()->title(), "About Your Provider");
  // The pop returns to the encounter screen, so the pad half starts from the same stack.
  navigation_->popViewController(false);
  drive::settle();

  drive::setIdiom(ui::UserInterfaceIdiom::pad);
  screen_->infoTapped();
  drive::settle();
  const auto sheet = navigation_->presentedViewController();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::formSheet);
}

TEST_F(EncounterScreenTest, InfoWithoutANavigationControllerDoesNothing) {
  // This screen lives in a window with no navigation controller, so a tap on info must present
  // nothing.
  const auto alone = EncounterViewController::make();
  alone->eventStream()->setRequests({});
  window_ = drive::makeKeyWindow(alone);
  drive::settle();
  alone->infoTapped();
  drive::settle();
  EXPECT_FALSE(alone->presentedViewController());
}

TEST_F(EncounterScreenTest, TheBackArrowClosesTheConversationBeforeThePop) {
  const auto home = std::make_shared<ui::ViewController>();
  const auto stack = ui::NavigationController::make(home);
  window_ = drive::makeKeyWindow(stack);
  screen_->eventStream()->setRequests({});
  stack->pushViewController(screen_, false);
  drive::settle();
  // Appearing inside the stack made a stream active; the back button must clear it before popping
  // to the home screen.
  ASSERT_TRUE(store_->state()->activeStream->stream.value());
  screen_->backButton()->goBack();
  drive::settle();
  EXPECT_EQ(stack->topViewController(), home);
  EXPECT_FALSE(store_->state()->activeStream->stream.value());
}

TEST_F(EncounterScreenTest, TheConversationIsInFrontOnlyOnTopOfTheHostsStack) {
  // In front means the screen is the top of the host provider's stack; without a provider, or with
  // another screen on top, it is not.
  EXPECT_FALSE(conversationInFront()) << "no host navigation controller";
  const auto home = std::make_shared<ui::ViewController>();
  const auto host = ui::NavigationController::make(home);
  uikit::setHostNavigationProvider([host] { return host; });
  window_ = drive::makeKeyWindow(host);
  EXPECT_FALSE(conversationInFront()) << "the home on top";
  screen_->eventStream()->setRequests({});
  host->pushViewController(screen_, false);
  drive::settle();
  EXPECT_TRUE(conversationInFront());
  host->pushViewController(std::make_shared<ui::ViewController>(), false);
  drive::settle();
  EXPECT_FALSE(conversationInFront()) << "another screen over it";
}

}  // namespace encounter_screen_test
}  // namespace halvoran::conversation
