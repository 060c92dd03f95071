#pragma once

#include <optional>
#include <string>

#include "core/analytics/AnalyticsEvents.h"
#include "core/analytics/SegmentPayload.h"

namespace halvoran::core {
class AnalyticsSender;
}  // namespace halvoran::core

namespace halvoran::forms {

// The pharmacy search's page names: the form page itself, and its search (1) and results (2)
// sub-screens.
struct PharmacyPageNames {
  static std::string addPharmacy(int screenNumber);   // "ADD PHARMACY" on a form page
  static std::string search(int screenNumber);        // SEARCH on the search screen
  static std::string cancel(int screenNumber);        // Cancel on the search screen
  static std::string resultsBack(int screenNumber);   // the back arrow of the results
  static std::string resultChosen(int screenNumber);  // a card chosen in the results
};

// The click event of the pharmacy search: "product_patient_instream_click" with click type "rx",
// the open conversation's stream ("" without one), patient type and active encounter.
core::SegmentPayload pharmacyClickPayload(std::string pageName, std::string buttonType,
                                          std::optional<std::string> detail,
                                          const core::InStreamClickContext& context);
void trackPharmacyClick(std::string pageName, std::string buttonType,
                        std::optional<std::string> detail,
                        const core::InStreamClickContext& context, core::AnalyticsSender& sender);
// The same for the conversation held by the main store, sent to `sender`, or to the service when
// none is given.
void trackPharmacyClick(std::string pageName, std::string buttonType,
                        std::optional<std::string> detail = std::nullopt,
                        core::AnalyticsSender* sender = nullptr);

}  // namespace halvoran::forms
