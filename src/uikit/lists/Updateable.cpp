#include "uikit/lists/Updateable.h"

namespace halvoran::uikit {

bool UpdateableTraits<StreamEventItem>::isUpdated(const StreamEventItem& item,
                                                  const StreamEventItem& from) {
  const auto* now = std::get_if<StreamEventRow>(&item);
  const auto* before = std::get_if<StreamEventRow>(&from);
  if (now == nullptr || before == nullptr || !now->event || !before->event) return false;
  return now->event->createdAt != before->event->createdAt;
}

}  // namespace halvoran::uikit
