/*
 * Unit tests of the home screen over HomeScreenFixture: each case builds an app State with the
 * fixture's helpers, opens the home either in a window through open or detached through detach,
 * then drives taps or calls the home's handlers directly and settles. Checks read the navigation
 * stack, any presented form sheet, the stream activations and message loads the fixture recorded,
 * the card analytics events and the home's pending flags. The device idiom is set per case, and
 * the destructor puts it back to phone. Baselines taken before each tap keep earlier effects out
 * of the comparisons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversation/EncounterViewController.h"
#include "forms/modal/AMModalVC.h"
#include "model/CostAndQuality.h"
#include "records/care/CostAndQualityVC.h"
#include "records/goals/PatientGoalsViewController.h"
#include "records/labs/PatientLabsViewController.h"
#include "records/notifications/InAppNotificationsViewController.h"
#include "shell/HomeScreenFixture.h"
#include "support/core/CapturedLog.h"

namespace halvoran::shell {
namespace home_actions_test {

namespace drive = ui::test_support;
using core::App::State;
using Home = PatientStreamPickerViewController;
using home_screen_fixture::customer;
using home_screen_fixture::dependentOf;
using home_screen_fixture::homeState;
using home_screen_fixture::patient;
using home_screen_fixture::stream;

// Stream "c" gets 202 as the second argument of stream, and any other id gets 1. 202 is also the
// dependent id the tests below pass to dependentOf.
std::shared_ptr<const model::MembershipStream> openStreamOf(const std::string& id) {
  return std::make_shared<const model::MembershipStream>(stream(id, id == "c" ? 202 : 1));
}

// Takes the state by value and returns that copy with an open event stream over the given id's
// stream.
State withActive(State state, const std::string& id) {
  state.activeStream = core::EventStream::State(openStreamOf(id));
  return state;
}

// The patient with care guidance and an organisation with every card.
std::shared_ptr<model::Patient> carePatient(bool streams = true) {
  auto user = patient(streams, true);
  // Care guidance with a title, a body and a sign-on URL. CardScreensCarryTheirData checks the URL
  // on the care screen.
  auto care = std::make_shared<model::CostAndQuality>();
  care->title = "Find care near you";
  care->body = "Compare prices.";
  care->ssoURL = "https://care.example.test/sso";
  user->costAndQuality = std::move(care);
  return user;
}

class HomeActionsTest : public home_screen_fixture::HomeScreenFixture {
 protected:
  // Several cases switch to a pad, so resetting the idiom here keeps the next test from starting
  // on a pad.
  ~HomeActionsTest() override { drive::setIdiom(ui::UserInterfaceIdiom::phone); }

  // The streams whose first page of events was asked for, in order.
  std::vector<std::string> eventLoads() const {
    std::vector<std::string> out;
    for (const auto& request : session_->requests()) {
      // Takes the text between "/streams/" (9 characters, hence the offsets) and "/messages". For
      // example, ".../streams/b/messages?limit=100" yields "b"; URLs without both parts are
      // skipped.
      const auto at = request.url.find("/streams/");
      const auto end = request.url.find("/messages");
      if (at == std::string::npos || end == std::string::npos) continue;
      out.push_back(request.url.substr(at + 9, end - at - 9));
    }
    return out;
  }

  // How many conversation screens the home's navigation stack holds.
  std::size_t conversations() const {
    std::size_t count = 0;
    for (const auto& c : navigation_->viewControllers()) {
      count += std::dynamic_pointer_cast<conversation::EncounterViewController>(c) != nullptr;
    }
    return count;
  }

  void tap(std::size_t section, std::size_t row = 0) {
    // Calls the delegate directly, then settles so any push, presentation or load the tap starts
    // is finished before the checks.
    home_->didSelectRowAt(*home_->tableView(), ui::IndexPath{section, row});
    drive::settle();
  }

  // The home in a navigation controller outside any window: it never appears, so it follows no
  // state and its flags change only through the calls a test makes.
  void detach(State state) {
    start(std::move(state));
    home_ = std::make_shared<home_screen_fixture::CountingHome>(
        uikit::StyledTableView::make({}, ui::TableViewStyle::grouped), analytics_);
    navigation_ = ui::NavigationController::make(home_);
    // Loading the view creates the table, so direct handler calls can use it without a window.
    home_->loadViewIfNeeded();
  }

  // The home's own card events ("patient_stream_selector"), as sent.
  std::vector<boost::json::value> cardEvents() const {
    std::vector<boost::json::value> out;
    for (const auto& event : analytics_->events) {
      // Events with no metadata or no page_name are skipped.
      const auto* metadata = event.if_contains("metadata");
      const auto* page = metadata ? metadata->as_object().if_contains("page_name") : nullptr;
      if (page && page->as_string() == "patient_stream_selector") {
        out.emplace_back(event);
      }
    }
    return out;
  }
};

boost::json::value cardEvent(const std::string& activity, const std::string& button,
                             const std::string& patientType) {
  // Builds the exact event the home should send for a card: the activity, the button, and whether
  // the shown person is the patient or a dependent.
  boost::json::object metadata{{"page_name", "patient_stream_selector"},
                               {"patient_type", patientType},
                               {"activity_type", activity},
                               {"button_type", button}};
  return boost::json::object{{"event_name", "product_patient_care"},
                             {"metadata", std::move(metadata)}};
}

// A phone pushes one conversation for a tapped card; a pad leaves an already open stream alone
// and pushes nothing for another one.
TEST_F(HomeActionsTest, StreamCardTapsOpenTheStreamAndPushAConversationOnAPhone) {
  // open is the stream already active before the home opens. selected is the row the table should
  // then show as selected, activations are the stream ids the tap activates, loads says whether
  // the tap asks for messages, and conversations is the number of encounter screens left on the
  // stack.
  struct Case {
    std::string name;
    bool pad;
    std::optional<std::string> open;
    std::size_t row;
    std::optional<ui::IndexPath> selected;
    std::vector<std::string> activations;
    bool loads;
    std::size_t conversations;
  };
  // In the last case the pad taps row 0, the stream its first delivery already opened. So nothing
  // is activated or loaded, and row 0 stays selected.
  const Case cases[] = {
      {"phone, another stream", false, std::nullopt, 1, ui::IndexPath{0, 1}, {"b"}, true, 1},
      {"phone, the open stream", false, "b", 1, ui::IndexPath{0, 1}, {"b"}, true, 1},
      // A pad opens the shown person's first stream, "a", with the first delivery.
      {"pad, another stream", true, std::nullopt, 1, ui::IndexPath{0, 1}, {"b"}, true, 0},
      {"pad, the open stream", true, std::nullopt, 0, ui::IndexPath{0, 0}, {}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drive::setIdiom(c.pad ? ui::UserInterfaceIdiom::pad : ui::UserInterfaceIdiom::phone);
    auto state = homeState(patient());
    if (c.open) state = withActive(std::move(state), *c.open);
    // The second argument puts pad cases inside the split layout, where no conversation is pushed.
    open(std::move(state), c.pad);
    drive::settle();
    // A phone opened a conversation for the stream already open; back to the home first.
    navigation_->popToRootViewController(false);
    drive::settle();
    // Counts are taken before the tap so only what the tap adds is compared; the activations slice
    // below starts at this count.
    const auto loadsBefore = eventLoads().size();
    const auto activationsBefore = activations_->streams().size();
    tap(Home::streams, c.row);
    EXPECT_EQ(home_->tableView()->indexPathForSelectedRow(), c.selected);
    const auto activations = activations_->streams();
    EXPECT_EQ(std::vector<std::string>(
                  activations.begin() + static_cast<std::ptrdiff_t>(activationsBefore),
                  activations.end()),
              c.activations);
    EXPECT_EQ(eventLoads().size() > loadsBefore, c.loads);
    EXPECT_EQ(conversations(), c.conversations);
    // Another version of the same open stream while the conversation shows pushes nothing.
    dispatch(
        core::EventStream::Action::setActiveStream(c.activations.empty() ? "b" : c.activations[0]));
    drive::settle();
    // Re-dispatching the same id, or "b" when the tap activated nothing, must leave the
    // conversation count unchanged.
    EXPECT_EQ(conversations(), c.conversations);
    // Releases this case's window before the next case opens its own home.
    window_.reset();
  }
}

TEST_F(HomeActionsTest, AStreamCardThatIsNotThereDoesNothing) {
  open(homeState(patient()));
  // Row 5 is past the stream rows and section 7 is past the table; neither activates a stream or
  // pushes, so only the home stays on the stack.
  tap(Home::streams, 5);
  tap(7);
  EXPECT_TRUE(activations_->streams().empty());
  EXPECT_EQ(navigation_->viewControllers().size(), 1U);
}

// An open stream is loaded and shown once per appearance of the home, and again when it changes.
TEST_F(HomeActionsTest, AnActiveStreamChangeLoadsItAndPushesAConversationOnce) {
  // previous and now give the active stream ids of the previous and current states. handled means
  // the home already handled one change before the call, and conversationOnTop puts an encounter
  // screen on top first.
  struct Case {
    std::string name;
    std::optional<std::string> previous;  // no previous state when absent
    std::optional<std::string> now;       // no open stream when absent
    bool handled;
    bool conversationOnTop;
    bool loads;
    bool pushes;
  };
  // The rows show the rule. With no previous state the stream always loads and pushes. The same id
  // is skipped only once it has been handled, and another id loads even when handled. An empty or
  // absent id does nothing, and with an encounter on top the stream still loads but no second
  // encounter is pushed.
  const Case cases[] = {
      {"no previous state", std::nullopt, "b", false, false, true, true},
      {"no previous state, already handled", std::nullopt, "b", true, false, true, true},
      {"same id, not yet handled", "b", "b", false, false, true, true},
      {"same id, handled", "b", "b", true, false, false, false},
      {"another id, handled", "a", "b", true, false, true, true},
      {"an empty id", "a", "", false, false, false, false},
      {"no open stream", "a", std::nullopt, false, false, false, false},
      {"the conversation on top", "a", "b", false, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh detached home with "b" open in the store.
    detach(withActive(homeState(patient()), "b"));
    if (c.handled) {
      // Handling the store's state once with no previous state sets the flag; popping the pushed
      // conversation then leaves only the home.
      home_->activeStreamDidChange(*store_->state(), nullptr);
      drive::settle();
      navigation_->popToRootViewController(false);
    }
    if (c.conversationOnTop) {
      navigation_->pushViewController(conversation::EncounterViewController::make(), false);
    }
    const auto stackBefore = navigation_->viewControllers().size();
    const auto loadsBefore = eventLoads().size();
    const auto previous =
        c.previous ? std::make_shared<const State>(withActive(homeState(patient()), *c.previous))
                   : nullptr;
    auto now = homeState(patient());
    if (c.now) now = withActive(std::move(now), *c.now);
    home_->activeStreamDidChange(now, previous);
    drive::settle();
    EXPECT_EQ(eventLoads().size() > loadsBefore, c.loads);
    // The stack grows by exactly one when the case pushes, and that screen must be an encounter
    // with the handled flag now set.
    EXPECT_EQ(navigation_->viewControllers().size(), stackBefore + (c.pushes ? 1 : 0));
    if (c.pushes) {
      EXPECT_NE(std::dynamic_pointer_cast<conversation::EncounterViewController>(
                    navigation_->topViewController()),
                nullptr);
      EXPECT_TRUE(home_->handledActiveStreamAfterInitialization());
    }
  }
}

// Inside the split layout the conversation stands in the second column: nothing is pushed.
TEST_F(HomeActionsTest, ShowEncounterPushesOnlyOutsideTheSplitLayout) {
  for (const bool inSplit : {false, true}) {
    SCOPED_TRACE(inSplit ? "split" : "phone");
    open(homeState(patient()), inSplit);
    home_->showEncounter();
    drive::settle();
    EXPECT_EQ(conversations(), inSplit ? 0U : 1U);
    window_.reset();
  }
}

// On a pad, choosing a person opens their first stream; a phone opens nothing.
TEST_F(HomeActionsTest, APadOpensTheShownPersonsFirstStream) {
  for (const bool pad : {false, true}) {
    SCOPED_TRACE(pad ? "pad" : "phone");
    drive::setIdiom(pad ? ui::UserInterfaceIdiom::pad : ui::UserInterfaceIdiom::phone);
    // first holds the activations from opening, so only the change of person is compared below.
    const auto user = patient();
    open(homeState(user), pad);
    const auto first = activations_->streams();
    // Showing dependent 202 must activate only "c" on a pad and nothing on a phone.
    edit([tim = dependentOf(*user, 202)](State& s) {
      s.currentDependent = core::Version<State::DependentPtr>(tim);
    });
    drive::settle();
    const auto opened = activations_->streams();
    EXPECT_EQ(std::vector<std::string>(opened.begin() + static_cast<std::ptrdiff_t>(first.size()),
                                       opened.end()),
              pad ? std::vector<std::string>{"c"} : std::vector<std::string>{});
    if (pad) {
      EXPECT_FALSE(eventLoads().empty());
    }
    window_.reset();
  }
}

// Each card opens its screen with the shown person's id and sends its event; a card whose data is
// missing opens and sends nothing.
TEST_F(HomeActionsTest, CardsOpenTheirScreensAndSendTheirEvents) {
  struct Case {
    std::string name;
    // state is a factory so every open gets a new State, since each case runs once on a phone and
    // once on a pad.
    std::function<State()> state;
    Home::Section card;
    // "<screen> <title> <patient id>" of the screen shown; empty when none.
    std::string screen;
    std::vector<boost::json::value> events;
  };
  // Both states use customer(true, true); dependentState also shows dependent 202 of the care
  // patient.
  const auto careState = [] { return homeState(carePatient(), nullptr, customer(true, true)); };
  const auto dependentState = [] {
    const auto user = carePatient();
    return homeState(user, dependentOf(*user, 202), customer(true, true));
  };
  // Care guidance keeps the patient's id 1 and patient_type "patient" even when a dependent is
  // shown, while goals and labs switch to 202 and "dependent". The last four rows lack guidance, a
  // stream card, a customer or a user, and expect no screen and no event.
  const Case cases[] = {
      {"care guidance",
       careState,
       Home::costAndQuality,
       "care In Person Care 1",
       {cardEvent("cost_and_quality", "care_guidance_card", "patient")}},
      {"care guidance while a dependent is shown: still the patient's",
       dependentState,
       Home::costAndQuality,
       "care In Person Care 1",
       {cardEvent("cost_and_quality", "care_guidance_card", "patient")}},
      {"goals",
       careState,
       Home::goals,
       "goals Health Goals 1",
       {cardEvent("patient_goals", "goals_card", "patient")}},
      {"goals of a dependent",
       dependentState,
       Home::goals,
       "goals Health Goals 202",
       {cardEvent("patient_goals", "goals_card", "dependent")}},
      {"labs",
       careState,
       Home::medicalRecords,
       "labs Labs 1",
       {cardEvent("patient_labs", "labs_card", "patient")}},
      {"labs of a dependent",
       dependentState,
       Home::medicalRecords,
       "labs Labs 202",
       {cardEvent("patient_labs", "labs_card", "dependent")}},
      {"care guidance without guidance",
       [] { return homeState(patient(), nullptr, customer(true, true)); },
       Home::costAndQuality,
       "",
       {}},
      {"care guidance without a stream card",
       [] { return homeState(carePatient(false), nullptr, customer(true, true)); },
       Home::costAndQuality,
       "",
       {}},
      {"goals without a customer", [] { return homeState(carePatient()); }, Home::goals, "", {}},
      {"labs with nobody signed in",
       [] { return homeState(nullptr); },
       Home::medicalRecords,
       "",
       {}},
  };
  for (const bool pad : {false, true}) {
    drive::setIdiom(pad ? ui::UserInterfaceIdiom::pad : ui::UserInterfaceIdiom::phone);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name + (pad ? " on a pad" : " on a phone"));
      // Cleared so only this case's card events are compared.
      analytics_->events.clear();
      open(c.state());
      drive::settle();
      // A pad has opened a conversation for the first stream by now.
      const auto stackBefore = navigation_->viewControllers().size();
      tap(c.card);
      // A phone pushes the card's screen, so shown is the new top only when the stack grew; on a
      // pad the screen sits in a presented form sheet instead.
      ui::ViewControllerPtr shown = navigation_->viewControllers().size() > stackBefore
                                        ? navigation_->topViewController()
                                        : nullptr;
      const auto wrapper = std::dynamic_pointer_cast<ui::NavigationController>(
          navigation_->presentedViewController());
      EXPECT_EQ(shown && pad, false) << "a pad pushes nothing";
      EXPECT_EQ(wrapper && !pad, false) << "a phone presents nothing";
      if (wrapper) {
        EXPECT_EQ(wrapper->modalPresentationStyle(), ui::ModalPresentationStyle::formSheet);
        shown = wrapper->topViewController();
      }
      std::string seen;
      // Builds "<screen> <title> <patient id>", for example "care In Person Care 1" for the care
      // screen titled In Person Care of patient 1. Any other screen leaves the string empty.
      if (const auto care = std::dynamic_pointer_cast<records::CostAndQualityVC>(shown)) {
        seen = "care " + care->title().value_or("") + " " + std::to_string(care->patientId());
      } else if (const auto g =
                     std::dynamic_pointer_cast<records::PatientGoalsViewController>(shown)) {
        seen = "goals " + g->title().value_or("") + " " + std::to_string(g->patientId());
      } else if (const auto l =
                     std::dynamic_pointer_cast<records::PatientLabsViewController>(shown)) {
        seen = "labs " + l->title().value_or("") + " " + std::to_string(l->patientId());
      }
      EXPECT_EQ(seen, c.screen);
      // Vector equality also checks the order, and that no extra card event was sent.
      EXPECT_EQ(cardEvents(), c.events);
      window_.reset();
    }
  }
}

TEST_F(HomeActionsTest, CardScreensCarryTheirData) {
  // Copies customer(true, true) and sets its goals empty-state text, which the goals screen must
  // carry.
  auto org = std::make_shared<model::Customer>(*customer(true, true));
  org->emptyStatePatientGoalsText = "No goals yet.";
  open(homeState(carePatient(), nullptr, org));
  tap(Home::goals);
  const auto goals = std::dynamic_pointer_cast<records::PatientGoalsViewController>(
      navigation_->topViewController());
  ASSERT_NE(goals, nullptr);
  EXPECT_EQ(goals->emptyStatePatientGoalsText(), "No goals yet.");
  // Goes back to the home so the care screen becomes the top after the next tap.
  navigation_->popToRootViewController(false);
  drive::settle();
  tap(Home::costAndQuality);
  const auto care =
      std::dynamic_pointer_cast<records::CostAndQualityVC>(navigation_->topViewController());
  ASSERT_NE(care, nullptr);
  // The care screen gets "a" as its main stream id and the URL set by carePatient.
  EXPECT_EQ(care->mainStreamId(), "a");
  EXPECT_EQ(care->ssoURL(), "https://care.example.test/sso");
}

std::shared_ptr<const model::Customer> organisation(bool labs, bool notifications) {
  // Copies customer(true, labs) and sets whether in-app notifications are enabled, giving the labs
  // and notification combinations used below.
  auto made = std::make_shared<model::Customer>(*customer(true, labs));
  made->inAppNotificationsEnabled = notifications;
  return made;
}

// What the home shows above itself: the pushed screen, then the presented one ("labs", "centre").
std::vector<std::string> shownAbove(const ui::NavigationController& navigation) {
  const auto name = [](const ui::ViewControllerPtr& c) -> std::string {
    if (std::dynamic_pointer_cast<records::PatientLabsViewController>(c)) return "labs";
    if (std::dynamic_pointer_cast<records::InAppNotificationsViewController>(c)) return "centre";
    return "other";
  };
  std::vector<std::string> out;
  // A pushed screen counts only when the stack holds more than the home. A presented one must be a
  // form sheet, which is checked here for every caller.
  if (navigation.viewControllers().size() > 1) out.push_back(name(navigation.topViewController()));
  if (const auto wrapper = std::dynamic_pointer_cast<ui::NavigationController>(
          navigation.presentedViewController())) {
    EXPECT_EQ(wrapper->modalPresentationStyle(), ui::ModalPresentationStyle::formSheet);
    out.push_back(name(wrapper->topViewController()));
  }
  return out;
}

// A request the home cannot serve yet stays for the next delivery and skips only its own step:
// the other request and the recording of the delivery still happen.
TEST_F(HomeActionsTest, PendingRequestsOpenTheirScreensOnceTheCustomerAllowsThem) {
  // labsAlreadyBeingOpened serves one labs request first. The Left fields say whether each request
  // still stands in the store afterwards, and labsHandlingAfter is the home's pending-labs flag at
  // the end.
  struct Case {
    std::string name;
    bool pad;
    std::shared_ptr<const model::Customer> org;
    bool labsAlreadyBeingOpened;
    std::vector<std::string> shown;
    bool labsRequestLeft;
    bool centreRequestLeft;
    bool labsHandlingAfter;
  };
  // On a phone, serving a labs request clears the request and leaves the pending flag set, while
  // on a pad the flag clears at once. A request that cannot be served stays in the store, and
  // while the flag is still set a new labs request is left waiting too.
  const Case cases[] = {
      {"no customer", false, nullptr, false, {}, true, true, false},
      {"both off", false, organisation(false, false), false, {}, true, true, false},
      {"labs off, notifications on",
       false,
       organisation(false, true),
       false,
       {"centre"},
       true,
       false,
       false},
      {"labs on, notifications off",
       false,
       organisation(true, false),
       false,
       {"labs"},
       false,
       true,
       true},
      {"both on: labs pushed, the centre over them",
       false,
       organisation(true, true),
       false,
       {"labs", "centre"},
       false,
       false,
       true},
      {"labs on a pad: the flag clears at once",
       true,
       organisation(true, false),
       false,
       {"labs"},
       false,
       true,
       false},
      {"notifications on a pad",
       true,
       organisation(false, true),
       false,
       {"centre"},
       true,
       false,
       false},
      {"labs already being opened", false, organisation(true, false), true, {}, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drive::setIdiom(c.pad ? ui::UserInterfaceIdiom::pad : ui::UserInterfaceIdiom::phone);
    detach(homeState(patient(), nullptr, c.org));
    if (c.labsAlreadyBeingOpened) {
      dispatch(core::App::Action::navigateToLabsNext(true));
      // The first request is served through handleStateUpdate, then the labs are popped: the stack
      // is the home again, but the flag stays set.
      home_->handleStateUpdate(store_->state(), nullptr);
      drive::settle();
      navigation_->popToRootViewController(false);
    }
    analytics_->events.clear();
    // Both requests are in the store before a single delivery, so one handleStateUpdate must serve
    // either or both.
    dispatch(core::App::Action::navigateToLabsNext(true));
    dispatch(core::App::Action::navigateToNotificationCenterNext(true));
    const auto delivered = store_->state();
    home_->handleStateUpdate(delivered, nullptr);
    drive::settle();
    EXPECT_EQ(shownAbove(*navigation_), c.shown);
    EXPECT_EQ(store_->state()->navigateToLabs.value(), c.labsRequestLeft);
    EXPECT_EQ(store_->state()->navigateToNotificationCenter.value(), c.centreRequestLeft);
    EXPECT_EQ(home_->handlePendingLabsNotificationAfterInitialization(), c.labsHandlingAfter);
    EXPECT_FALSE(home_->handlePendingInAppNotificationAfterInitialization());
    // prevState must be the very pointer delivered, whatever was served.
    EXPECT_EQ(home_->prevState(), delivered) << "the delivery is always recorded";
    // The number of card events must match the number of "labs" entries in shown: 1 when the labs
    // opened, 0 otherwise.
    EXPECT_EQ(cardEvents().size(), static_cast<std::size_t>(std::count(
                                       c.shown.begin(), c.shown.end(), std::string("labs"))))
        << "only the labs send a card event";
  }
}

// A request served while nobody is shown opens nothing, and does not turn away the next one.
TEST_F(HomeActionsTest, ANotificationCentreRequestWithNobodyShownLeavesTheNextOneServed) {
  // With nobody signed in and notifications on, the first request opens nothing and sets no
  // pending flag. After the patient signs in, a second request delivered with the recorded
  // prevState opens the centre.
  detach(homeState(nullptr, nullptr, organisation(false, true)));
  dispatch(core::App::Action::navigateToNotificationCenterNext(true));
  home_->handleStateUpdate(store_->state(), nullptr);
  drive::settle();
  EXPECT_TRUE(shownAbove(*navigation_).empty());
  EXPECT_FALSE(home_->handlePendingInAppNotificationAfterInitialization());
  edit([](State& s) { s.currentUser = core::Version<State::UserPtr>(patient()); });
  dispatch(core::App::Action::navigateToNotificationCenterNext(true));
  home_->handleStateUpdate(store_->state(), home_->prevState());
  drive::settle();
  EXPECT_EQ(shownAbove(*navigation_), std::vector<std::string>{"centre"});
}

// On every device a form sheet with the shown person's centre; no card event.
TEST_F(HomeActionsTest, TheNotificationCentreIsAFormSheetForTheShownPerson) {
  struct Case {
    std::string name;
    bool pad;
    bool dependentShown;
    bool signedIn;
    // patientId is the id the centre should carry, or none when no centre is expected.
    std::optional<std::int64_t> patientId;
  };
  const Case cases[] = {
      {"phone", false, false, true, 1},
      {"pad", true, false, true, 1},
      {"a dependent shown", false, true, true, 202},
      {"nobody signed in", false, false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drive::setIdiom(c.pad ? ui::UserInterfaceIdiom::pad : ui::UserInterfaceIdiom::phone);
    const auto user = c.signedIn ? patient() : nullptr;
    // dependentOf dereferences user only when a dependent is shown, and no case without a user
    // asks for one.
    open(homeState(user, c.dependentShown ? dependentOf(*user, 202) : nullptr));
    drive::settle();
    const auto stackBefore = navigation_->viewControllers().size();
    home_->showNotificationCenter();
    drive::settle();
    EXPECT_EQ(navigation_->viewControllers().size(), stackBefore) << "nothing is pushed";
    const auto wrapper =
        std::dynamic_pointer_cast<ui::NavigationController>(navigation_->presentedViewController());
    const auto centre = std::dynamic_pointer_cast<records::InAppNotificationsViewController>(
        wrapper ? wrapper->topViewController() : nullptr);
    // Compares as optionals, so a centre shown while nobody is signed in would fail against
    // nullopt.
    EXPECT_EQ(centre ? std::optional(centre->patientId()) : std::nullopt, c.patientId);
    if (wrapper) {
      EXPECT_EQ(wrapper->modalPresentationStyle(), ui::ModalPresentationStyle::formSheet);
    }
    EXPECT_TRUE(cardEvents().empty());
    window_.reset();
  }
}

// Through the home's own subscription: the labs cover the home, which stops following the state.
TEST_F(HomeActionsTest, ALabsRequestReachingTheShownHomePushesTheLabsOnce) {
  // Opened in a window, the home gets the request through its own subscription after settle, not
  // through a direct call. The stack then holds the home and the labs, the request is cleared, and
  // one labs card event is sent.
  open(homeState(patient(), nullptr, customer(true, true)));
  dispatch(core::App::Action::navigateToLabsNext(true));
  drive::settle();
  EXPECT_NE(std::dynamic_pointer_cast<records::PatientLabsViewController>(
                navigation_->topViewController()),
            nullptr);
  EXPECT_EQ(navigation_->viewControllers().size(), 2U);
  EXPECT_FALSE(store_->state()->navigateToLabs.value());
  EXPECT_EQ(cardEvents(),
            std::vector<boost::json::value>{cardEvent("patient_labs", "labs_card", "patient")});
}

TEST_F(HomeActionsTest, APatientAskedForAnEmailGetsTheFormAndTheLogNamesOnlyTheId) {
  for (const bool required : {true, false}) {
    SCOPED_TRACE(required ? "required" : "not required");
    // Captures debug-level log messages for this case only.
    test_support::CapturedLog log(HalvoranLogLevel::debug);
    auto user = patient();
    user->name = "Ada Lovelace";
    user->email = "ada@example.test";
    user->emailCollectionRequired = required;
    open(homeState(user));
    const auto modal =
        std::dynamic_pointer_cast<forms::AMModalVC>(home_->presentedViewController());
    // The modal is presented only when e-mail collection is required, over the current context and
    // with a cross-dissolve.
    EXPECT_EQ(modal != nullptr, required);
    if (modal) {
      EXPECT_EQ(modal->modalPresentationStyle(), ui::ModalPresentationStyle::overCurrentContext);
      EXPECT_EQ(modal->modalTransitionStyle(), ui::ModalTransitionStyle::crossDissolve);
    }
    std::vector<std::string> checks;
    // Exactly one message about the e-mail collection check is logged either way, naming the user
    // as "user 1" and never by name or address.
    for (const auto& message : log.messages()) {
      if (message.find("e-mail collection") == std::string::npos) continue;
      checks.push_back(message);
      EXPECT_EQ(message.find("Ada"), std::string::npos);
      EXPECT_EQ(message.find("ada@example.test"), std::string::npos);
    }
    ASSERT_EQ(checks.size(), 1U);
    EXPECT_NE(checks[0].find("user 1"), std::string::npos) << checks[0];
    window_.reset();
  }
}

}  // namespace home_actions_test
}  // namespace halvoran::shell
