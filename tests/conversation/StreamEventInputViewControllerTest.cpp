/*
 * Tests the conversation input bar's controller, embedded in a screen inside a key window. Under
 * it sit a store of the main reducers, a middleware that records every action, and a REST client
 * on a scripted fake session. Each test opens a controller and drives its text field, send button
 * or store actions. It then pumps the queues or advances the simulated clock, and checks the bar's
 * views, the recorded conversation actions or the requests sent. The fixture installs effect ports
 * and a theme container when built and undoes both when destroyed. A test that rebuilds the store
 * must therefore also rebuild the container and point the theme at it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conversation/input/StreamEventInputViewController.h"
#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "model/StreamEvent.h"
#include "net/ApiService.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/values/Utf16.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/core/HeapMeter.h"
#include "support/model/Fixtures.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation {
namespace stream_event_input_test {

namespace drive = ui::test_support;
using core::EventStream::Action;
using Controller = StreamEventInputViewController;

const std::string kEmoji = "\xF0\x9F\x98\x80";                 // two UTF-16 units
const std::string kFlag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";  // four units, one character
const std::string kAccented = "e\xCC\x81";                     // two units, one character

// Concatenates `piece` `times` times; a count of zero or less gives an empty string.
std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Lets every action through and keeps it.
class ActionRecorder final : public core::Middleware {
 public:
  // Sees each action before the reducers do, so a test can read back the whole sequence of
  // dispatches; returning true never holds an update back.
  bool shouldContinueStateUpdate(const core::Action& action) override {
    seen.push_back(action);
    return true;
  }
  // The conversation actions of case C, in order.
  template <class C>
  std::vector<C> cases() const {
    // Each recorded action is unwrapped twice, first to a conversation action and then to case C;
    // anything that fails either step is skipped, and copies keep dispatch order.
    std::vector<C> out;
    for (const auto& action : seen) {
      const auto* conversation = action.as<Action>();
      if (const auto* c = conversation ? conversation->as<C>() : nullptr) out.push_back(*c);
    }
    return out;
  }
  std::vector<core::Action> seen;
};

// Timers as the conversation screen makes them, counted.
struct CountingTimers {
  int built = 0;
  // The lambda captures `this`, so the counter must outlive every controller made from it. Each
  // requested timer must be three seconds or the test fails, and the real scheduled factory still
  // does the scheduling, so advancing the clock fires it.
  Controller::TimerFactory factory() {
    return [this](double seconds, std::function<void()> fire) {
      ++built;
      EXPECT_EQ(seconds, 3.0);
      return Controller::scheduledTimerFactory()(seconds, std::move(fire));
    };
  }
};

// Copies the fixture stream "s-1" with only its upload flag changed; dispatched through
// updateStream to show or hide the attachment slot.
std::shared_ptr<const model::MembershipStream> streamTakingPictures(bool uploads) {
  auto stream =
      std::make_shared<model::MembershipStream>(*halvoran::test_support::makeStream("s-1", 1));
  stream->imageUploadsEnabled = uploads;
  return stream;
}

// The patient 1 signed in with the stream "s-1" open and its card (typing as given).
core::App::State conversationState(bool cardTyping = false,
                                   std::set<std::string> participants = {}) {
  auto state = halvoran::test_support::signedIn(halvoran::test_support::makePatient(1));
  state.activeStream = core::EventStream::State(halvoran::test_support::makeStream("s-1", 1));
  // The given names become the stream's active participants, the people shown as typing.
  state.activeStream.edit().activeParticipants = core::Version(std::move(participants));
  auto card = halvoran::test_support::makeCard("s-1", 1);
  card.typing = cardTyping;
  // The card list is keyed under 1, the same number as the patient made above, and holds the one
  // card for "s-1".
  state.models.edit().streamViewModels = core::Version(core::Models::StreamViewModels{{1, {card}}});
  return state;
}

// The input controller embedded in a screen in a key window, over a store of the main reducers
// (recording every action) and the REST client on a scripted session.
class InputControllerTest : public ::testing::Test {
 public:  // the cases of a table reach the session and the store
  // Runs after every member initializer, so `container_` and `env` already exist. Only the main
  // queue is given to the effect ports, and the ports that were installed before are saved for the
  // destructor.
  InputControllerTest() {
    uikit::ThemeConfiguration::useContainer(container_.get());
    previousPorts_ = uikit::installEffectPorts(
        core::EffectPorts{env.runtime()->mainQueue(), nullptr, nullptr, nullptr, {}, false});
  }
  // Puts the saved ports back and clears the theme container, so no later test sees this fixture's
  // store.
  ~InputControllerTest() override {
    uikit::installEffectPorts(previousPorts_);
    uikit::ThemeConfiguration::useContainer(nullptr);
  }

  // The recorder is the only middleware, so every dispatch the store receives lands in
  // `recorder_->seen`.
  std::shared_ptr<core::AppStore> makeStore(core::App::State state) {
    return std::make_shared<core::AppStore>(
        core::makeMainReducers(env.runtime()->dateProvider()), std::move(state),
        "halvoran.state.sync", std::vector<core::MiddlewarePtr>{recorder_}, false, env.runtime());
  }

  // Every call makes a fresh controller with the same timer counter. The final pump lets the
  // controller's first reaction to the store's state run before a test looks at the bar.
  std::shared_ptr<Controller> open() {
    auto controller = Controller::make(timers_.factory());
    screen_->addChild(controller);
    screen_->view()->addSubview(controller->view());
    controller->didMove(screen_);
    drive::pump();
    return controller;
  }

  // The pump lets the controller react on the main queue before the test checks the bar.
  void dispatch(Action action) {
    store_->dispatch(std::move(action));
    drive::pump();
  }

  // Runs the queues, and the clock where the network waits, until the session has answered.
  void settleNetwork() {
    // Ten rounds, each a pump and then 30 simulated seconds, add up to 300 seconds, so delayed
    // network steps on the scheduler get to run. The final pump delivers whatever the last advance
    // released.
    for (int round = 0; round < 10; ++round) {
      drive::pump();
      env.runtime()->advance(std::chrono::seconds(30));
    }
    drive::pump();
  }

  // Gives an empty string when there is no request at that index or it has no body, so callers
  // fail on the content rather than on an index.
  std::string sentBody(std::size_t index = 0) const {
    const auto requests = session_->requests();
    if (index >= requests.size() || !requests[index].httpBody) return "";
    return {requests[index].httpBody->begin(), requests[index].httpBody->end()};
  }

  const core::App::State& state() const { return *store_->state(); }
  // The service's copy of a sent message.
  static net::DataResult sentAnswer() {
    // A 201 answer carrying the fixture event, as the service sends back for a created message.
    return testing_net::httpAnswer(201, std::string(fixtures::kEvent));
  }

  drive::UiEnvironment env;
  std::shared_ptr<ActionRecorder> recorder_ = std::make_shared<ActionRecorder>();
  // Depends on `env` and `recorder_` being declared above, because members are initialized in
  // declaration order.
  std::shared_ptr<core::AppStore> store_ = makeStore(conversationState());
  std::shared_ptr<testing_net::FakeURLSession> session_ =
      std::make_shared<testing_net::FakeURLSession>(env.runtime());
  std::shared_ptr<net::ApiService> service_ =
      std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
          session_, env.runtime()->scheduler(), env.runtime()->globalQueue()));
  std::unique_ptr<core::DI> container_ =
      halvoran::test_support::makeEffectContainer(env.runtime(), store_, service_);
  core::EffectPorts previousPorts_;
  CountingTimers timers_;
  std::shared_ptr<ui::ViewController> screen_ = std::make_shared<ui::ViewController>();
  // Making the screen's window key lets the text field become first responder in `drive::focus`.
  std::shared_ptr<ui::Window> window_ = drive::makeKeyWindow(screen_);
};

// A pad keeps the conversation open for the whole session, and every pong of the socket publishes
// a state that the bar animates on: through 24 hours of pongs the toolkit's records and the heap
// stay as they were after the first hour, and a state costs no more at the end than at the start.
TEST_F(InputControllerTest, ADayOfPongsLeavesTheToolkitAndTheHeapAsAfterTheFirstHour) {
  drive::setIdiom(ui::UserInterfaceIdiom::pad);
  const auto controller = open();
  constexpr int kPongsPerHour = 1200;  // one every three seconds
  const auto anHourOfPongs = [&] {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPongsPerHour; ++i) {
      // Pongs are dispatched straight to the store without pumping, with the simulated clock moved
      // three seconds for each one.
      store_->dispatch(core::App::Action::webSocketUpdateLastReceivedTimestamp());
      env.runtime()->advance(std::chrono::seconds(3));
    }
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    recorder_->seen.clear();  // the fixture's own log of actions is not the library's
    return took;
  };
  // The counts and heap taken after the first hour are the baseline for every later hour.
  const double firstHour = anHourOfPongs();
  const auto records = ui::Animator::records().size();
  const auto pending = ui::Animator::pendingCount();
  const auto heap = halvoran::test_support::heapBytesInUse();
  // Starts at the first hour so that `std::min` keeps the fastest of hours 20 to 23, and one slow
  // hour from machine noise cannot fail the test.
  double lateHour = firstHour;
  for (int hour = 1; hour < 24; ++hour) {
    const double took = anHourOfPongs();
    if (hour >= 20) lateHour = std::min(lateHour, took);
  }
  EXPECT_EQ(ui::Animator::records().size(), records);
  EXPECT_EQ(ui::Animator::pendingCount(), pending);
  // The heap may grow by less than 1 << 20 = 1,048,576 bytes over the remaining 23 hours.
  EXPECT_LT(halvoran::test_support::heapBytesInUse(), heap + (std::size_t(1) << 20));
  EXPECT_LT(lateHour, 3 * firstHour) << "seconds per hour of pongs";
}

TEST_F(InputControllerTest, TheBarIsTheViewAndStartsClearWithSendDisabled) {
  const auto controller = open();
  const auto& bar = controller->eventInputView();
  EXPECT_EQ(controller->view(), bar);
  // The bar spans the main screen's width and is 30 points tall.
  EXPECT_EQ(bar->frame(), (ui::Rect{0, 0, ui::Screen::main().bounds().width(), 30}));
  EXPECT_EQ(bar->backgroundColor(), ui::Color::clear());
  EXPECT_EQ(bar->textView()->delegate(), controller);
  EXPECT_FALSE(bar->sendButton()->isEnabled());
  EXPECT_EQ(bar->placeholder()->alpha(), 1);
  EXPECT_FALSE(bar->actionButtonContainer()->isHidden());
}

TEST_F(InputControllerTest, TheGateAllowsAtMost2000CharactersAndCallsTheHookForEveryProposal) {
  const std::string full = repeated("a", 2000);
  struct Case {
    const char* name;
    std::string start;
    ui::Range16 range;
    std::string replacement;
    bool allowed;
  } const cases[] = {
      {"2000 then one more", full, {2000, 0}, "b", false},
      {"deleting one of 2000", full, {1999, 1}, "", true},
      {"typing again at 1999", repeated("a", 1999), {1999, 0}, "b", true},
      {"replacing within 2000", full, {0, 1}, "z", true},
      {"20 emoji count 20", repeated("a", 1980), {1980, 0}, repeated(kEmoji, 20), true},
      {"and one more is too many",
       repeated("a", 1980) + repeated(kEmoji, 20),
       {2020, 0},
       "b",
       false},
      {"a flag counts once", repeated("a", 1999), {1999, 0}, kFlag, true},
      {"a letter with a combining mark counts once",
       repeated("a", 1999),
       {1999, 0},
       kAccented,
       true},
      {"a 2001-character paste into an empty field", "", {0, 0}, repeated("a", 2001), false},
      {"a range past the end", "abc", {2, 5}, "", false},
      {"a caret past the end", "abc", {4, 0}, "x", false},
      {"a range splitting a surrogate pair", "a" + kEmoji, {2, 0}, "x", false},
      {"a deletion splitting a surrogate pair", "a" + kEmoji + "b", {2, 1}, "", false},
  };
  // The limit is counted in characters, while ranges are UTF-16 offsets. For example, 1980 letters
  // plus 20 emoji make 2000 characters but 2020 units, so the end of that text is {2020, 0}. A
  // flag is four units yet one character, so 1999 letters plus a flag make 2000 and pass. In "a"
  // plus an emoji, offset 2 falls between the emoji's two units and is refused.
  const auto controller = open();
  auto& field = *controller->eventInputView()->textView();
  int hooked = 0;
  // The hook counts calls, so the check below proves it fires for refused proposals as well as
  // allowed ones.
  controller->setThrottleMyTyping([&] { ++hooked; });
  int proposals = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // `setText` does not go through the gate, so only `shouldChangeTextIn` raises the hook count.
    field.setText(c.start);
    EXPECT_EQ(controller->shouldChangeTextIn(field, c.range, c.replacement), c.allowed);
    EXPECT_EQ(hooked, ++proposals) << "once per proposal, refused ones included";
  }
}

TEST_F(InputControllerTest, ARefusedPasteLeavesTheFieldAsItWas) {
  const auto controller = open();
  auto& field = *controller->eventInputView()->textView();
  ASSERT_TRUE(drive::focus(field));
  // `drive::replace` returns false when the gate refuses, and the field keeps its previous text.
  EXPECT_FALSE(drive::replace(field, {0, 0}, repeated("a", 2001)));
  EXPECT_EQ(field.text(), "");
  EXPECT_TRUE(drive::replace(field, {0, 0}, repeated("a", 2000)));
  // `drive::type` returns how many characters were taken; with 2000 already in the field that is
  // 0.
  EXPECT_EQ(drive::type(field, "b"), 0U);
  EXPECT_EQ(field.text().size(), 2000U);
}

TEST_F(InputControllerTest, TheSendButtonAndPlaceholderFollowTheText) {
  struct Case {
    const char* typed;
    double placeholderAlpha;
    bool sendEnabled;
  } const cases[] = {
      {"   ", 0, false},  // a lone blank hides the placeholder, yet there is nothing to send
      {" \n", 0, false},
      {" hi ", 0, true},
      {"", 1, false},
  };
  const auto controller = open();
  const auto& bar = *controller->eventInputView();
  auto& field = *bar.textView();
  ASSERT_TRUE(drive::focus(field));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The whole current text is replaced, measured in UTF-16 units, so each case starts from the
    // one before. The empty last case brings the placeholder back.
    ASSERT_TRUE(drive::replace(field, {0, ui::utf16Length(field.text())}, c.typed));
    EXPECT_EQ(bar.placeholder()->alpha(), c.placeholderAlpha);
    EXPECT_EQ(bar.sendButton()->isEnabled(), c.sendEnabled);
  }
}

TEST_F(InputControllerTest, SendingTrimsPostsAFreshLocalEventAndFadesTheFieldEmpty) {
  const auto controller = open();
  const auto& bar = *controller->eventInputView();
  auto& field = *bar.textView();
  ASSERT_TRUE(drive::focus(field));
  ASSERT_TRUE(drive::replace(field, {0, 0}, "  hello \n"));
  // The answer is scripted before the tap, so the request the send makes finds it waiting.
  session_->script(sentAnswer());
  ASSERT_TRUE(drive::tap(*bar.sendButton()));

  // At once: the whole text was selected, the field fades to empty over 0.3 s.
  const auto* fade = field.layer().animation("text");
  ASSERT_TRUE(fade);
  EXPECT_EQ(fade->type, "fade");
  EXPECT_EQ(fade->duration, 0.3);
  EXPECT_EQ(field.text(), "");
  EXPECT_TRUE(recorder_->cases<Action::EventCreated>().empty()) << "the send is a task of its own";

  // This pump runs the send task that was queued by the tap.
  drive::pump();
  // The local copy first (the service's copy may follow it).
  const auto created = recorder_->cases<Action::EventCreated>();
  ASSERT_FALSE(created.empty());
  const auto first = created.front().event;
  // "  hello \n" arrives trimmed to "hello" on both sides.
  EXPECT_EQ(first->body, "hello");
  EXPECT_FALSE(first->localId.empty());
  EXPECT_EQ(first->streamId, "s-1");

  // Once the 0.3 s fade is over, the bar is back at rest: empty field, visible placeholder and
  // disabled send.
  drive::advance(0.3);
  EXPECT_EQ(field.text(), "");
  EXPECT_EQ(bar.placeholder()->alpha(), 1);
  EXPECT_FALSE(bar.sendButton()->isEnabled());

  // A second message brings an event of its own.
  session_->script(sentAnswer());
  ASSERT_TRUE(drive::replace(field, {0, 0}, "again"));
  ASSERT_TRUE(drive::tap(*bar.sendButton()));
  drive::pump();
  std::vector<std::string> localIds;
  for (const auto& c : recorder_->cases<Action::EventCreated>()) {
    if (c.event->body == "again") localIds.push_back(c.event->localId);
  }
  ASSERT_FALSE(localIds.empty());
  // Each send makes its own local id, so two messages never share one.
  EXPECT_NE(localIds.front(), first->localId);
}

// A send that does not go out gives its text back, unless the patient typed meanwhile.
TEST_F(InputControllerTest, AFailedSendPutsTheTextBackIntoAnEmptyField) {
  struct Case {
    const char* name;
    std::function<void(InputControllerTest&)> failure;
    std::string typedMeanwhile;
    std::string kept;
  } const cases[] = {
      {"the service refuses",
       [](InputControllerTest& t) { t.session_->script(testing_net::httpAnswer(500)); }, "",
       "hello"},
      {"the service refuses while the patient types",
       [](InputControllerTest& t) { t.session_->script(testing_net::httpAnswer(500)); }, "x", "x"},
      {"no stream is open",
       [](InputControllerTest& t) { t.dispatch(Action::setActiveStream(std::nullopt)); }, "",
       "hello"},
  };
  // Every case opens its own controller and detaches it at the end, but all cases share the
  // fixture's store and session. The closed stream of the last case stays closed after the loop.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto controller = open();
    const auto& bar = *controller->eventInputView();
    auto& field = *bar.textView();
    ASSERT_TRUE(drive::focus(field));
    // The failure is arranged before the text is typed and sent.
    c.failure(*this);
    // The leading blank is trimmed away, so "hello" is the text given back.
    ASSERT_TRUE(drive::replace(field, {0, 0}, " hello"));
    ASSERT_TRUE(drive::tap(*bar.sendButton()));
    // Typing after the tap, before the network settles, leaves the field non-empty when the
    // failure returns, so the typed text is kept.
    if (!c.typedMeanwhile.empty()) {
      ASSERT_TRUE(drive::replace(field, {0, 0}, c.typedMeanwhile));
    }
    settleNetwork();
    EXPECT_EQ(field.text(), c.kept);
    // The caret sits at the end of the kept text, counted in UTF-16 units.
    EXPECT_EQ(field.selectedRange(), (ui::Range16{ui::utf16Length(c.kept), 0}));
    EXPECT_EQ(bar.placeholder()->alpha(), 0);
    EXPECT_TRUE(bar.sendButton()->isEnabled());
    controller->removeFromParent();
    controller->view()->removeFromSuperview();
  }
}

TEST_F(InputControllerTest, ASentMessageIsPostedOnceWithItsBody) {
  session_->script(sentAnswer());
  const auto controller = open();
  const auto& bar = *controller->eventInputView();
  auto& field = *bar.textView();
  ASSERT_TRUE(drive::focus(field));
  ASSERT_TRUE(drive::replace(field, {0, 0}, "hello"));
  ASSERT_TRUE(drive::tap(*bar.sendButton()));
  settleNetwork();
  EXPECT_EQ(field.text(), "") << "sent: nothing comes back";
  // After 300 simulated seconds there is still exactly one request, so a successful send is never
  // repeated.
  ASSERT_EQ(session_->requests().size(), 1U);
  EXPECT_EQ(session_->requests()[0].httpMethod, "POST");
  const auto body = boost::json::parse(sentBody()).as_object();
  EXPECT_EQ(body.at("body"), "hello");
  EXPECT_EQ(body.at("message_type"), "Message");
}

TEST_F(InputControllerTest, TypingNamesShowWhileTheCardTypesAndStopAfterThreeQuietSeconds) {
  const auto controller = open();
  const auto& indicator = *controller->eventInputView()->typingIndicator();
  // Any timers built while opening are excluded; the counter is compared with this value from here
  // on.
  const int before = timers_.built;
  dispatch(Action::participantsTyping("s-1", {"Dr Who"}, true));
  EXPECT_EQ(indicator.textItems(), (std::vector<std::string>{"Dr Who"}));
  EXPECT_GT(indicator.heightConstraint()->constant(), 0);
  // One timer per incoming version of the typing names.
  EXPECT_EQ(timers_.built, before + 1);

  // At 2.9 s only the starting notice is recorded. At 3.0 s the timer fires and dispatches a
  // clearing notice for the same names and stream.
  drive::advance(2.9);
  EXPECT_TRUE(recorder_->cases<Action::ParticipantsTyping>().size() == 1U);
  drive::advance(0.1);
  const auto notices = recorder_->cases<Action::ParticipantsTyping>();
  ASSERT_EQ(notices.size(), 2U);
  EXPECT_EQ(notices[1].streamId, "s-1");
  EXPECT_EQ(notices[1].names, (std::vector<std::string>{"Dr Who"}));
  EXPECT_FALSE(notices[1].isTyping);
  // The store took the notice: nobody types, the line is collapsed and no timer runs.
  EXPECT_TRUE(state().activeStream->activeParticipants->empty());
  EXPECT_EQ(indicator.heightConstraint()->constant(), 0);
  EXPECT_TRUE(indicator.textItems().empty());
  // Clearing builds no new timer.
  EXPECT_EQ(timers_.built, before + 1);
}

TEST_F(InputControllerTest, ANewVersionWithinThreeSecondsRestartsTheWait) {
  const auto controller = open();
  dispatch(Action::participantsTyping("s-1", {"Dr Who"}, true));
  // The second version arrives at 2 s. The wait restarts from there, so the clearing notice comes
  // at 2 + 3 = 5 s, not at 3 s.
  drive::advance(2);
  dispatch(Action::participantsTyping("s-1", {"Nurse Joy"}, true));
  drive::advance(2.9);
  EXPECT_EQ(recorder_->cases<Action::ParticipantsTyping>().size(), 2U) << "nothing cleared yet";
  drive::advance(0.1);
  const auto notices = recorder_->cases<Action::ParticipantsTyping>();
  ASSERT_EQ(notices.size(), 3U);
  // The clearing notice lists both names, in the order they arrived.
  EXPECT_EQ(notices[2].names, (std::vector<std::string>{"Dr Who", "Nurse Joy"}));
  EXPECT_FALSE(notices[2].isTyping);
}

TEST_F(InputControllerTest, NamesAreNotShownWhileTheActiveCardIsNotTyping) {
  // The store, effect container and theme are all rebuilt because the fixture made them from the
  // default state.
  store_ = makeStore(conversationState(false, {"Dr Who"}));
  container_ = halvoran::test_support::makeEffectContainer(env.runtime(), store_, service_);
  uikit::ThemeConfiguration::useContainer(container_.get());
  const auto controller = open();
  const auto& indicator = *controller->eventInputView()->typingIndicator();
  EXPECT_TRUE(indicator.textItems().empty());
  EXPECT_EQ(indicator.heightConstraint()->constant(), 0);
  // No names are shown, so no timer is built and, five seconds later, no clearing notice exists.
  EXPECT_EQ(timers_.built, 0);
  EXPECT_FALSE(controller->shouldShowTypingIndicator());
  drive::advance(5);
  EXPECT_TRUE(recorder_->cases<Action::ParticipantsTyping>().empty());
}

TEST_F(InputControllerTest, WhetherTypingShowsFollowsTheOpenStreamsCardOfThePersonShown) {
  struct Case {
    const char* name;
    std::function<core::App::State()> state;
    bool shows;
  } const cases[] = {
      {"the card types", [] { return conversationState(true); }, true},
      {"the card does not type", [] { return conversationState(false); }, false},
      {"nobody signed in",
       [] {
         auto s = conversationState(false);
         s.currentUser = core::Version<core::App::State::UserPtr>(nullptr);
         return s;
       },
       true},
      {"no card for the open stream",
       [] {
         auto s = conversationState(false);
         s.activeStream = core::EventStream::State(halvoran::test_support::makeStream("s-9", 1));
         return s;
       },
       true},
      {"no stream open: compared with the empty id",
       [] {
         auto s = conversationState(false);
         s.activeStream = core::EventStream::State(nullptr);
         return s;
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store_ = makeStore(c.state());
    container_ = halvoran::test_support::makeEffectContainer(env.runtime(), store_, service_);
    uikit::ThemeConfiguration::useContainer(container_.get());
    // The controller is only made, not opened; the answer comes from the state of the store behind
    // the theme's container.
    EXPECT_EQ(Controller::make(timers_.factory())->shouldShowTypingIndicator(), c.shows);
  }
}

TEST_F(InputControllerTest, TheClearingNoticeCarriesAnEmptyIdWithoutAnOpenStream) {
  const auto controller = open();
  dispatch(Action::setActiveStream(std::nullopt));
  // With no stream open, the clearing notice's stream id is the empty string.
  controller->hideTypingIndicator({"Dr Who"});
  // An empty list of names dispatches nothing.
  controller->hideTypingIndicator({});
  drive::pump();
  const auto notices = recorder_->cases<Action::ParticipantsTyping>();
  ASSERT_EQ(notices.size(), 1U) << "an empty list does nothing";
  EXPECT_EQ(notices[0].streamId, "");
  EXPECT_EQ(notices[0].names, (std::vector<std::string>{"Dr Who"}));
}

TEST_F(InputControllerTest, TheAttachmentSlotFollowsTheStreamsUploadsAndKeepsItsStateWithoutOne) {
  struct Step {
    const char* name;
    std::function<Action()> action;
    bool hidden;
  } const steps[] = {
      {"uploads off", [] { return Action::updateStream(streamTakingPictures(false)); }, true},
      {"no stream: unchanged", [] { return Action::setActiveStream(std::nullopt); }, true},
      // Opened again from its card, which the update reached too.
      {"opened again without uploads", [] { return Action::setActiveStream(std::string("s-1")); },
       true},
      {"uploads on", [] { return Action::updateStream(streamTakingPictures(true)); }, false},
      {"no stream again: unchanged", [] { return Action::setActiveStream(std::nullopt); }, false},
  };
  const auto controller = open();
  const auto& slot = *controller->eventInputView()->actionButtonContainer();
  // The steps build on each other. Uploads on or off hide or show the slot, while closing the
  // stream leaves it as it was.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    dispatch(s.action());
    EXPECT_EQ(slot.isHidden(), s.hidden);
  }
}

TEST_F(InputControllerTest, AnAttachmentViewIsPinnedToTheSlotsFourEdgesAndTakesTouches) {
  const auto controller = open();
  const auto& slot = controller->eventInputView()->actionButtonContainer();
  const auto first = std::make_shared<ui::View>();
  // Interaction starts disabled so the later check can show that turning uploads on enables it.
  first->setUserInteractionEnabled(false);
  controller->setAttachmentView(first);
  EXPECT_EQ(first->superview(), slot);
  std::vector<ui::LayoutAttribute> pinned;
  // Only the slot's constraints whose first item is the new view are collected, in the order they
  // were added: top, bottom, left and right.
  for (const auto& c : slot->constraints()) {
    if (c->firstItem() != first) continue;
    EXPECT_EQ(c->secondItem(), slot);
    EXPECT_EQ(c->firstAttribute(), c->secondAttribute());
    EXPECT_EQ(c->constant(), 0);
    pinned.push_back(c->firstAttribute());
  }
  EXPECT_EQ(pinned, (std::vector<ui::LayoutAttribute>{
                        ui::LayoutAttribute::top, ui::LayoutAttribute::bottom,
                        ui::LayoutAttribute::left, ui::LayoutAttribute::right}));
  dispatch(Action::updateStream(streamTakingPictures(true)));
  EXPECT_TRUE(first->isUserInteractionEnabled());
  // A new one takes the old one's place.
  const auto second = std::make_shared<ui::View>();
  controller->setAttachmentView(second);
  // Setting a second view removes the first, leaving the new one as the slot's only subview.
  EXPECT_EQ(first->superview(), nullptr);
  EXPECT_EQ(slot->subviews(), (std::vector<ui::ViewPtr>{second}));
}

TEST_F(InputControllerTest, LeavingTheScreenPutsTheKeyboardAwayAndAReleasedControllerHearsNothing) {
  std::weak_ptr<Controller> gone;
  {
    const auto controller = open();
    auto& field = *controller->eventInputView()->textView();
    ASSERT_TRUE(drive::focus(field));
    // Leaving the screen resigns the field's first responder.
    controller->viewWillDisappear(false);
    EXPECT_FALSE(field.isFirstResponder());
    // Starts the names and their three-second timer while the controller is still alive.
    dispatch(Action::participantsTyping("s-1", {"Dr Who"}, true));
    controller->removeFromParent();
    controller->view()->removeFromSuperview();
    // The local `controller` is the last strong reference, so the expiry check proves neither the
    // store nor the timer keeps the controller alive.
    gone = controller;
  }
  EXPECT_TRUE(gone.expired());
  drive::advance(5);
  // Five seconds later only the starting notice exists, so the timer went with the controller.
  EXPECT_EQ(recorder_->cases<Action::ParticipantsTyping>().size(), 1U) << "the timer went too";
}

}  // namespace stream_event_input_test
}  // namespace halvoran::conversation
