#include "net/NetTexts.h"

namespace halvoran::net_texts {

std::string unknownServerError() { return "An unknown server error ocurred. Please try again."; }
std::string pleaseTryAgainLater() { return "Please try again later."; }
std::string unableToProcessImage() { return "Unable to process image"; }

}  // namespace halvoran::net_texts
