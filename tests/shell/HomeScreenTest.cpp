/*
 * Tests of the home screen through HomeScreenFixture: each opens the home over a built state and
 * checks the table's sections and rows, the empty-streams overlay, the reactions CountingHome
 * records, typing timeouts, in-app review, fonts, selection in a split view, the pinned banner and
 * reloads during a size change. Two helpers flatten what the table shows into strings: sections
 * describes section indexes 0 to 5, and streamRows names each stream card in section 0.
 * Table-driven tests open a fresh home for each case and reset window_ at the end of it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/HomeScreenFixture.h"
#include "shell/cards/SimplifiedCardCell.h"
#include "shell/home/StreamCardCell.h"

namespace halvoran::shell {
namespace home_screen_test {

namespace drive = ui::test_support;
using core::App::State;
using Home = PatientStreamPickerViewController;
using home_screen_fixture::customer;
using home_screen_fixture::dependent;
using home_screen_fixture::dependentOf;
using home_screen_fixture::homeState;
using home_screen_fixture::patient;
using home_screen_fixture::stream;

class HomeScreenTest : public home_screen_fixture::HomeScreenFixture {};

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
    // std::to_string prints six decimals, hence "height 0.000000" in the expected lines.
    if (height != ui::TableView::automaticDimension) line += ", height " + std::to_string(height);
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> streamRows(Home& home) {
  std::vector<std::string> out;
  auto& table = *home.tableView();
  // A row whose cell is not a StreamCardCell still appears, as "<not a card>", so a wrong cell
  // class shows up in the comparison.
  for (std::size_t row = 0; row < table.numberOfRows(0); ++row) {
    const auto cell =
        std::dynamic_pointer_cast<StreamCardCell>(home.cellForRowAt(table, ui::IndexPath{0, row}));
    out.push_back(cell ? cell->nameLabel()->text().value_or("") : "<not a card>");
  }
  return out;
}

TEST_F(HomeScreenTest, SectionsFollowTheStreamsUserAndCustomer) {
  // A section with no header, no rows and zero header height.
  const std::string none = "- 0 rows, height 0.000000";
  struct Case {
    std::string name;
    std::function<State()> state;
    std::vector<std::string> rows;
    std::vector<std::string> sections;
    bool overlay;
  };
  // Section order is access care streams, care guidance, goals, then medical records. A dependent
  // with streams replaces the patient's, the unknown dependent 999 falls back to the patient's,
  // and with no streams the Access Care header stays with 0 rows while the overlay shows.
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
    // The table reports four sections in every case.
    EXPECT_EQ(home->numberOfSections(*home->tableView()), 4U);
    const auto& overlay = *home->noActiveStreamsContainerView();
    EXPECT_EQ(!overlay.isHidden(), c.overlay);
    if (c.overlay) {
      // The overlay is the frontmost subview of the home's view and shows the customer's
      // no-streams text.
      EXPECT_EQ(home->view()->subviews().back(), home->noActiveStreamsContainerView());
      EXPECT_EQ(home->noActiveStreamsTextView()->text(), "Call 555-0100 for care.");
    }
    // Dropping the window ends this case's home before the next open.
    window_.reset();
  }
}

TEST_F(HomeScreenTest, CardRowsShowTheirPicturesTitlesAndDetails) {
  const auto home = open(homeState(patient(true, true), nullptr, customer(true, true)));
  auto& table = *home->tableView();
  std::vector<std::string> shown;
  // Sections 1 to 3 each hold one simplified card: care guidance, goals and labs.
  for (std::size_t section = 1; section < 4; ++section) {
    const auto cell = std::dynamic_pointer_cast<SimplifiedCardCell>(
        home->cellForRowAt(table, ui::IndexPath{section, 0}));
    ASSERT_NE(cell, nullptr);
    const auto icon =
        std::dynamic_pointer_cast<ui::ImageView>(cell->leadingView()->subviews().at(0));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->image().has_value());
    // Icons are tinted with the theme's primary colour.
    EXPECT_EQ(icon->tintColor(), uikit::Styles::color(uikit::Styles::Color::primary));
    shown.push_back(cell->titleLabel()->text().value_or("") + " / " +
                    cell->subtextLabel()->text().value_or(""));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Find Local Care / Locate in-network doctors, specialists, care centers "
                       "near you.",
                       "Health Goals / View your personalized health goals",
                       "Labs / View lab orders and final results"}));
  // Section 4 holds no card, and the cell returned for it has an empty reuse identifier.
  EXPECT_EQ(home->cellForRowAt(table, ui::IndexPath{4, 0})->reuseIdentifier(), "");
}

TEST_F(HomeScreenTest, CareGuidanceShowsOnlyWithTheNextReload) {
  const auto home = open(homeState(patient()));
  // Giving the user care guidance alone does not reload the card section, so it still has 0 rows.
  edit([](State& s) { s.currentUser = core::Version<State::UserPtr>(patient(true, true)); });
  EXPECT_EQ(home->tableView()->numberOfRows(1), 0U);
  // The customer change reloads the table, which then picks up the user's care guidance: 1 row.
  edit([](State& s) { s.customer = core::Version<State::CustomerPtr>(customer(false, false)); });
  EXPECT_EQ(home->tableView()->numberOfRows(1), 1U);
}

TEST_F(HomeScreenTest, FirstDeliveryRunsEveryReactionAndReturningOnlyTheChangedOnes) {
  const auto home = open(homeState(patient(), nullptr, customer(false, false)));
  // The first delivery runs all five reactions in this order.
  EXPECT_EQ(home->ran,
            (std::vector<std::string>{"models", "dependent", "active stream", "user", "customer"}));
  leaveAndReturn([&] {
    // Changed while another screen covers the home: nothing runs until it returns, then only the
    // customer reaction runs and the goals row in section 2 appears.
    edit([](State& s) { s.customer = core::Version<State::CustomerPtr>(customer(true, true)); });
    EXPECT_TRUE(home->ran.empty()) << "no reaction while away";
  });
  EXPECT_EQ(home->ran, std::vector<std::string>{"customer"});
  EXPECT_EQ(home->tableView()->numberOfRows(2), 1U);
  // Returning with nothing changed runs no reaction.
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
  // 202 whenever the dependent is chosen, including when a new user version arrives in the same or
  // a later delivery; 1 when the dependent is cleared or the user is removed; no id when nobody
  // signed in.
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
  // Trace: "a" and "b" start at t=0 and "a" is renewed at t=2. By t=3.01 the timer for "b" has
  // fired, while "a" runs until t=5, so nothing new appears at t=4.51 and "a off" is there at
  // t=5.11.
  dispatch(Action::participantsTyping("a", {"Ann"}, true));
  dispatch(Action::participantsTyping("b", {"Bob"}, true));
  // One pending timeout per typing stream.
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
  // Both stream cards end with typing cleared in the store.
  const auto cards = core::currentPatientStreamViewModels(*store_->state());
  ASSERT_EQ(cards.size(), 2U);
  EXPECT_FALSE(cards[0].typing || cards[1].typing);
}

TEST_F(HomeScreenTest, ATimerForNoStreamDoesNothingAndReleaseCancelsTheTimers) {
  // A timeout with no stream dispatches nothing.
  open(homeState(patient()))->hideTypingIndicator(std::nullopt);
  drive::pump();
  EXPECT_TRUE(typing_->typingNotices().empty());
  dispatch(core::EventStream::Action::participantsTyping("a", {"Ann"}, true));
  // The window, navigation controller and home are released while the timer for "a" is pending;
  // after 4 seconds no "a off" has arrived.
  window_.reset();
  navigation_.reset();
  home_.reset();
  drive::advance(4);
  EXPECT_EQ(typing_->typingNotices(), std::vector<std::string>{"a on named"});
}

TEST_F(HomeScreenTest, ReviewIsAskedOncePerAppearance) {
  const auto home = open(homeState(patient(), nullptr, customer(false, false, true)));
  // Opening with review enabled asks once.
  EXPECT_EQ(delegate_->reviews, 1);
  EXPECT_TRUE(home->didRequestInAppReview());
  edit([](State& s) {
    s.customer = core::Version<State::CustomerPtr>(customer(true, false, true));
  });
  EXPECT_EQ(delegate_->reviews, 1) << "a new customer in the same appearance";
  // Leaving and returning is a new appearance, so the count reaches 2.
  leaveAndReturn([&] {
    edit([](State& s) {
      s.customer = core::Version<State::CustomerPtr>(customer(false, false, true));
    });
  });
  EXPECT_EQ(delegate_->reviews, 2);
}

TEST_F(HomeScreenTest, ReviewFlagIsSetWithoutADelegate) {
  // With no delegate the home still records that it asked.
  delegate_.reset();
  const auto home = open(homeState(patient(), nullptr, customer(false, false, true)));
  EXPECT_TRUE(home->didRequestInAppReview());
  // A second open replaces the first; with review disabled the flag stays false.
  const auto off = open(homeState(patient(), nullptr, customer(false, false, false)));
  EXPECT_FALSE(off->didRequestInAppReview());
}

TEST_F(HomeScreenTest, ATextSizeChangeRebuildsTheFontsAndReloads) {
  const auto home = open(homeState(patient(false)));
  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityLarge);
  drive::pump();
  // The expected size is the body point size minus 2, times 1.5, used regular for the overlay text
  // and bold for section headers.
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
  // A row is selected only in the split layout and only for a stream of the shown person; "b" is
  // row 1 of section 0.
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
    // A phone gets a banner view, a pad none.
    EXPECT_EQ(home->pinnedBanner() != nullptr, !pad);
    // The container's own top (the header inside it ties its top to the container's).
    std::vector<ui::ConstraintPtr> tops;
    for (const auto& c :
         drive::constraintsOf(*home->userHeaderContainerView(), ui::LayoutAttribute::top)) {
      // Keeps only constraints whose first item is the container itself.
      if (c->firstItem().get() == home->userHeaderContainerView().get()) tops.push_back(c);
    }
    ASSERT_EQ(tops.size(), 1U);
    // On a pad the container's top ties to the home's view; on a phone it ties to the banner.
    EXPECT_EQ(tops.front()->secondItem().get(),
              pad ? home->view().get() : static_cast<ui::View*>(home->pinnedBanner().get()));
    window_.reset();
  }
}

// The table is reloaded alongside a size change and again when it completes: rows changed behind
// the table's back show at each step.
TEST_F(HomeScreenTest, ASizeChangeReloadsAlongsideAndAtCompletion) {
  const auto home = open(homeState(patient()));
  // Goals are changed directly on the data source, behind the table's back, so only a reload
  // reveals them.
  auto& goals = home->goalsDataSource().dataSource();
  const UniversalCardCellModel card{"2", nullptr, "Health Goals", "View"};
  goals.update(Home::goals, {{card, Home::kSimplifiedCardIdentifier}});
  const auto coordinator = std::make_shared<ui::TransitionCoordinator>();
  home->viewWillTransition(ui::Size{500, 800}, coordinator);
  // viewWillTransition alone does not reload.
  EXPECT_EQ(home->tableView()->numberOfRows(2), 0U);
  coordinator->runAlongside();
  // The alongside step has reloaded, showing the new row.
  EXPECT_EQ(home->tableView()->numberOfRows(2), 1U);
  goals.update(Home::goals, {});
  // Completion reloads again and shows the emptied source.
  coordinator->complete();
  EXPECT_EQ(home->tableView()->numberOfRows(2), 0U);
}

}  // namespace home_screen_test
}  // namespace halvoran::shell
