#pragma once

#include <string>

namespace halvoran::net::net_texts {

// The user-visible texts of the REST layer, from the localised tables with English defaults.
std::string unknownServerError();      // looked up in the host's own table by its English text
std::string pleaseTryAgainLater();     // SharedStrings_pleaseTryAgainLaterTitle
std::string unableToProcessImage();    // ImageStrings_unableToProcessImageTitle
std::string oopsSomethingWentWrong();  // SharedStrings_oopsSomethingWentWrongTitle

}  // namespace halvoran::net::net_texts
