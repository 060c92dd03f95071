#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "conversation/eventtable/EventStreamViewController.h"
#include "conversation/eventtable/StreamEventItemBuilder.h"
#include "core/di/DI.h"
#include "core/effects/EventStreamEffects.h"
#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "core/storage/ArchiverStore.h"
#include "facade/Facade.h"
#include "model/StreamEvent.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/core/StateWaiter.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/PythonPeer.h"
#include "support/service/LocalService.h"
#include "support/service/OpenStream.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TableDriver.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation {
namespace event_table_integration_test {

using namespace std::chrono_literals;
using halvoran::test_support::StateWaiter;

// The event table over the library's own services on a threaded runtime whose main queue runs on
// a thread of its own, signed in to the local service with "stream-primary" open (130 messages
// from its provider: a first page of 100 and 30 older ones).
class EventTableIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_net::pythonAvailable());
    service_.emplace();
    std::filesystem::copy_file(service_->caDer(), resources_.path() / "local-ca.der");
    ::halvoran::setHostCertificateDirectory(resources_.path());
    previous_ = platform::Runtime::install(runtime_);
    runtime_->runMainOnOwnThread();
    container_ = std::make_unique<DI>(
        DI::registrations(),
        DI::Context{runtime_, std::make_shared<ArchiverStore>(archive_.path())});
    uikit::ThemeConfiguration::useContainer(container_.get());
    facade_ = std::make_shared<Facade>(*container_, runtime_->mainQueue());
  }
  void TearDown() override {
    if (runtime_ && screen_) onMain([this] { window_.reset(); });
    if (facade_) facade_->end();
    runtime_->stop();
    uikit::ThemeConfiguration::useContainer(nullptr);
    platform::Runtime::install(previous_);
  }

  // Runs `work` on the main queue's thread and waits for it.
  void onMain(const std::function<void()>& work) {
    std::promise<void> ran;
    runtime_->mainQueue()->async([&] {
      work();
      ran.set_value();
    });
    ASSERT_EQ(ran.get_future().wait_for(30s), std::future_status::ready);
  }

  // Shows the screen in a navigation controller of a key window, its table as tall as 20 rows.
  void show() {
    onMain([this] {
      screen_ = EventStreamViewController::make(std::make_shared<ConcreteItemBuilder>(300));
      auto navigation = ui::NavigationController::make(std::make_shared<ui::ViewController>());
      navigation->pushViewController(screen_, false);
      window_ = ui::test_support::makeKeyWindow(navigation);
      screen_->tableView()->setFrame({0, 0, 375, 20 * 44});
    });
  }

  // Whether the table comes to show `rows` rows: asked on the main thread, turn after turn, so
  // each question waits for the work queued before it (a state delivery and its reload).
  bool tableShows(std::size_t rows) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      std::size_t shown = 0;
      onMain([&] { shown = screen_->tableView()->numberOfRows(0); });
      if (shown == rows) return true;
    }
    return false;
  }

  std::string newestBody() {
    std::string body;
    onMain([&] {
      const auto* row = screen_->dataSource()->dataSource().item({0, 0});
      if (const auto* e = row ? std::get_if<model::StreamEventRow>(&row->first) : nullptr) {
        body = e->event->body;
      }
    });
    return body;
  }

  AppStore& store() { return *container_->resolve(DI::Name::mainStore); }

  std::optional<testing_service::LocalService> service_;
  halvoran::test_support::TemporaryDirectory resources_;
  halvoran::test_support::TemporaryDirectory archive_;
  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeThreaded(2);
  std::shared_ptr<platform::Runtime> previous_;
  std::unique_ptr<DI> container_;
  std::shared_ptr<Facade> facade_;
  std::shared_ptr<EventStreamViewController> screen_;
  std::shared_ptr<ui::Window> window_;
};

bool loadedIdle(const App::State& s, std::size_t count, bool allLoaded) {
  return !s.activeStream->fetchingEvents.value() && s.activeStream->events->size() == count &&
         s.activeStream->allLoaded == allLoaded;
}

TEST_F(EventTableIntegrationTest, TheTopRowBringsTheOlderPageAndTheProvidersReplyBecomesARow) {
  StateWaiter waiter(store());
  testing_service::signInAndOpen(*facade_, *service_, store(), waiter, "stream-primary");
  ASSERT_FALSE(HasFatalFailure());
  show();
  ASSERT_TRUE(waiter.waitFor([](const App::State& s) { return loadedIdle(s, 100, false); }))
      << "the first page, asked for by the screen";
  // The seeded messages are minutes apart on one day: 100 rows and their day.
  ASSERT_TRUE(tableShows(101));

  onMain([this] { ui::test_support::scroll(*screen_->tableView(), {0, 99}); });
  ASSERT_TRUE(waiter.waitFor([](const App::State& s) { return loadedIdle(s, 130, true); }))
      << "the older page, asked for when the oldest row showed";
  ASSERT_TRUE(tableShows(131));

  const core::EffectPorts ports;
  std::promise<void> sent;
  core::sendMessage(*container_, ports, "Hello from the table", model::StreamEvent::empty(),
                    [&sent](bool) { sent.set_value(); });
  ASSERT_EQ(sent.get_future().wait_for(30s), std::future_status::ready);
  // No socket here: the first page is asked for again until the provider's answer is in.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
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
