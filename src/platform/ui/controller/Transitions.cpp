#include "platform/ui/controller/Transitions.h"

#include <atomic>

#include "platform/ui/app/UiTimers.h"

namespace halvoran::ui {
namespace {
constexpr double kDefaultDuration = 0.3;
std::atomic<double> gDuration{kDefaultDuration};
std::atomic<bool> gEnabled{true};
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
  if (!animated || !animationsEnabled() || duration() <= 0) {
    finish();
    return;
  }
  UiTimers::after(UiTimers::Seconds{duration()}, std::move(finish));
}

}  // namespace halvoran::ui
