#pragma once

#include <functional>
#include <string>

namespace halvoran::core {

class DI;

// Keeps the known encounters in step with the service. Each call reads the main store's state,
// sends one request for the encounter through the container's ApiService (never silent, so every
// failure reaches its failure callback) and calls `done` when it has finished.

// GET the encounter; on success dispatches encounterCreated, then updateStreamViewModels.
void fetchEncounterEffect(const DI& container, const std::string& id,
                          std::function<void()> done = nullptr);
// GET the encounter; on success dispatches encounterDeleted with the stream id named by the
// real-time channel, then updateStreamViewModels. A failed GET removes nothing.
void fetchEncounterForChannelEffect(const DI& container, const std::string& id,
                                    const std::string& channel,
                                    std::function<void()> done = nullptr);
// PUT {"state": "canceled"} for the encounter; the answer changes nothing here.
void cancelEncounterEffect(const DI& container, const std::string& id,
                           std::function<void()> done = nullptr);

// The stream id of a real-time channel name: every "halvoran:pubsub:stream:" removed.
std::string streamIdOfChannel(std::string channel);

}  // namespace halvoran::core
