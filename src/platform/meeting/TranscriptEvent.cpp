/*
 * Converts TranscriptionStatusType to a raw integer and back, and to text, through one table that
 * lists its six texts in raw-value order.
 */
#include "platform/meeting/TranscriptEvent.h"

#include "platform/meeting/RawValueTable.h"

namespace halvoran::meeting {
namespace {

constexpr RawValueTable<TranscriptionStatusType, 6> kStatusTypes{
    {"unknown", "started", "interrupted", "resumed", "stopped", "failed"},
    TranscriptionStatusType::unknown};

}  // namespace

int rawValue(TranscriptionStatusType type) {
  return static_cast<int>(type);
}

std::optional<TranscriptionStatusType> transcriptionStatusTypeFromRaw(int raw) {
  return kStatusTypes.fromRaw(raw);
}

// An out-of-range value, such as 9, reads as "unknown".
std::string_view description(TranscriptionStatusType type) {
  return kStatusTypes.text(type);
}

}  // namespace halvoran::meeting
