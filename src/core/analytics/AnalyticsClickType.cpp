/*
 * Maps each click type to its reported text through a table indexed by the enum's value, so the
 * table's order must follow the enum's order.
 */
#include "core/analytics/AnalyticsClickType.h"

#include <array>

namespace halvoran::core {
namespace {

constexpr std::array<std::string_view, 22> kTexts = {
    "start",
    "next",
    "previous",
    "search",
    "close",
    "view",
    "revise",
    "no",
    "yes",
    "add_pharmacy",
    "pharmacy_click",
    "goals_card",
    "labs_card",
    "notification_center",
    "view_patient_labs_ordered",
    "view_patient_lab_results",
    "care_guidance",
    "start_chat",
    "care_guidance_card",
    "needs_review",
    "opt_out",
    "next",
};

}  // namespace

std::string_view analyticsClickText(AnalyticsClickType type) noexcept {
  const auto index = static_cast<std::size_t>(type);
  // A value past the table's end, for example one cast from an out-of-range integer, gives an
  // empty text.
  return index < kTexts.size() ? kTexts[index] : std::string_view{};
}

}  // namespace halvoran::core
