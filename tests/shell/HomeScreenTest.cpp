#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/streams/StreamCards.h"
#include "model/Customer.h"
#include "model/Patient.h"
#include "net/ApiService.h"
#include "net/NetworkApiGateway.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/SplitViewController.h"
#include "platform/ui/controller/TransitionCoordinator.h"
#include "platform/ui/values/Font.h"
#include "shell/UserHeaderFixture.h"
#include "shell/cards/SimplifiedCardCell.h"
#include "shell/home/PatientStreamPickerViewController.h"
#include "shell/home/StreamCardCell.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/core/SilentHostDelegate.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::shell {
namespace home_screen_test {

namespace drive = ui::test_support;
using core::App::State;
using Home = PatientStreamPickerViewController;

using user_header_fixture::StateEdits;

// Records every typing notice that reaches the store.
class TypingRecorder final : public core::Reducer<State> {
 public:
  std::vector<std::string> typingNotices() const {
    const std::lock_guard lock(mutex_);
    return notices_;
  }
  State handle(const core::Action& action, State state) const override {
    const auto* stream = action.as<core::EventStream::Action>();
    const auto* typing =
        stream ? stream->as<core::EventStream::Action::ParticipantsTyping>() : nullptr;
    if (!typing) return state;
    const std::lock_guard lock(mutex_);
    notices_.push_back(typing->streamId + (typing->isTyping ? " on" : " off") +
                       (typing->names.empty() ? "" : " named"));
    return state;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::vector<std::string> notices_;
};

// The home, recording which reactions ran.
class CountingHome final : public Home {
 public:
  explicit CountingHome(std::shared_ptr<ui::TableView> table)
      : Home(Tag{}, Home::scheduledTimerFactory(), std::move(table)) {}
  void streamViewModelsDidChange(const State& state) override {
    ran.push_back("models");
    Home::streamViewModelsDidChange(state);
  }
  void currentDependentDidChange(const State& state) override {
    ran.push_back("dependent");
    Home::currentDependentDidChange(state);
  }
  void activeStreamDidChange(const State& state, const StatePtr& previous) override {
    ran.push_back("active stream");
    Home::activeStreamDidChange(state, previous);
  }
  void currentUserDidChange(const State& state) override {
    ran.push_back("user");
    Home::currentUserDidChange(state);
  }
  void customerDidChange() override {
    ran.push_back("customer");
    Home::customerDidChange();
  }
  std::vector<std::string> ran;
};

struct ReviewDelegate final : test_support::SilentHostDelegate {
  void requestInAppReview() override { ++reviews; }
  int reviews = 0;
};

model::MembershipStream stream(const std::string& id, std::int64_t patientId) {
  auto made = *test_support::makeStream(id, patientId, test_support::EncounterLook::none);
  made.plan.name = "Plan " + id;
  return made;
}

std::shared_ptr<const model::Dependent> dependent(std::int64_t id,
                                                  std::vector<std::string> streams = {}) {
  auto made = std::make_shared<model::Dependent>(*test_support::makeDependent(id));
  for (const auto& s : streams) made->streams.push_back(stream(s, id));
  return made;
}

// Patient 1 with streams "a" and "b" (none when `streams` is false); dependent 202 with stream
// "c", dependent 303 without streams.
std::shared_ptr<model::Patient> patient(bool streams = true, bool careGuidance = false) {
  auto made = std::make_shared<model::Patient>(
      *test_support::makePatient(1, {dependent(202, {"c"}), dependent(303)}));
  if (streams) made->streams = {stream("a", 1), stream("b", 1)};
  if (careGuidance) made->costAndQuality = std::make_shared<model::CostAndQuality>();
  return made;
}

std::shared_ptr<const model::Customer> customer(bool goals, bool labs, bool review = false) {
  auto made = std::make_shared<model::Customer>();
  made->id = 7;
  made->patientGoalsEnabled = goals;
  made->labOrderingEnabled = labs;
  made->inAppReviewEnabled = review;
  made->noStreamsAccessMessage = "Call 555-0100 for care.";
  return made;
}

// `user` signed in with their cards built, `shown` chosen, `org` as the customer.
State homeState(std::shared_ptr<const model::Patient> user,
                std::shared_ptr<const model::Dependent> shown = nullptr,
                std::shared_ptr<const model::Customer> org = nullptr) {
  auto state = test_support::signedIn(user, std::move(shown));
  if (user) {
    state.models.edit().streamViewModels =
        core::Version(core::rebuildStreamCards(*user, {}, test_support::FixedClock().now()));
  }
  state.customer = core::Version<State::CustomerPtr>(std::move(org));
  return state;
}

const std::shared_ptr<const model::Dependent>& dependentOf(const model::Patient& user,
                                                           std::int64_t id) {
  for (const auto& d : user.dependents) {
    if (d->id == id) return d;
  }
  throw std::logic_error("no such dependent");
}

// The home as the root controller shows it on a phone: the first screen of a navigation
// controller in a key window, over the real store and effects on a scripted session that refuses
// the customer asked for on appearing.
class HomeScreenTest : public ::testing::Test {
 protected:
  HomeScreenTest() {
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    uikit::registerBundleImages();
    previousPorts_ = uikit::installedEffectPorts();
  }
  ~HomeScreenTest() override {
    window_.reset();
    uikit::installEffectPorts(previousPorts_);
    uikit::ThemeConfiguration::useContainer(nullptr);
    platform::ResourceBundle::setPath(std::nullopt);
  }

