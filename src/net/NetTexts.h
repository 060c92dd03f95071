#pragma once

#include <string>

namespace halvoran::net_texts {

// The user-visible texts of the REST layer, in English until the localisation table serves them.
std::string unknownServerError();   // looked up in the host's own table by its English text
std::string pleaseTryAgainLater();  // SharedStrings_pleaseTryAgainLaterTitle
std::string unableToProcessImage(); // ImageStrings_unableToProcessImageTitle

}  // namespace halvoran::net_texts
