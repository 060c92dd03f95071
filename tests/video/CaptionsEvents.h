/*
 * Helpers that build the meeting client's transcript values for the caption tests. result wraps
 * one alternative whose items are spoken by one attendee. transcript wraps results into an event,
 * and status builds a status event with a fixed region and configuration.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/meeting/TranscriptEvent.h"
#include "support/Layers.h"

// Short ways to write the meeting client's transcript events in tests.
namespace halvoran::video::captions_events {

// One item by the attendee, its content always "word" and its external user id empty.
inline meeting::TranscriptItem item(std::string attendeeId) {
  return meeting::TranscriptItem{
      .attendee = {.attendeeId = std::move(attendeeId), .externalUserId = ""}, .content = "word"};
}

// A result with one alternative spoken by `attendeeId` (no items when it is empty).
inline meeting::TranscriptResult result(
    std::string id, std::string text, bool partial, std::string attendeeId = "provider-1",
    std::optional<std::vector<meeting::TranscriptEntity>> entities = std::nullopt) {
  std::vector<meeting::TranscriptItem> items;
  // An empty attendee id gives a result with no items, the case where the model writes no speaker
  // name.
  if (!attendeeId.empty()) items.push_back(item(std::move(attendeeId)));
  return meeting::TranscriptResult{.resultId = std::move(id),
                                   .isPartial = partial,
                                   .alternatives = {{.items = std::move(items),
                                                     .transcript = std::move(text),
                                                     .entities = std::move(entities)}}};
}

inline meeting::TranscriptEvent transcript(std::vector<meeting::TranscriptResult> results) {
  return meeting::Transcript{std::move(results)};
}

// The raw type goes through transcriptionStatusTypeFromRaw, and .value() throws if that yields
// nothing. The region and configuration are fixed, and both appear in every expected note text.
inline meeting::TranscriptEvent status(int rawType, std::int64_t eventTimeMs = 0) {
  return meeting::TranscriptionStatus{
      .type = meeting::transcriptionStatusTypeFromRaw(rawType).value(),
      .eventTimeMs = eventTimeMs,
      .transcriptionRegion = "us-east-1",
      .transcriptionConfiguration = "medical"};
}

}  // namespace halvoran::video::captions_events
