#include "conversation/EncounterViewController.h"

#include <cmath>

#include "core/effects/EventStreamEffects.h"
#include "platform/dispatch/Runtime.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation {

std::shared_ptr<EncounterViewController> EncounterViewController::make() {
  return std::make_shared<EncounterViewController>(Tag{});
}

std::function<void()> EncounterViewController::throttle(std::shared_ptr<LastRun> box,
                                                        double interval,
                                                        std::function<void()> action) {
  return [box = std::move(box), interval, action = std::move(action)] {
    const platform::Date now = platform::Runtime::shared()->dateProvider()->now();
    const double since = std::chrono::duration<double>(now - box->date).count();
    if (std::abs(since) < interval) return;
    box->date = now;
    if (action) action();
  };
}

void runFetchEventsOnMainActor(std::function<void()> done) {
  core::fetchEvents(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(),
                    [done = std::move(done)] {
                      if (!done) return;
                      platform::Runtime::shared()->mainQueue()->async(done);
                    });
}

}  // namespace halvoran::conversation
