/*
 * Runs the encounter effects: it fetches an encounter into the store, fetches one for a pub/sub
 * channel and removes it from that channel's stream, and cancels one. Each effect sends a loud
 * request through a fresh effect run with empty ports. Failures therefore go to the service's
 * failure callback, and answers are handled only while the session that sent them lasts. Each
 * calls `done` once its answer is handled, whether the call succeeded or failed, but not at all if
 * the session ended first.
 */
#include "core/effects/EncounterEffects.h"

#include <boost/json.hpp>

#include "core/effects/EffectSupport.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/encounters/EncountersAction.h"
#include "model/Encounter.h"

namespace halvoran::core {
namespace {

using EncounterResponse = net::NetworkResponse<model::Encounter>;

void requestEncounter(const DI& container, net::HTTPMethod method, const std::string& id,
                      net::Parameters params, std::function<void(EncounterResponse)> then) {
  // Empty ports give a run with no HUD and no announcer. The send is loud (false), so an error is
  // reported before `then` runs.
  const EffectRun run(container, EffectPorts{});
  run.send<model::Encounter>(method, net::Endpoint::encounter(id), std::move(params), false,
                             std::move(then));
}

void finish(const std::function<void()>& done) {
  if (done) done();
}

}  // namespace

std::string streamIdOfChannel(std::string channel) {
  static constexpr std::string_view kPrefix = "halvoran:pubsub:stream:";
  // Removes every occurrence. The search resumes at `at` because erasing shifts the rest of the
  // string left. For example, "x:halvoran:pubsub:stream:abc" becomes "x:abc", and a channel
  // without the prefix comes back unchanged.
  for (auto at = channel.find(kPrefix); at != std::string::npos; at = channel.find(kPrefix, at)) {
    channel.erase(at, kPrefix.size());
  }
  return channel;
}

void fetchEncounterEffect(const DI& container, const std::string& id, std::function<void()> done) {
  auto store = container.resolve(DI::Name::mainStore);
  requestEncounter(container, net::HTTPMethod::get, id, nullptr,
                   [store, done = std::move(done)](EncounterResponse response) {
                     if (auto* encounter = std::get_if<model::Encounter>(&response)) {
                       // The stream view models are updated in a separate dispatch after the
                       // encounter is added.
                       store->dispatch(Encounters::Action::encounterCreated(
                           std::make_shared<const model::Encounter>(std::move(*encounter))));
                       store->dispatch(App::Action::updateStreamViewModels());
                     }
                     finish(done);
                   });
}

void fetchEncounterForChannelEffect(const DI& container, const std::string& id,
                                    const std::string& channel, std::function<void()> done) {
  auto store = container.resolve(DI::Name::mainStore);
  requestEncounter(container, net::HTTPMethod::get, id, nullptr,
                   [store, id, streamId = streamIdOfChannel(channel),
                    done = std::move(done)](const EncounterResponse& response) {
                     // Only a successful fetch leads to encounterDeleted for this id and the
                     // channel's stream, and the fetched record itself is not used. A failed fetch
                     // dispatches nothing.
                     if (std::holds_alternative<model::Encounter>(response)) {
                       store->dispatch(Encounters::Action::encounterDeleted(id, streamId));
                       store->dispatch(App::Action::updateStreamViewModels());
                     }
                     finish(done);
                   });
}

void cancelEncounterEffect(const DI& container, const std::string& id, std::function<void()> done) {
  // A PUT with body {"state":"canceled"}. The answer is not read: success or failure, only `done`
  // is called.
  auto params =
      std::make_shared<const boost::json::object>(boost::json::object{{"state", "canceled"}});
  requestEncounter(container, net::HTTPMethod::put, id, std::move(params),
                   [done = std::move(done)](const EncounterResponse&) { finish(done); });
}

}  // namespace halvoran::core
