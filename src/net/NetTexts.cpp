#include "net/NetTexts.h"

#include "platform/foundation/LocalizedText.h"

namespace halvoran::net_texts {
namespace {

constexpr platform::TextKey kPleaseTryAgainLater{"SharedStrings", "pleaseTryAgainLaterTitle",
                                                 "Please try again later."};
constexpr platform::TextKey kUnableToProcessImage{"ImageStrings", "unableToProcessImageTitle",
                                                  "Unable to process image"};
constexpr platform::TextKey kOopsSomethingWentWrong{"SharedStrings", "oopsSomethingWentWrongTitle",
                                                    "Oops, something went wrong"};
constexpr std::string_view kUnknownServerError =
    "An unknown server error ocurred. Please try again.";

}  // namespace

// Looked up under its own English text, as the host's translations key it.
std::string unknownServerError() {
  return platform::localizedString(kUnknownServerError, kUnknownServerError);
}
std::string pleaseTryAgainLater() {
  return kPleaseTryAgainLater.text();
}
std::string unableToProcessImage() {
  return kUnableToProcessImage.text();
}
std::string oopsSomethingWentWrong() {
  return kOopsSomethingWentWrong.text();
}

}  // namespace halvoran::net_texts
