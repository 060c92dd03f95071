#pragma once

#include <memory>
#include <string>

#include "platform/dispatch/ManualScheduler.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Scheduler.h"
#include "platform/time/DateProvider.h"

namespace halvoran::platform {

// The executors and clocks the library runs on.
//
// Threaded (production): the main queue is a context that the host pumps on its UI thread (or that
// the runtime runs on a thread of its own); serial queues are strands over a shared thread pool,
// which is also the global queue; timers are real.
//
// Manual (tests): every queue runs on one context that the test drains with `runUntilIdle()`, and
// time is a ManualScheduler that only moves when the test advances it. A whole flow then runs on
// the test's thread, deterministically.
class Runtime {
 public:
  static std::shared_ptr<Runtime> makeThreaded(std::size_t workerThreads = 0);
  static std::shared_ptr<Runtime> makeManual();

  // The process-wide runtime (threaded unless one was installed).
  static std::shared_ptr<Runtime> shared();
  // Makes `runtime` the process-wide one and returns the previous.
  static std::shared_ptr<Runtime> install(std::shared_ptr<Runtime> runtime);

  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  QueuePtr mainQueue() const;
  QueuePtr globalQueue() const;
  QueuePtr makeSerialQueue(std::string label) const;
  SchedulerPtr scheduler() const;
  std::shared_ptr<DateProvider> dateProvider() const;
  // The virtual clock of a manual runtime; null for a threaded one.
  std::shared_ptr<ManualScheduler> manualScheduler() const;

  bool isMainThread() const;

  // Threaded: runs the main-queue work that is ready now, on the calling thread (the host's UI
  // thread). Manual: runs every queue until nothing is left. Returns how many items ran.
  std::size_t pumpMain();
  // Threaded only: runs the main queue on a thread the runtime owns, until the runtime ends.
  void runMainOnOwnThread();

  // Threaded: ends the runtime's threads (the owned main thread and the pool), after the work they
  // are running now; work queued later never runs and timers never fire. Call it from a thread of
  // the host, not from the runtime's own. Manual: nothing runs any more.
  // Either way the work that will never run, waiting timers included, is let go of at once with
  // what it holds, so work that holds the runtime does not keep it alive.
  void stop();

  // Manual: drains every queue, repeatedly, until no work is left; returns the items run.
  std::size_t runUntilIdle();
  // Manual: advances virtual time, draining the queues after every timer that fires.
  void advance(Duration by);

  struct Impl;

 private:
  explicit Runtime(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// True on the thread that is running the main queue's work now.
bool isMainThread();

}  // namespace halvoran::platform