  void start(State state) {
    // Every customer request the home makes is refused, so the state's customer stays.
    for (int i = 0; i < 20; ++i) session_->script(testing_net::httpAnswer(404));
    store_ = std::make_shared<core::AppStore>(
        std::make_shared<const core::CombinedReducer<State>>(std::vector<core::ReducerPtr>{
            core::makeMainReducers(env_.runtime()->dateProvider()), edits_, typing_}),
        std::move(state), "home.state", std::vector<core::MiddlewarePtr>{}, false, env_.runtime());
    auto service = std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
        session_, env_.runtime()->scheduler(), env_.runtime()->globalQueue()));
    container_ = test_support::makeEffectContainer(env_.runtime(), store_, std::move(service));
    uikit::ThemeConfiguration::useContainer(container_.get());
    core::EffectPorts ports;
    ports.mainQueue = env_.runtime()->mainQueue();
    ports.animated = false;
    ports.delegate = [this]() -> std::shared_ptr<HalvoranDelegate> { return delegate_; };
    uikit::installEffectPorts(ports);
  }

  // In a navigation controller as on a phone, or as the first column of a split view.
  std::shared_ptr<CountingHome> open(State state, bool inSplit = false) {
    start(std::move(state));
    home_ = std::make_shared<CountingHome>(
        uikit::StyledTableView::make({}, ui::TableViewStyle::grouped));
    navigation_ = ui::NavigationController::make(home_);
    if (inSplit) {
      const auto split = std::make_shared<ui::SplitViewController>();
      split->setViewControllers({home_, std::make_shared<ui::ViewController>()});
      window_ = drive::makeKeyWindow(split);
    } else {
      window_ = drive::makeKeyWindow(navigation_);
    }
    drive::pump();
    return home_;
  }

  void dispatch(core::Action action) {
    store_->dispatch(std::move(action));
    drive::pump();
  }
  void edit(StateEdits::Edit change) {
    edits_->push(std::move(change));
    dispatch(core::App::Action::userChangedSystemFont());
  }
  // Covers the home with another screen and takes it away again, running `meanwhile` between.
  void leaveAndReturn(const std::function<void()>& meanwhile) {
    navigation_->pushViewController(std::make_shared<ui::ViewController>(), false);
    drive::pump();
    home_->ran.clear();
    meanwhile();
    navigation_->popViewController(false);
    drive::pump();
  }

