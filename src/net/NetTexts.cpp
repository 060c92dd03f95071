/*
 * Supplies the user-visible texts of the REST layer. Each is a localised lookup that falls back to
 * its English default. The unknown-server text is keyed by its own English text; the others are
 * keyed by entries of the shared text tables.
 */
#include "net/NetTexts.h"

#include "platform/foundation/LocalizedText.h"
#include "platform/texts/SharedTexts.h"

namespace halvoran::net::net_texts {
namespace {

constexpr std::string_view kUnknownServerError =
    "An unknown server error ocurred. Please try again.";

}  // namespace

// Looked up under its own English text, as the host's translations key it.
std::string unknownServerError() {
  return platform::localizedString(kUnknownServerError, kUnknownServerError);
}
std::string pleaseTryAgainLater() {
  return texts::localized(texts::SharedStrings::pleaseTryAgainLaterTitle,
                          "Please try again later.");
}
// This text comes from the image table, not the shared one.
std::string unableToProcessImage() {
  return texts::localized(texts::ImageStrings::unableToProcessImageTitle,
                          "Unable to process image");
}
std::string oopsSomethingWentWrong() {
  return texts::localized(texts::SharedStrings::oopsSomethingWentWrongTitle,
                          "Oops, something went wrong");
}

}  // namespace halvoran::net::net_texts
