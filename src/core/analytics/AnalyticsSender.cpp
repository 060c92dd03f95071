/*
 * Converts a payload to JSON and passes it to the sender, skipping any payload that does not
 * convert.
 */
#include "core/analytics/AnalyticsSender.h"

#include <boost/json.hpp>

#include "core/analytics/SegmentPayload.h"

namespace halvoran::core {

void sendSegmentEvent(const SegmentPayload& payload, AnalyticsSender& sender) {
  if (const auto event = payload.asDictionary()) sender.trackSegmentEvent(*event);
}

}  // namespace halvoran::core
