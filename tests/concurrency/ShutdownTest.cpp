#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#include "core/di/LiveServices.h"
#include "core/storage/LibraryDirectory.h"
#include "core/versions/DoWithVersion.h"
#include "platform/dispatch/Runtime.h"
#include "platform/foundation/LogSink.h"
#include "platform/foundation/SystemFacts.h"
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

// A worker that reads one of the library's shared values until the object holding it goes at exit,
// as the library's WebSocket and request threads do when the host returns from main with the
// library running.
class SharedValueReader {
 public:
  explicit SharedValueReader(void (*read)())
      : thread_([this, read] {
          while (!go_) std::this_thread::yield();
          while (!stop_) read();
        }) {}
  void go() { go_ = true; }
  ~SharedValueReader() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> go_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct SharedValueCase {
  const char* name;
  void (*read)();   // what the worker reads
  void (*first)();  // the first use, made after the worker's owner exists
};

const SharedValueCase kSharedValues[] = {
    {"the host's certificate folder", [] { (void)core::hostCertificateDirectory(); },
     [] { core::setHostCertificateDirectory("/tmp/host-certificates-at-exit"); }},
    {"the system facts", [] { (void)platform::systemFacts(); },
     [] { (void)platform::systemFacts(); }},
    {"the library folder", [] { (void)core::libraryDirectory(); },
     [] { core::setLibraryDirectory("/tmp/library-at-exit"); }},
    {"the caches folder", [] { (void)core::cachesDirectory(); },
     [] { (void)core::cachesDirectory(); }},
};

// Each value is first used after the worker's owner exists, so the owner goes first at exit and
// the value must still be readable while it stops.
TEST(Shutdown, ExitWhileAWorkerReadsASharedValue) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const auto& value : kSharedValues) {
    SCOPED_TRACE(value.name);
    EXPECT_EXIT(
        {
          static SharedValueReader reader(value.read);
          value.first();
          reader.go();
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace halvoran