  drive::UiEnvironment env_;
  std::shared_ptr<testing_net::FakeURLSession> session_ =
      std::make_shared<testing_net::FakeURLSession>(env_.runtime());
  std::shared_ptr<StateEdits> edits_ = std::make_shared<StateEdits>();
  std::shared_ptr<TypingRecorder> typing_ = std::make_shared<TypingRecorder>();
  std::shared_ptr<core::AppStore> store_;
  std::unique_ptr<core::DI> container_;
  core::EffectPorts previousPorts_;
  std::shared_ptr<ReviewDelegate> delegate_ = std::make_shared<ReviewDelegate>();
  std::shared_ptr<CountingHome> home_;
  std::shared_ptr<ui::NavigationController> navigation_;
  std::shared_ptr<ui::Window> window_;
};

// A section as the table shows it: "<title>: <rows>" with the header height, "-" without header.
std::vector<std::string> sections(Home& home) {
  auto& table = *home.tableView();
  std::vector<std::string> out;
  for (std::size_t s = 0; s < 6; ++s) {
    const auto header = std::dynamic_pointer_cast<uikit::DefaultSectionHeader>(
        home.viewForHeaderInSection(table, s));
    const auto height = home.heightForHeaderInSection(table, s).value_or(-99);
    std::string line = header ? header->label()->text().value_or("?") : "-";
    line += " " + std::to_string(table.numberOfRows(s)) + " rows";
    if (height != ui::TableView::automaticDimension) line += ", height " + std::to_string(height);
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> streamRows(Home& home) {
  std::vector<std::string> out;
  auto& table = *home.tableView();
  for (std::size_t row = 0; row < table.numberOfRows(0); ++row) {
    const auto cell =
        std::dynamic_pointer_cast<StreamCardCell>(home.cellForRowAt(table, ui::IndexPath{0, row}));
    out.push_back(cell ? cell->nameLabel()->text().value_or("") : "<not a card>");
  }
  return out;
}

TEST_F(HomeScreenTest, SectionsFollowTheStreamsUserAndCustomer) {
  const std::string none = "- 0 rows, height 0.000000";
  struct Case {
    std::string name;
    std::function<State()> state;
    std::vector<std::string> rows;
    std::vector<std::string> sections;
    bool overlay;
  };
  const Case cases[] = {
      {"the patient's streams, no customer, no care guidance",
       [] { return homeState(patient()); },
       {"Plan a", "Plan b"},
       {"Access Care 2 rows", none, none, none, none, none},
       false},
      {"every card: care guidance, goals and labs",
       [] { return homeState(patient(true, true), nullptr, customer(true, true)); },
       {"Plan a", "Plan b"},
       {"Access Care 2 rows", "In Person Care 1 rows", "Goals 1 rows", "Medical Records 1 rows",
        none, none},
       false},
      {"labs alone",
       [] { return homeState(patient(), nullptr, customer(false, true)); },
       {"Plan a", "Plan b"},
       {"Access Care 2 rows", none, none, "Medical Records 1 rows", none, none},
       false},
      {"a dependent with streams: theirs",
       [] {
         const auto user = patient();
         return homeState(user, dependentOf(*user, 202));
       },
       {"Plan c"},
       {"Access Care 1 rows", none, none, none, none, none},
       false},
      {"a dependent without cards: the patient's",
       [] {
         const auto user = patient();
         return homeState(user, dependent(999));
       },
       {"Plan a", "Plan b"},
       {"Access Care 2 rows", none, none, none, none, none},
       false},
      {"no streams: the overlay, the header stays, the cards under it",
       [] { return homeState(patient(false), nullptr, customer(true, false)); },
       {},
       {"Access Care 0 rows", none, "Goals 1 rows", none, none, none},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto home = open(c.state());
    EXPECT_EQ(streamRows(*home), c.rows);
    EXPECT_EQ(sections(*home), c.sections);
    EXPECT_EQ(home->numberOfSections(*home->tableView()), 4U);
    const auto& overlay = *home->noActiveStreamsContainerView();
    EXPECT_EQ(!overlay.isHidden(), c.overlay);
    if (c.overlay) {
      EXPECT_EQ(home->view()->subviews().back(), home->noActiveStreamsContainerView());
      EXPECT_EQ(home->noActiveStreamsTextView()->text(), "Call 555-0100 for care.");
    }
    window_.reset();
  }
}

TEST_F(HomeScreenTest, CardRowsShowTheirPicturesTitlesAndDetails) {
  const auto home = open(homeState(patient(true, true), nullptr, customer(true, true)));
  auto& table = *home->tableView();
  std::vector<std::string> shown;
  for (std::size_t section = 1; section < 4; ++section) {
    const auto cell = std::dynamic_pointer_cast<SimplifiedCardCell>(
        home->cellForRowAt(table, ui::IndexPath{section, 0}));
    ASSERT_NE(cell, nullptr);
    const auto icon =
        std::dynamic_pointer_cast<ui::ImageView>(cell->leadingView()->subviews().at(0));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->image().has_value());
    EXPECT_EQ(icon->tintColor(), uikit::Styles::color(uikit::Styles::Color::primary));
    shown.push_back(cell->titleLabel()->text().value_or("") + " / " +
                    cell->subtextLabel()->text().value_or(""));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Find Local Care / Locate in-network doctors, specialists, care centers "
                       "near you.",
                       "Health Goals / View your personalized health goals",
                       "Labs / View lab orders and final results"}));
  EXPECT_EQ(home->cellForRowAt(table, ui::IndexPath{4, 0})->reuseIdentifier(), "");
}

