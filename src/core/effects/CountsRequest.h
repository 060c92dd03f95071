#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace halvoran::core {

class EffectRun;

using UnreadCounts = std::map<std::string, std::int64_t>;

// GET the unread counters of a patient, silent; nothing when the call failed.
void requestUnreadCounts(const EffectRun& run, std::int64_t patientId,
                         std::function<void(std::optional<UnreadCounts>)> then);

}  // namespace halvoran::core
