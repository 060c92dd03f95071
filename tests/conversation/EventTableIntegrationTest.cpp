/*
 * Drives the event table end to end against the local service. It signs in, opens "stream-primary"
 * and shows the screen, then waits on store state and on the table's row count. Once shown, the
 * screen asks for the first page itself, and scrolling to the far row asks for the older page.
 * After a message is sent, the first page is fetched again until the provider's reply is in the
 * store. Store waits go through waiter(), and table reads run on the main thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "conversation/eventtable/EventStreamViewController.h"
#include "conversation/eventtable/StreamEventItemBuilder.h"
#include "core/effects/EventStreamEffects.h"
#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/MembershipStream.h"
#include "model/StreamEvent.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TableDriver.h"

namespace halvoran::conversation {
namespace event_table_integration_test {

using namespace std::chrono_literals;

// The event table against the local service with "stream-primary" open: 130 messages from its
// provider, a first page of 100 and 30 older ones, all of one day.
class EventTableIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  void SetUp() override { start(); }

  void openPrimaryStream() {
    signIn();
    // An ASSERT inside signIn only returns from signIn, so its fatal failure is checked here
    // before the stream is dispatched.
    ASSERT_FALSE(HasFatalFailure());
    store().dispatch(EventStream::Action::setActiveStream("stream-primary"));
    ASSERT_TRUE(waiter().waitFor([](const App::State& s) {
      const auto& open = s.activeStream->stream.value();
      return open && open->id == "stream-primary";
    }));
  }

  // Shows the screen in a navigation controller of a key window, its table as tall as 20 rows.
  void show() {
    onMain([this] {
      screen_ = EventStreamViewController::make(std::make_shared<ConcreteItemBuilder>(300));
      auto navigation = ui::NavigationController::make(std::make_shared<ui::ViewController>());
      navigation->pushViewController(screen_, false);
      window_ = ui::test_support::makeKeyWindow(navigation);
      // Twenty rows of 44 points make the table 880 points tall, so only part of the first page is
      // laid out and the older page is not asked for until the scroll.
      screen_->tableView()->setFrame({0, 0, 375, 20 * 44});
    });
  }

  bool tableShows(std::size_t rows) {
    return eventually([&] { return screen_->tableView()->numberOfRows(0) == rows; });
  }

  std::string newestBody() {
    std::string body;
    onMain([&] {
      const auto* row = screen_->dataSource()->dataSource().item({0, 0});
      // Row 0 holds the newest event. An empty string comes back when that row is missing or is
      // not a StreamEventRow.
      if (const auto* e = row ? std::get_if<model::StreamEventRow>(&row->first) : nullptr) {
        body = e->event->body;
      }
    });
    return body;
  }

  std::shared_ptr<EventStreamViewController> screen_;
};

// All three must hold, so a wait cannot end while a fetch is still running, even if the count is
// already right.
bool loadedIdle(const App::State& s, std::size_t count, bool allLoaded) {
  return !s.activeStream->fetchingEvents.value() && s.activeStream->events->size() == count &&
         s.activeStream->allLoaded == allLoaded;
}

TEST_F(EventTableIntegrationTest, TheTopRowBringsTheOlderPageAndTheProvidersReplyBecomesARow) {
  openPrimaryStream();
  ASSERT_FALSE(HasFatalFailure());
  show();
  ASSERT_TRUE(waiter().waitFor([](const App::State& s) { return loadedIdle(s, 100, false); }))
      << "the first page, asked for by the screen";
  // The count includes one day row, since every event falls on one day: 100 + 1 = 101, later 130 +
  // 1 = 131 and 132 + 1 = 133.
  ASSERT_TRUE(tableShows(101)) << "100 rows and their day";

  onMain([this] { ui::test_support::scroll(*screen_->tableView(), {0, 99}); });
  ASSERT_TRUE(waiter().waitFor([](const App::State& s) { return loadedIdle(s, 130, true); }))
      << "the older page, asked for when the oldest row showed";
  ASSERT_TRUE(tableShows(131));

  const core::EffectPorts ports;
  std::promise<void> sent;
  core::sendMessage(*container_, ports, "Hello from the table", model::StreamEvent::empty(),
                    [&sent](bool) { sent.set_value(); });
  // The callback's bool is ignored and the promise is set either way; the 30 s bound keeps a lost
  // callback from hanging the test.
  ASSERT_EQ(sent.get_future().wait_for(30s), std::future_status::ready);
  // No socket here: the first page is asked for again until the provider's answer is in.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  // 132 is the 130 loaded events plus the sent message and the provider's reply. The 20 s deadline
  // ends the loop, and tableShows(133) then fails if the reply never came.
  while (store().state()->activeStream->events->size() < 132 &&
         std::chrono::steady_clock::now() < deadline) {
    std::promise<void> fetched;
    core::fetchEvents(*container_, ports, [&fetched] { fetched.set_value(); });
    ASSERT_EQ(fetched.get_future().wait_for(30s), std::future_status::ready);
  }
  ASSERT_TRUE(tableShows(133));
  EXPECT_EQ(newestBody(), "Thanks, I read: Hello from the table");
}

}  // namespace event_table_integration_test
}  // namespace halvoran::conversation