TEST_F(HomeScreenTest, CareGuidanceShowsOnlyWithTheNextReload) {
  const auto home = open(homeState(patient()));
  edit([](State& s) { s.currentUser = core::Version<State::UserPtr>(patient(true, true)); });
  EXPECT_EQ(home->tableView()->numberOfRows(1), 0U);
  edit([](State& s) { s.customer = core::Version<State::CustomerPtr>(customer(false, false)); });
  EXPECT_EQ(home->tableView()->numberOfRows(1), 1U);
}

TEST_F(HomeScreenTest, FirstDeliveryRunsEveryReactionAndReturningOnlyTheChangedOnes) {
  const auto home = open(homeState(patient(), nullptr, customer(false, false)));
  EXPECT_EQ(home->ran,
            (std::vector<std::string>{"models", "dependent", "active stream", "user", "customer"}));
  leaveAndReturn([&] {
    edit([](State& s) { s.customer = core::Version<State::CustomerPtr>(customer(true, true)); });
    EXPECT_TRUE(home->ran.empty()) << "no reaction while away";
  });
  EXPECT_EQ(home->ran, std::vector<std::string>{"customer"});
  EXPECT_EQ(home->tableView()->numberOfRows(2), 1U);
  leaveAndReturn([] {});
  EXPECT_TRUE(home->ran.empty());
}

