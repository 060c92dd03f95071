#include "platform/dispatch/Runtime.h"

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <thread>

namespace halvoran::platform {
namespace asio = boost::asio;

namespace {

// Execution contexts whose pending work can be destroyed on demand: a runtime that ends drops the
// work still queued (and what it holds), while queues and timers that outlive it keep the contexts'
// memory alive, since Asio strands must not outlive their context.
struct Context final : asio::io_context {
  using asio::io_context::shutdown;
};
struct Pool final : asio::thread_pool {
  explicit Pool(std::size_t threads) : asio::thread_pool(threads) {}
  using asio::thread_pool::shutdown;
};

// Closed when the runtime stops: from then on queues and timers take no work, which would otherwise
// wait in the stopped contexts for good, with all it holds. Work is handed to a context only while
// the gate is open, under its shared lock, and closing waits for hand-overs under way: a thread of
// the runtime's own or of anyone else's (a transport's loop) that posts while the runtime stops
// never reaches a context that is being emptied.
class EndGate {
 public:
  // Runs `handOver` unless the gate is closed.
  template <class HandOver>
  void ifOpen(HandOver&& handOver) const {
    const std::shared_lock lock(mutex_);
    if (!closed_) std::forward<HandOver>(handOver)();
  }
  void close() {
    const std::unique_lock lock(mutex_);
    closed_ = true;
  }

 private:
  mutable std::shared_mutex mutex_;
  bool closed_ = false;
};

using EndedFlag = std::shared_ptr<const EndGate>;

template <class Executor>
class ExecutorQueue final : public Queue {
 public:
  ExecutorQueue(std::shared_ptr<const void> keepAlive, EndedFlag ended, Executor executor,
                std::string label)
      : keepAlive_(std::move(keepAlive)),
        ended_(std::move(ended)),
        executor_(std::move(executor)),
        label_(std::move(label)) {}
  void async(Task task) override {
    // A task the runtime no longer takes is let go of here, after the gate's lock.
    ended_->ifOpen([&] { asio::post(executor_, std::move(task)); });
  }
  bool isCurrent() const override { return executor_.running_in_this_thread(); }
  const std::string& label() const override { return label_; }

 private:
  std::shared_ptr<const void> keepAlive_;  // destroyed after the executor
  EndedFlag ended_;
  Executor executor_;
  const std::string label_;
};

template <class Executor>
QueuePtr makeQueue(std::shared_ptr<const void> keepAlive, EndedFlag ended, Executor executor,
                   std::string label) {
  return std::make_shared<ExecutorQueue<Executor>>(std::move(keepAlive), std::move(ended),
                                                   std::move(executor), std::move(label));
}

// Real timers. Each timer lives on a strand of the pool, so cancelling from any thread is safe.
class AsioScheduler final : public Scheduler {
 public:
  AsioScheduler(std::shared_ptr<Pool> pool, EndedFlag ended)
      : pool_(std::move(pool)), ended_(std::move(ended)) {}

  Cancellable after(Duration delay, QueuePtr queue, Task task) override {
    return start(delay, Duration{0}, std::move(queue), std::move(task));
  }
  Cancellable every(Duration first, Duration interval, QueuePtr queue, Task task) override {
    return start(first, std::max(interval, Duration{1}), std::move(queue), std::move(task));
  }
  Duration uptime() const override { return std::chrono::steady_clock::now().time_since_epoch(); }

 private:
  struct Timer {
    explicit Timer(std::shared_ptr<Pool> p)
        : pool(std::move(p)), strand(pool->get_executor()), timer(strand) {}
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    // The task may hold what only its queue's thread may let go (a screen, its views): the pool's
    // handler often drops the timer last, after the queue ran it or once it was cancelled, so the
    // task is let go on its queue whoever drops the timer.
    ~Timer() {
      if (task && queue) queue->async([task = std::move(task)] {});
    }
    std::shared_ptr<Pool> pool;  // outlives the strand and the timer
    asio::strand<asio::thread_pool::executor_type> strand;
    asio::steady_timer timer;
    Duration interval{0};
    QueuePtr queue;
    Task task;
    std::atomic<bool> cancelled{false};
  };

  static void arm(const std::shared_ptr<Timer>& t) {
    t->timer.async_wait([t](const boost::system::error_code& ec) {
      if (ec || t->cancelled.load()) return;
      t->queue->async([t] {
        if (!t->cancelled.load()) t->task();
      });
      if (t->interval > Duration{0}) {
        t->timer.expires_at(t->timer.expiry() + t->interval);
        arm(t);
      }
    });
  }

  Cancellable start(Duration first, Duration interval, QueuePtr queue, Task task) {
    std::shared_ptr<Timer> t;
    ended_->ifOpen([&] {
      t = std::make_shared<Timer>(pool_);
      t->interval = interval;
      t->queue = std::move(queue);
      t->task = std::move(task);
      asio::post(t->strand, [t, first] {
        t->timer.expires_after(std::chrono::duration_cast<asio::steady_timer::duration>(first));
        arm(t);
      });
    });
    if (!t) return {};
    // The cancel is a hand-over too: once the gate is closed the timer never fires anyway.
    return Cancellable([weak = std::weak_ptr<Timer>(t), ended = ended_] {
      if (auto timer = weak.lock()) {
        timer->cancelled.store(true);
        ended->ifOpen([&] { asio::post(timer->strand, [timer] { timer->timer.cancel(); }); });
      }
    });
  }

