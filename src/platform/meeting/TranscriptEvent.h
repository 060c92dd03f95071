#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "MediaRecords.h"

namespace halvoran::meeting {

// What happened to live transcription; the raw values are the client's.
enum class TranscriptionStatusType : int {
  unknown = 0,
  started = 1,
  interrupted = 2,
  resumed = 3,
  stopped = 4,
  failed = 5,
};

int rawValue(TranscriptionStatusType type);
// The type of a raw value 0 to 5; nothing for any other value.
std::optional<TranscriptionStatusType> transcriptionStatusTypeFromRaw(int raw);
std::string_view description(TranscriptionStatusType type);

// Live transcription started, stopped or changed, at a moment in milliseconds since 1970.
struct TranscriptionStatus {
  TranscriptionStatusType type = TranscriptionStatusType::unknown;
  std::int64_t eventTimeMs = 0;
  std::string transcriptionRegion;
  std::string transcriptionConfiguration;

  friend bool operator==(const TranscriptionStatus&, const TranscriptionStatus&) = default;
};

// A recognised entity of a result (a name, a measure, ...): its words as spoken.
struct TranscriptEntity {
  std::string content;

  friend bool operator==(const TranscriptEntity&, const TranscriptEntity&) = default;
};

// One word or mark of a result and who said it.
struct TranscriptItem {
  AttendeeInfo attendee;
  std::string content;

  friend bool operator==(const TranscriptItem&, const TranscriptItem&) = default;
};

// One reading of a result, the likeliest first.
struct TranscriptAlternative {
  std::vector<TranscriptItem> items;
  std::string transcript;
  std::optional<std::vector<TranscriptEntity>> entities;

  friend bool operator==(const TranscriptAlternative&, const TranscriptAlternative&) = default;
};

// One stretch of speech. While `isPartial`, later results of the same id refine it.
struct TranscriptResult {
  std::string resultId;
  bool isPartial = false;
  std::vector<TranscriptAlternative> alternatives;

  friend bool operator==(const TranscriptResult&, const TranscriptResult&) = default;
};

struct Transcript {
  std::vector<TranscriptResult> results;

  friend bool operator==(const Transcript&, const Transcript&) = default;
};

// An event of a kind this client does not describe; receivers pass it over.
struct UnknownTranscriptEvent {
  friend bool operator==(const UnknownTranscriptEvent&, const UnknownTranscriptEvent&) = default;
};

using TranscriptEvent = std::variant<TranscriptionStatus, Transcript, UnknownTranscriptEvent>;

}  // namespace halvoran::meeting
