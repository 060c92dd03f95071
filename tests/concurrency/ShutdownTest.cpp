#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <memory>

#include "core/versions/DoWithVersion.h"
#include "platform/dispatch/Runtime.h"
#include "platform/foundation/LogSink.h"
#include "support/Layers.h"

namespace halvoran {
namespace {

class QuietSink final : public platform::LogSink {
 public:
  void write(const platform::LogRecord&) override {}
};

// Main-queue work that reacts per version and logs, reposting itself until the runtime ends.
void observeForever(const platform::QueuePtr& main, const std::shared_ptr<int>& observer,
                    std::promise<void>* started) {
  main->async([main, observer, started] {
    DoWithVersion(observer, Version<int>(1), [] {});
    platform::logSink()->write(platform::LogRecord{"Halvoran", "Test", {}, "tick"});
    if (started != nullptr) started->set_value();
    observeForever(main, observer, nullptr);
  });
}

// The process exits while the shared runtime's main thread is still reacting: the statics it uses
// (made after the runtime) must still be there until the runtime has stopped its threads.
TEST(Shutdown, ExitWhileMainQueueObserversRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto runtime = platform::Runtime::makeThreaded(2);
        platform::Runtime::install(runtime);
        runtime->runMainOnOwnThread();
        platform::setLogSink(std::make_shared<QuietSink>());
        std::promise<void> started;
        observeForever(runtime->mainQueue(), std::make_shared<int>(0), &started);
        started.get_future().wait();
        runtime.reset();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace halvoran
