/*
 * Decides whether an event row that stays in a list now carries a different creation time than its
 * earlier copy.
 */
#include "uikit/lists/Updateable.h"

namespace halvoran::uikit {

bool UpdateableTraits<model::StreamEventItem>::isUpdated(const model::StreamEventItem& item,
                                                         const model::StreamEventItem& from) {
  const auto* now = std::get_if<model::StreamEventRow>(&item);
  const auto* before = std::get_if<model::StreamEventRow>(&from);
  // A date separator on either side, or a row holding no event, never counts as updated.
  if (now == nullptr || before == nullptr || !now->event || !before->event) return false;
  return now->event->createdAt != before->event->createdAt;
}

}  // namespace halvoran::uikit
