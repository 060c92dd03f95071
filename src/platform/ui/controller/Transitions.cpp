#include "platform/ui/controller/Transitions.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/ui/app/UiTimers.h"

namespace halvoran::ui {
namespace {
constexpr double kDefaultDuration = 0.3;
std::atomic<double> gDuration{kDefaultDuration};
std::atomic<bool> gEnabled{true};

// An animated transition of an owner, waiting for its time. Only its timer holds it, so it goes
// with a timer that is dropped; while it waits, its finish holds the owner, whose address no other
// owner can take meanwhile.
struct Running {
  const ViewController* owner = nullptr;
  std::uint64_t timer = 0;
  std::function<void()> finish;  // empty once taken to run
};

struct RunningTable {
  std::mutex mutex;
  std::vector<std::weak_ptr<Running>> running;  // in the order they began
};

RunningTable& runningTable() {
  static RunningTable table;
  return table;
}

// Takes the finish out under the lock, so that only the first of the timer and finishNow runs it.
std::function<void()> takeFinish(Running& entry) {
  const std::lock_guard lock(runningTable().mutex);
  return std::exchange(entry.finish, {});
}

bool endsAtOnce(bool animated) {
  return !animated || !gEnabled.load() || gDuration.load() <= 0;
}

}  // namespace

double Transitions::duration() {
  return gDuration.load();
}
void Transitions::setDuration(double seconds) {
  gDuration.store(seconds < 0 ? 0 : seconds);
}
bool Transitions::animationsEnabled() {
  return gEnabled.load();
}
void Transitions::setAnimationsEnabled(bool enabled) {
  gEnabled.store(enabled);
}
void Transitions::reset() {
  gDuration.store(kDefaultDuration);
  gEnabled.store(true);
}

void Transitions::run(bool animated, std::function<void()> finish) {
  if (endsAtOnce(animated)) {
    finish();
    return;
  }
  UiTimers::after(UiTimers::Seconds{duration()}, std::move(finish));
}

void Transitions::run(bool animated, const ViewController& owner, std::function<void()> finish) {
  if (endsAtOnce(animated)) {
    finish();
    return;
  }
  auto entry = std::make_shared<Running>(Running{&owner, 0, std::move(finish)});
  entry->timer = UiTimers::after(UiTimers::Seconds{duration()}, [entry] {
    if (const auto finishing = takeFinish(*entry)) finishing();
  });
  auto& table = runningTable();
  const std::lock_guard lock(table.mutex);
  std::erase_if(table.running, [](const auto& weak) { return weak.expired(); });
  table.running.push_back(entry);
}

void Transitions::finishNow(const ViewController& owner) {
  std::vector<std::pair<std::uint64_t, std::function<void()>>> ending;
  {
    auto& table = runningTable();
    const std::lock_guard lock(table.mutex);
    std::erase_if(table.running, [&](const auto& weak) {
      const auto entry = weak.lock();
      if (!entry || !entry->finish) return true;
      if (entry->owner != &owner) return false;
      ending.emplace_back(entry->timer, std::exchange(entry->finish, {}));
      return true;
    });
  }
  for (auto& [timer, finishing] : ending) {
    UiTimers::cancel(timer);
    finishing();
  }
}

}  // namespace halvoran::ui