// The shown person's id is the chosen dependent's, also when the signed-in patient changes in the
// same delivery; else the patient's.
TEST_F(HomeScreenTest, CurrentPatientIdIsTheShownPersons) {
  struct Case {
    std::string name;
    State start;
    std::function<void(State&)> change;
    std::optional<std::int64_t> id;
  };
  const auto user = patient();
  const auto tim = dependentOf(*user, 202);
  const Case cases[] = {
      {"a dependent chosen", homeState(user),
       [tim](State& s) { s.currentDependent = core::Version<State::DependentPtr>(tim); }, 202},
      {"the dependent taken back", homeState(user, tim),
       [](State& s) { s.currentDependent = core::Version<State::DependentPtr>(nullptr); }, 1},
      {"a new user version while a dependent is shown", homeState(user, tim),
       [](State& s) { s.currentUser = core::Version<State::UserPtr>(patient()); }, 202},
      {"dependent and user changed in one delivery", homeState(user),
       [tim](State& s) {
         s.currentDependent = core::Version<State::DependentPtr>(tim);
         s.currentUser = core::Version<State::UserPtr>(patient());
       },
       202},
      {"the user gone: the id stays", homeState(user),
       [](State& s) { s.currentUser = core::Version<State::UserPtr>(nullptr); }, 1},
      {"nobody signed in at all", homeState(nullptr), [](State&) {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto home = open(c.start);
    edit(c.change);
    EXPECT_EQ(home->currentPatientId(), c.id);
    window_.reset();
  }
}

// Each typing stream clears itself 3 seconds after its own last notice.
TEST_F(HomeScreenTest, TypingClearsPerStreamThreeSecondsAfterItsLastNotice) {
  const auto home = open(homeState(patient()));
  using core::EventStream::Action;
  dispatch(Action::participantsTyping("a", {"Ann"}, true));
  dispatch(Action::participantsTyping("b", {"Bob"}, true));
  EXPECT_EQ(home->pendingTypingTimeouts(), 2U);
  drive::advance(2);
  dispatch(Action::participantsTyping("a", {"Ann"}, true));
  drive::advance(1.01);
  EXPECT_EQ(typing_->typingNotices(),
            (std::vector<std::string>{"a on named", "b on named", "a on named", "b off"}));
  drive::advance(1.5);
  EXPECT_EQ(typing_->typingNotices().size(), 4U) << "a's renewed notice still runs";
  drive::advance(0.6);
  EXPECT_EQ(typing_->typingNotices(),
            (std::vector<std::string>{"a on named", "b on named", "a on named", "b off", "a off"}));
  EXPECT_EQ(home->pendingTypingTimeouts(), 0U);
  const auto cards = core::currentPatientStreamViewModels(*store_->state());
  ASSERT_EQ(cards.size(), 2U);
  EXPECT_FALSE(cards[0].typing || cards[1].typing);
}

TEST_F(HomeScreenTest, ATimerForNoStreamDoesNothingAndReleaseCancelsTheTimers) {
  open(homeState(patient()))->hideTypingIndicator(std::nullopt);
  drive::pump();
  EXPECT_TRUE(typing_->typingNotices().empty());
  dispatch(core::EventStream::Action::participantsTyping("a", {"Ann"}, true));
  window_.reset();
  navigation_.reset();
  home_.reset();
  drive::advance(4);
  EXPECT_EQ(typing_->typingNotices(), std::vector<std::string>{"a on named"});
}

TEST_F(HomeScreenTest, ReviewIsAskedOncePerAppearance) {
  const auto home = open(homeState(patient(), nullptr, customer(false, false, true)));
  EXPECT_EQ(delegate_->reviews, 1);
  EXPECT_TRUE(home->didRequestInAppReview());
  edit([](State& s) {
    s.customer = core::Version<State::CustomerPtr>(customer(true, false, true));
  });
  EXPECT_EQ(delegate_->reviews, 1) << "a new customer in the same appearance";
  leaveAndReturn([&] {
    edit([](State& s) {
      s.customer = core::Version<State::CustomerPtr>(customer(false, false, true));
    });
  });
  EXPECT_EQ(delegate_->reviews, 2);
}

TEST_F(HomeScreenTest, ReviewFlagIsSetWithoutADelegate) {
  delegate_.reset();
  const auto home = open(homeState(patient(), nullptr, customer(false, false, true)));
  EXPECT_TRUE(home->didRequestInAppReview());
  const auto off = open(homeState(patient(), nullptr, customer(false, false, false)));
  EXPECT_FALSE(off->didRequestInAppReview());
}

TEST_F(HomeScreenTest, ATextSizeChangeRebuildsTheFontsAndReloads) {
  const auto home = open(homeState(patient(false)));
  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityLarge);
  drive::pump();
  const auto size = (ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2) * 1.5;
  EXPECT_EQ(home->noActiveStreamsTextView()->font(),
            ui::Font::systemFont(size, ui::FontWeight::regular));
  EXPECT_EQ(home->sectionHeader(Home::goals)->label()->font(), ui::Font::boldSystemFont(size));
}

// Inside the split layout the open stream's card is selected; elsewhere nothing is.
TEST_F(HomeScreenTest, TheOpenStreamsRowIsSelectedOnlyInsideTheSplitLayout) {
  struct Case {
    std::string name;
    std::string open;
    bool inSplit;
    std::optional<ui::IndexPath> selected;
  };
  const Case cases[] = {
      {"split, stream b open", "b", true, ui::IndexPath{0, 1}},
      {"split, another person's stream open", "c", true, std::nullopt},
      {"phone, stream b open", "b", false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = homeState(patient());
    state.activeStream = core::EventStream::State(
        std::make_shared<const model::MembershipStream>(stream(c.open, c.open == "c" ? 202 : 1)));
    const auto home = open(std::move(state), c.inSplit);
    EXPECT_EQ(home->tableView()->indexPathForSelectedRow(), c.selected);
    window_.reset();
  }
}

// The host's banner heads the home on a phone, with the header under it; a pad shows none.
TEST_F(HomeScreenTest, PinnedBannerHeadsThePhonesHomeOnly) {
  for (const bool pad : {false, true}) {
    SCOPED_TRACE(pad ? "pad" : "phone");
    drive::setIdiom(pad ? ui::UserInterfaceIdiom::pad : ui::UserInterfaceIdiom::phone);
    auto state = homeState(patient());
    HalvoranConfig::Values values;
    values.pinnedBanner = std::make_shared<const HalvoranPinnedBanner>(nullptr, "Closed Monday");
    state.config =
        core::Version<State::ConfigPtr>(std::make_shared<const HalvoranConfig>(std::move(values)));
    const auto home = open(std::move(state));
    EXPECT_EQ(home->pinnedBanner() != nullptr, !pad);
    // The container's own top (the header inside it ties its top to the container's).
    std::vector<ui::ConstraintPtr> tops;
    for (const auto& c :
         drive::constraintsOf(*home->userHeaderContainerView(), ui::LayoutAttribute::top)) {
      if (c->firstItem().get() == home->userHeaderContainerView().get()) tops.push_back(c);
    }
    ASSERT_EQ(tops.size(), 1U);
    EXPECT_EQ(tops.front()->secondItem().get(),
              pad ? home->view().get() : static_cast<ui::View*>(home->pinnedBanner().get()));
    window_.reset();
  }
}

// The table is reloaded alongside a size change and again when it completes: rows changed behind
// the table's back show at each step.
TEST_F(HomeScreenTest, ASizeChangeReloadsAlongsideAndAtCompletion) {
  const auto home = open(homeState(patient()));
  auto& goals = home->goalsDataSource().dataSource();
  const UniversalCardCellModel card{"2", nullptr, "Health Goals", "View"};
  goals.update(Home::goals, {{card, Home::kSimplifiedCardIdentifier}});
  const auto coordinator = std::make_shared<ui::TransitionCoordinator>();
  home->viewWillTransition(ui::Size{500, 800}, coordinator);
  EXPECT_EQ(home->tableView()->numberOfRows(2), 0U);
  coordinator->runAlongside();
  EXPECT_EQ(home->tableView()->numberOfRows(2), 1U);
  goals.update(Home::goals, {});
  coordinator->complete();
  EXPECT_EQ(home->tableView()->numberOfRows(2), 0U);
}

}  // namespace home_screen_test
}  // namespace halvoran::shell