  std::shared_ptr<Pool> pool_;
  EndedFlag ended_;
};

}  // namespace

struct Runtime::Impl {
  virtual ~Impl() = default;
  QueuePtr main;
  QueuePtr global;
  SchedulerPtr scheduler;
  std::shared_ptr<DateProvider> dates;
  std::shared_ptr<ManualScheduler> manual;
  virtual QueuePtr serial(std::string label) = 0;
  virtual bool onMainThread() const = 0;
  virtual std::size_t pump() = 0;
  virtual void ownMainThread() {}
  virtual void stop() {}

  const std::shared_ptr<EndGate> ended = std::make_shared<EndGate>();
};

namespace {

struct ThreadedImpl final : Runtime::Impl {
  explicit ThreadedImpl(std::size_t workers)
      : mainContext(std::make_shared<Context>()),
        pool(std::make_shared<Pool>(workers)),
        guard(mainContext->get_executor()) {
    main = makeQueue(mainContext, ended, mainContext->get_executor(), "main");
    global = makeQueue(pool, ended, pool->get_executor(), "global");
    scheduler = std::make_shared<AsioScheduler>(pool, ended);
    dates = std::make_shared<SystemDateProvider>();
  }
  ~ThreadedImpl() override {
    stop();
    pool->shutdown();
    mainContext->shutdown();
  }
  void stop() override {
    if (stopped.exchange(true)) return;
    ended->close();
    guard.reset();
    mainContext->stop();
    if (mainThread.joinable()) mainThread.join();
    pool->stop();
    pool->join();
    // With no thread left, the work still queued and the timers still waiting are destroyed.
    pool->shutdown();
    mainContext->shutdown();
  }
  QueuePtr serial(std::string label) override {
    return makeQueue(pool, ended, asio::make_strand(pool->get_executor()), std::move(label));
  }
  bool onMainThread() const override {
    return mainContext->get_executor().running_in_this_thread();
  }
  std::size_t pump() override { return mainContext->poll(); }
  void ownMainThread() override {
    if (!mainThread.joinable()) mainThread = std::thread([this] { mainContext->run(); });
  }

  std::shared_ptr<Context> mainContext;
  std::shared_ptr<Pool> pool;
  asio::executor_work_guard<asio::io_context::executor_type> guard;
  std::thread mainThread;
  std::atomic<bool> stopped{false};
};

struct ManualImpl final : Runtime::Impl {
  ManualImpl() {
    // The main queue is a strand of its own, so that only its work counts as the main thread.
    main = makeQueue(context, ended, mainStrand, "main");
    global = makeQueue(context, ended, asio::make_strand(context->get_executor()), "global");
    manual = std::make_shared<ManualScheduler>();
    scheduler = manual;
    dates = manual;
    manual->setSettle([this] { pump(); });
  }
  ~ManualImpl() override {
    ended->close();
    manual->setSettle(nullptr);
    context->shutdown();
  }
  void stop() override {
    ended->close();
    manual->setSettle(nullptr);
    manual->end();
    context->shutdown();
  }
  QueuePtr serial(std::string label) override {
    return makeQueue(context, ended, asio::make_strand(context->get_executor()), std::move(label));
  }
  bool onMainThread() const override { return mainStrand.running_in_this_thread(); }
  std::size_t pump() override {
    std::size_t total = 0;
    for (;;) {
      context->restart();
      const auto ran = context->poll();
      if (ran == 0) return total;
      total += ran;
    }
  }

  std::shared_ptr<Context> context = std::make_shared<Context>();
  asio::strand<asio::io_context::executor_type> mainStrand =
      asio::make_strand(context->get_executor());
};

std::mutex& sharedMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<Runtime>& sharedSlot() {
  static std::shared_ptr<Runtime> runtime;
  return runtime;
}

}  // namespace

Runtime::Runtime(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Runtime::~Runtime() = default;

std::shared_ptr<Runtime> Runtime::makeThreaded(std::size_t workerThreads) {
  if (workerThreads == 0) workerThreads = std::max(2U, std::thread::hardware_concurrency());
  return std::shared_ptr<Runtime>(new Runtime(std::make_unique<ThreadedImpl>(workerThreads)));
}

void Runtime::stop() {
  impl_->stop();
}

std::shared_ptr<Runtime> Runtime::makeManual() {
  return std::shared_ptr<Runtime>(new Runtime(std::make_unique<ManualImpl>()));
}

std::shared_ptr<Runtime> Runtime::shared() {
  const std::lock_guard lock(sharedMutex());
  auto& slot = sharedSlot();
  if (!slot) slot = makeThreaded();
  return slot;
}

std::shared_ptr<Runtime> Runtime::install(std::shared_ptr<Runtime> runtime) {
  const std::lock_guard lock(sharedMutex());
  std::swap(sharedSlot(), runtime);
  return runtime;
}

QueuePtr Runtime::mainQueue() const {
  return impl_->main;
}
QueuePtr Runtime::globalQueue() const {
  return impl_->global;
}
QueuePtr Runtime::makeSerialQueue(std::string label) const {
  return impl_->serial(std::move(label));
}
SchedulerPtr Runtime::scheduler() const {
  return impl_->scheduler;
}
std::shared_ptr<DateProvider> Runtime::dateProvider() const {
  return impl_->dates;
}
std::shared_ptr<ManualScheduler> Runtime::manualScheduler() const {
  return impl_->manual;
}
bool Runtime::isMainThread() const {
  return impl_->onMainThread();
}
std::size_t Runtime::pumpMain() {
  return impl_->pump();
}
void Runtime::runMainOnOwnThread() {
  impl_->ownMainThread();
}
std::size_t Runtime::runUntilIdle() {
  return impl_->pump();
}

void Runtime::advance(Duration by) {
  if (impl_->manual) impl_->manual->advance(by);
  impl_->pump();
}

bool isMainThread() {
  return Runtime::shared()->isMainThread();
}

}  // namespace halvoran::platform
