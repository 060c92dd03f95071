#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "core/storage/DataCache.h"

namespace halvoran::core {
class DI;
}  // namespace halvoran::core

namespace halvoran::records {

// On the main queue: the downloaded bytes, or null when there are none to show.
using DocumentCompletion = std::function<void(core::DataCache::Document document)>;

inline constexpr std::chrono::seconds kDocumentTimeout{60};

// Fetches `url` with one GET through the installed document session. A body, whatever the answer's
// status, is stored in the container's document cache under `url` exactly as given (replacing an
// earlier entry) and handed over; an empty body hands over nothing and stores nothing. A failed
// transfer writes one error line with the error's code and text and hands over nothing. Telling
// whether the bytes are a document is the caller's part.
void downloadDocument(const core::DI& container, const std::string& url,
                      DocumentCompletion completion);

}  // namespace halvoran::records
