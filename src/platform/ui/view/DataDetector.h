#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/values/Geometry.h"

namespace halvoran::ui {

// Flags, combined with |.
enum DataDetectorTypes : unsigned {
  dataDetectorNone = 0,
  dataDetectorPhoneNumber = 1U << 0,
  dataDetectorLink = 1U << 1,
  dataDetectorAddress = 1U << 2,
  dataDetectorCalendarEvent = 1U << 3,
  dataDetectorAll = ~0U,
};

// A piece of text that reads as something to open, and the URL that opens it.
struct DetectedLink {
  Range16 range;  // in UTF-16 units
  std::string url;
  friend bool operator==(const DetectedLink&, const DetectedLink&) = default;
};

// The links in `text` for the detector flags in `types`, in text order and
// never overlapping: web addresses with an http or https scheme or starting "www." (opened as
// "http://www…"), e-mail addresses (mailto:) and phone numbers of 7 to 15 digits (tel:, digits and
// a leading + only). Trailing sentence punctuation is not part of a link. Street addresses and
// calendar events are not detected. Time linear in the length of the text, and little stack.
std::vector<DetectedLink> detectLinks(std::string_view text, unsigned types);

}  // namespace halvoran::ui
