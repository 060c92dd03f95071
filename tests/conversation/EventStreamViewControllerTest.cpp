/*
 * Tests the event-stream screen through the EventTableTest fixture. open() shows the screen,
 * load() and updateTable() feed it events, takeFlags() drains the stream flags written since the
 * last drain, requests records and completes fetches, and pump() runs the next main-loop turn.
 * Most tests drain flags or clear recorded calls before the step under test, so each expectation
 * sees only what that step caused. Tests that call start() again rebuild the store state, and
 * open() then shows a new screen on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EventTableFixture.h"
#include "conversation/cells/CacheableCell.h"
#include "conversation/cells/MessageEventCell.h"
#include "conversation/eventtable/EventRows.h"
#include "platform/ui/animation/Animator.h"
#include "uikit/views/LoadingView.h"

namespace halvoran::conversation {
namespace event_stream_screen_test {

using event_table_fixture::EventTableTest;
using Strings = std::vector<std::string>;

// The table is flipped vertically with scale(1, -1), so row 0 is drawn at the bottom. Cells are
// flipped back upright, as a later test checks.
TEST_F(EventTableTest, TheFirstAppearanceReportsTheStreamAndAsksForItThreeTimes) {
  open();
  EXPECT_EQ(takeFlags(), Strings{"s1:isScrolledToBottom(true)"}) << "from loading the view";
  EXPECT_EQ(requests.count("fetchActiveStream"), 3U);
  EXPECT_EQ(screen->streamId(), "s1");
  EXPECT_EQ(screen->tableView()->transform(), ui::AffineTransform::scale(1, -1));
  // Completing every pending fetch and running one turn lets the refresh tasks write their flags.
  requests.finishAll();
  ui::test_support::pump();
  const Strings refreshed{"s1:messageReceived(false)", "s1:viewedThisSession(true)",
                          "s1:isBeingViewed(true)"};
  Strings expected;
  // Two copies of the three-flag sequence give six expected entries, in order.
  for (int i = 0; i < 2; ++i) expected.insert(expected.end(), refreshed.begin(), refreshed.end());
  EXPECT_EQ(takeFlags(), expected) << "the two refresh tasks, after their fetches";
}

// An empty page still loading shows neither the welcome panel nor a footer. An empty page with
// everything loaded shows the welcome panel. A page with rows and more to come gets a spinning
// footer.
TEST_F(EventTableTest, RenderShowsTheWelcomePanelOrThePagingFooterAndReloadsOnlyWithRows) {
  open();
  takeFlags();
  // Clearing the recorded animations makes records().back() below the welcome panel's fade-in and
  // nothing earlier.
  ui::Animator::reset();
  load({}, false);
  EXPECT_EQ(takeFlags(), Strings{}) << "an empty first page still loading reloads nothing";
  EXPECT_TRUE(screen->welcomeScrollView()->isHidden());
  EXPECT_EQ(screen->tableView()->tableFooterView()->bounds().height(), 0);

  load({}, true);
  EXPECT_EQ(takeFlags(), Strings{"s1:isScrolledToBottom(true)"});
  EXPECT_FALSE(screen->welcomeScrollView()->isHidden());
  EXPECT_EQ(screen->welcomeScrollView()->alpha(), 1);
  const auto records = ui::Animator::records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().duration, 0.25);
  EXPECT_EQ(screen->tableView()->numberOfRows(0), 0U);
  EXPECT_EQ(screen->welcomeView()->imageView()->accessibilityLabel(), "WELCOME");

  // start() and open() again give a new screen, so the welcome panel shown above does not carry
  // over.
  start(opened("s1"));
  open();
  load({message(1)}, false);
  const auto footer =
      std::dynamic_pointer_cast<uikit::LoadingView>(screen->tableView()->tableFooterView());
  ASSERT_NE(footer, nullptr) << "more pages to come";
  EXPECT_EQ(footer->bounds().height(), 44);
  EXPECT_TRUE(screen->welcomeScrollView()->isHidden());
  // A second partial page must reuse the existing LoadingView rather than build a new footer.
  load({message(2)}, false);
  EXPECT_EQ(screen->tableView()->tableFooterView(), footer) << "a footer that spins is kept";
}

// Inserts of at most two rows are applied in the same turn. Larger batches wait for the next turn.
TEST_F(EventTableTest, UpToTwoInsertedRowsReloadAtOnceAndMoreOnTheNextTurn) {
  open();
  takeFlags();
  screen->updateTable({message(1)});
  // One message adds two rows, the event and its day separator, so the insert is applied at once.
  EXPECT_EQ(screen->tableView()->numberOfRows(0), 2U) << "the event and its day: same turn";
  ui::test_support::pump();
  EXPECT_EQ(takeFlags(), Strings{"s1:isScrolledToBottom(true)"});

  // Only ids 2 to 4 are new: three rows, more than two, so the table keeps its 2 rows until
  // pump(). After the turn it has the 1 old message, 3 new ones and 1 separator, which makes 5.
  screen->updateTable({message(4, 3), message(3, 2), message(2, 1), message(1)});
  EXPECT_EQ(screen->tableView()->numberOfRows(0), 2U) << "three new rows wait";
  ui::test_support::pump();
  EXPECT_EQ(screen->tableView()->numberOfRows(0), 5U);
  EXPECT_EQ(takeFlags(), Strings{"s1:isScrolledToBottom(true)"});
}

}  // namespace event_stream_screen_test
}  // namespace halvoran::conversation

namespace halvoran::conversation {
namespace event_stream_screen_test {

using core::EventStream::Action;

// Flags follow the stream that is open. A refreshed copy of the same stream changes nothing, while
// a switch clears the old stream's viewing flag and fetches the new one.
TEST_F(EventTableTest, ViewingFlagsFollowTheOpenStream) {
  open();
  // Finishing the first appearance's fetches and draining flags and calls leaves a quiet baseline.
  requests.finishAll();
  ui::test_support::pump();
  takeFlags();
  requests.calls.clear();

  // Same id "s1", new object: the screen must treat it as the same stream.
  store->dispatch(Action::updateStream(halvoran::test_support::makeStream("s1", 1)));
  ui::test_support::pump();
  EXPECT_EQ(takeFlags(), Strings{}) << "a fresh copy of the same stream";
  EXPECT_EQ(requests.calls, Strings{});
  EXPECT_FALSE(screen->bannerClosed());

  // Switching marks s1 as no longer viewed and asks for the new active stream once. Its flags
  // arrive only after that fetch completes.
  store->dispatch(Action::setActiveStream("s2"));
  ui::test_support::pump();
  EXPECT_EQ(screen->streamId(), "s2");
  EXPECT_EQ(takeFlags(), Strings{"s1:isBeingViewed(false)"});
  EXPECT_EQ(requests.calls, Strings{"fetchActiveStream"});
  requests.finishAll();
  ui::test_support::pump();
  EXPECT_EQ(takeFlags(), (Strings{"s2:messageReceived(false)", "s2:viewedThisSession(true)",
                                  "s2:isBeingViewed(true)"}));
}

// Each pass rebuilds state and screen. Leaving with a content offset of 299 also clears
// messageReceived, while 300 does not, so 300 is the first offset counted as away from the newest
// rows.
TEST_F(EventTableTest, LeavingClearsTheNewMessageOnlyNearTheNewestRows) {
  for (const auto& [offset, expected] :
       {std::pair{299.0, Strings{"s1:isBeingViewed(false)", "s1:messageReceived(false)"}},
        std::pair{300.0, Strings{"s1:isBeingViewed(false)"}}}) {
    start(opened("s1"));
    open();
    takeFlags();
    screen->tableView()->setContentOffset({0, offset});
    // Popping without animation removes the screen. The flags are written on the next turn.
    navigation->popViewController(false);
    ui::test_support::pump();
    EXPECT_EQ(takeFlags(), expected) << "offset " << offset;
  }
}

// A stream version already rendered before the screen left must not trigger a reload or a stream
// reaction when the same screen is pushed again.
TEST_F(EventTableTest, AVersionSeenBeforeLeavingDoesNotRunAgainOnReturn) {
  open();
  load({message(1)}, true);
  navigation->popViewController(false);
  ui::test_support::pump();
  requests.calls.clear();
  takeFlags();
  navigation->pushViewController(screen, false);
  ui::test_support::pump();
  EXPECT_EQ(takeFlags(), Strings{}) << "no reload, no stream reaction";
  // Expected calls are the two active-stream fetches and one events fetch that every appearance
  // makes.
  EXPECT_EQ(requests.calls, (Strings{"fetchActiveStream", "fetchActiveStream", "fetchEvents"}))
      << "the appearance's own requests only";
}

// Each transfer state is opened in a fresh state. Only Succeeded leaves home on top of the
// navigation stack; Transferring and Failed keep the screen there.
TEST_F(EventTableTest, OnlyASucceededTransferLeavesTheConversation) {
  using Transferred = model::Encounter::Transferred;
  const std::vector<std::pair<Transferred, bool>> cases{{model::Encounter::Transferring{}, false},
                                                        {model::Encounter::Failed{}, false},
                                                        {model::Encounter::Succeeded{}, true}};
  for (const auto& [transfer, pops] : cases) {
    auto state = opened("s1");
    state.activeStream.edit().encounterTransfer = core::Version<Transferred>(transfer);
    start(std::move(state));
    open();
    // The failure message names the case by its variant index: 0, 1 or 2.
    EXPECT_EQ(navigation->topViewController(),
              pops ? home : std::static_pointer_cast<ui::ViewController>(screen))
        << "case " << transfer.index();
  }
}

// Three messages plus one day separator give rows 0–2 as messages, newest first, and row 3 as the
// separator. Only row 2, the oldest message, triggers fetchOlderEvents.
TEST_F(EventTableTest, ShowingTheOldestEventAsksForTheOlderPageOnce) {
  open();
  load({message(3, 2), message(2, 1), message(1)}, false);
  // All four rows fit on screen, so the oldest is displayed during load and the older page is
  // requested once already.
  EXPECT_EQ(requests.count("fetchOlderEvents"), 1U) << "all rows fit: the oldest shows at once";
  requests.calls.clear();
  auto& table = *screen->tableView();
  ui::TableViewCell cell;
  // Row 3 is the separator, row 0 the newest message, and row 9 does not exist. None of these may
  // request a page.
  screen->willDisplay(table, cell, {0, 3});
  screen->willDisplay(table, cell, {0, 0});
  screen->willDisplay(table, cell, {0, 9});
  EXPECT_EQ(requests.calls, Strings{}) << "a separator, the newest row, no row";
  screen->willDisplay(table, cell, {0, 2});
  EXPECT_EQ(requests.calls, Strings{"fetchOlderEvents"});
}

// A stream not in the cache loads on the turn after the screen shows, under the HUD. The HUD is
// dismissed once the page ends, even when the page brought nothing.
TEST_F(EventTableTest, AnUncachedStreamLoadsUnderTheHudOnTheNextTurnUntilThePageEndsEitherWay) {
  open(true, false);
  EXPECT_EQ(hud->calls, Strings{});
  EXPECT_EQ(requests.count("fetchEvents"), 0U) << "not in the turn that shows the screen";
  ui::test_support::pump();
  EXPECT_EQ(hud->calls, Strings{"show"});
  EXPECT_EQ(requests.count("fetchEvents"), 1U);
  // Completing without data stands for a failed page, since nothing reaches the store.
  requests.finishAll();  // the page failed: nothing reached the store
  ui::test_support::pump();
  EXPECT_EQ(hud->calls, (Strings{"show", "dismiss"}));
}

// A stream listed in cachedEventStreams skips both the events fetch and the HUD on opening.
// Rendering its rows still calls dismiss.
TEST_F(EventTableTest, ACachedStreamLoadsWithoutHudAndARenderedCachedStreamDismissesIt) {
  auto state = opened("s1");
  state.cachedEventStreams =
      std::make_shared<const core::App::State::StreamIds>(core::App::State::StreamIds{"s1"});
  start(std::move(state));
  open();
  EXPECT_EQ(requests.count("fetchEvents"), 0U);
  EXPECT_EQ(hud->calls, Strings{});
  load({message(1)}, true);
  EXPECT_EQ(hud->calls, Strings{"dismiss"}) << "the rows of a cached stream are in";
}

// Measured heights are keyed by rowCacheKey, which combines the event's local id with whether it
// is a first or a continued message. A row whose content changes loses its height until it is
// shown again.
TEST_F(EventTableTest, HeightsAreKeptPerRowKindAndDroppedWhenARowChanges) {
  open();
  auto& table = *screen->tableView();
  // The first load inserts the rows. The second reload is what measures and caches
  // "local-1+first".
  load({message(2, 1), message(1)}, true);
  load({message(3, 2), message(2, 1), message(1)}, true);  // the reload measures the rows shown
  ASSERT_EQ(screen->cachedHeight("local-1+first"), 44);
  // An older page makes the oldest message a continuation, which is measured again.
  load({message(3, 2), message(2, 1), message(1), message(0, -1)}, true);
  // Row 2 now holds message 1 as a continuation under a new key, so it gets automaticDimension and
  // is measured again.
  EXPECT_EQ(screen->heightForRowAt(table, {0, 2}), ui::TableView::automaticDimension);
  EXPECT_EQ(screen->heightForRowAt(table, {0, 1}), 44) << "unchanged rows keep theirs";

  // The service's copy of a message sent from here, with the service's date.
  auto local = std::make_shared<model::StreamEvent>(*message(0, 5));
  local->localId = "sent";
  auto sameDate = std::make_shared<model::StreamEvent>(*local);
  sameDate->id = 50;
  auto newDate = std::make_shared<model::StreamEvent>(*sameDate);
  newDate->createdAt += std::chrono::seconds(1);
  // The first update inserts the row; the second one shows it and caches its height.
  screen->updateTable({local});
  screen->updateTable({local});
  ASSERT_TRUE(screen->cachedHeight("sent+first"));
  // A new service id with the same date keeps the cached height.
  screen->updateTable({sameDate});
  EXPECT_TRUE(screen->cachedHeight("sent+first")) << "the same content";
  // A changed date drops the entry. The next update of the same event measures it again.
  screen->updateTable({newDate});
  EXPECT_FALSE(screen->cachedHeight("sent+first")) << "an updated row";
  screen->updateTable({newDate});
  EXPECT_TRUE(screen->cachedHeight("sent+first")) << "measured again once shown anew";
}

// The height cache keeps at most 1000 entries and evicts the least recently used one. Reading an
// entry counts as a use.
TEST_F(EventTableTest, TheThousandAndFirstHeightEvictsTheLeastRecentlyUsed) {
  open();
  auto& table = *screen->tableView();
  const auto cell = MessageEventCell::make("MessageEventCell");
  cell->setFrame({0, 0, 320, 50});
  // Ending the display of a cell records its frame height under its cache key, as the calls below
  // show.
  const auto leave = [&](const std::string& key) {
    cell->setCellCacheKey(key);
    screen->didEndDisplaying(table, *cell, {0, 0});
  };
  for (int i = 0; i < 1000; ++i) leave("k" + std::to_string(i));
  EXPECT_EQ(screen->cachedHeightCount(), 1000U);
  // This read makes k0 the newest entry, so k1 becomes the oldest.
  EXPECT_EQ(screen->cachedHeight("k0"), 50) << "now the most recently used";
  // The 1001st key evicts k1, not k0, and the count stays at 1000.
  leave("k1000");
  EXPECT_EQ(screen->cachedHeightCount(), 1000U);
  EXPECT_FALSE(screen->cachedHeight("k1"));
  EXPECT_EQ(screen->cachedHeight("k0"), 50);
  EXPECT_EQ(screen->cachedHeight("k1000"), 50);

  // A zero-height frame is not cached.
  cell->setFrame({0, 0, 320, 0});
  leave("flat");
  EXPECT_FALSE(screen->cachedHeight("flat")) << "a cell without height";
  // An existing entry is not overwritten: k0 keeps 50 after a display at height 80.
  cell->setFrame({0, 0, 320, 80});
  leave("k0");
  EXPECT_EQ(screen->cachedHeight("k0"), 50) << "a cached height stays";
}

// A welcome view shorter than its scroll view is centred and raised by 30: 600/2 − 200/2 − 30 =
// 170. A taller one is pinned to the top, and the scroll indicators flash once.
TEST_F(EventTableTest, TheWelcomePanelIsCentredWhenShorterThanItsScrollView) {
  open();
  screen->welcomeScrollView()->setFrame({0, 0, 375, 600});
  screen->welcomeView()->setFrame({0, 0, 375, 200});
  const int flashes = screen->welcomeScrollView()->scrollIndicatorFlashCount();
  screen->viewDidLayoutSubviews();
  EXPECT_EQ(screen->welcomeTopConstraint()->constant(), 600 / 2 - 200 / 2 - 30);
  screen->welcomeView()->setFrame({0, 0, 375, 700});
  screen->viewDidLayoutSubviews();
  EXPECT_EQ(screen->welcomeTopConstraint()->constant(), 0);
  EXPECT_EQ(screen->welcomeScrollView()->scrollIndicatorFlashCount(), flashes + 1);
}

}  // namespace event_stream_screen_test
}  // namespace halvoran::conversation

namespace halvoran::conversation {
namespace event_stream_screen_test {

// Each cell is flipped back upright to undo the table's flip. Cacheable cells carry the
// rowCacheKey of the item shown in their row.
TEST_F(EventTableTest, EveryCellStandsUprightAndEventCellsCarryTheirRowsKey) {
  open();
  auto note =
      std::make_shared<model::StreamEvent>(*message(3, 2, model::StreamEventType::progressNote));
  auto text = std::make_shared<model::StreamEvent>(*message(2, 1));
  text->body = "See you at ten";
  // Rows come newest first: the note (id 3), the text (id 2), message 1, then the day separator.
  load({note, text, message(1)}, true);
  const auto& table = *screen->tableView();
  ASSERT_EQ(table.numberOfRows(0), 4U);
  const std::vector<std::string> identifiers{"NoteEventCell", "MessageEventCell",
                                             "MessageEventCell", "DateSeparatorCell"};
  for (std::size_t row = 0; row < 4; ++row) {
    const auto cell = table.cellForRow({0, row});
    ASSERT_NE(cell, nullptr) << row;
    EXPECT_EQ(cell->reuseIdentifier(), identifiers[row]) << row;
    EXPECT_EQ(cell->transform(), ui::AffineTransform::scale(1, -1)) << row;
    const auto* shown = screen->dataSource()->dataSource().item({0, row});
    // Only cells that implement CacheableCell are checked for a key, which leaves out the
    // separator.
    if (const auto* cacheable = dynamic_cast<const CacheableCell*>(cell.get())) {
      EXPECT_EQ(cacheable->cellCacheKey(), rowCacheKey(shown->first)) << row;
    }
  }
  const auto textCell = std::dynamic_pointer_cast<MessageEventCell>(table.cellForRow({0, 1}));
  ASSERT_NE(textCell, nullptr);
  EXPECT_EQ(textCell->messageTextView()->text(), "See you at ten");
  // Message 2 is a continuation, so its key ends in "+continued".
  EXPECT_EQ(textCell->cellCacheKey(), "local-2+continued");
}

}  // namespace event_stream_screen_test
}  // namespace halvoran::conversation

namespace halvoran::conversation {
namespace event_stream_screen_test {

// The screen's store subscription does not keep it alive. Once the last strong pointer is
// released, later store changes reach no screen.
TEST_F(EventTableTest, TheStoreSubscriptionDoesNotKeepTheScreen) {
  auto shown = EventStreamViewController::make(std::make_shared<ConcreteItemBuilder>(300));
  shown->setRequests(requests.requests());
  shown->loadViewIfNeeded();
  shown->viewWillAppear(false);
  ui::test_support::pump();
  // The pending completions also hold the screen, so they are dropped before checking that the
  // weak pointer expired.
  requests.completions.clear();  // the refresh tasks hold the screen for their short life
  const std::weak_ptr<EventStreamViewController> weak = shown;
  shown.reset();
  EXPECT_TRUE(weak.expired());
  load({message(1)}, true);
  // The only flag left is the one written while the released screen's view loaded. The later load
  // finds no screen to react.
  EXPECT_EQ(takeFlags(), (Strings{"s1:isScrolledToBottom(true)"})) << "from loading the view only";
}

}  // namespace event_stream_screen_test
}  // namespace halvoran::conversation
