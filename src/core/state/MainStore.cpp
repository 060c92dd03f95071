/*
 * Builds the application's store: nine reducers combined in a fixed order, the typing throttle as
 * its middleware, a reaction that empties the theme's colour cache when the configuration changes,
 * and debug texts that ask the session token probe for the held token's expiry. Beside the store
 * it returns a subscription that sets the logger's level from each published state's
 * configuration; that subscription lasts only while its cancellable is kept.
 */
#include "core/state/MainStore.h"

#include "core/state/app/RootReducer.h"
#include "core/state/cache/CacheReducer.h"
#include "core/state/conversation/ActiveStreamReducer.h"
#include "core/state/conversation/EventStreamModelReducer.h"
#include "core/state/conversation/StreamViewModelReducer.h"
#include "core/state/conversation/ThrottleTyping.h"
#include "core/state/encounters/EncounterModelReducer.h"
#include "core/state/models/FamilyPatientReducer.h"
#include "core/state/models/RedDotsReducer.h"
#include "core/state/video/VideoReducer.h"
#include "logging/Logger.h"

namespace halvoran::core {
namespace {

// A typing notice for the same names passes at most once a second.
constexpr double kTypingWindowMS = 1000;

// The theme computes its colours from the configuration and keeps them: a new configuration
// empties that cache, on the main queue where the theme reads it, before any observer there sees
// the state that holds the new configuration.
class ThemeColourCacheReset final : public Reaction<App::State> {
 public:
  ThemeColourCacheReset(platform::QueuePtr mainQueue,
                        std::shared_ptr<const ThemeColourCacheHook> hook)
      : mainQueue_(std::move(mainQueue)), hook_(std::move(hook)) {}

  // Only a configuration that differs from the old one posts the reset; an equal one does nothing.
  void react(const halvoran::core::Action&, const App::State& old, const App::State& now) override {
    if (old.config == now.config) return;
    // The block captures its own copy of the hook pointer, so the hook stays alive until the block
    // runs even if this reaction is gone.
    mainQueue_->async([hook = hook_] { hook->emptyCache(); });
  }

 private:
  const platform::QueuePtr mainQueue_;
  const std::shared_ptr<const ThemeColourCacheHook> hook_;
};

}  // namespace

// The order here is the order in which the combined reducer receives them.
std::shared_ptr<const CombinedReducer<App::State>> makeMainReducers(
    std::shared_ptr<const platform::DateProvider> clock) {
  return std::make_shared<const CombinedReducer<App::State>>(std::vector<ReducerPtr>{
      std::make_shared<RootReducer>(clock),
      std::make_shared<EventStreamModelReducer>(),
      std::make_shared<EncounterModelReducer>(),
      std::make_shared<ActiveStreamReducer>(),
      std::make_shared<StreamViewModelReducer>(clock),
      std::make_shared<RedDotsReducer>(),
      std::make_shared<CacheReducer>(),
      std::make_shared<VideoReducer>(),
      std::make_shared<FamilyPatientReducer>(),
  });
}

MainStore makeMainStore(const std::shared_ptr<platform::Runtime>& runtime, MainStoreLinks links,
                        bool isLogging) {
  const auto clock = runtime->dateProvider();
  std::vector<ReactionPtr<App::State>> reactions{
      std::make_shared<ThemeColourCacheReset>(runtime->mainQueue(), links.themeColourCacheHook)};
  // The probe is captured rather than read once, so each description asks it afresh for the held
  // token's expiry.
  auto describe = [probe = links.sessionTokenProbe](const App::State& state) {
    return state.debugDescription(probe->heldTokenExpiry());
  };
  auto store = std::make_shared<AppStore>(
      makeMainReducers(clock), App::State::initial(*clock), "halvoran.state.sync",
      std::vector<MiddlewarePtr>{std::make_shared<ThrottleTyping>(clock, kTypingWindowMS)},
      isLogging, runtime, std::move(reactions), std::move(describe));
  // Runs for every state the store publishes; dropping the returned cancellable stops it following
  // the configuration.
  auto follower = store->publisher().sink([](const AppStore::StatePtr& state) {
    logging::Logger::setLevel(state->config.value()->logLevel());
  });
  return MainStore{std::move(store), std::move(follower)};
}

}  // namespace halvoran::core
