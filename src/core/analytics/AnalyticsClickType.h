#pragma once

#include <string_view>

namespace halvoran::core {

// The click texts that the data-sharing settings and the consent form report as the button type.
// `next` and `proceed` both render as "next".
enum class AnalyticsClickType {
  start,
  next,
  previous,
  search,
  close,
  view,
  revise,
  no,
  yes,
  addPharmacy,
  pharmacyClick,
  goalsCard,
  labsCard,
  notificationCenter,
  viewPatientLabsOrdered,
  viewPatientLabResults,
  careGuidance,
  startChat,
  careGuidanceCard,
  needsReview,
  optOut,
  proceed,
};

std::string_view analyticsClickText(AnalyticsClickType type) noexcept;

}  // namespace halvoran::core
