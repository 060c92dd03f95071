#include "core/state/conversation/StreamViewModel.h"

#include "model/Encounter.h"
#include "model/MembershipStream.h"

namespace halvoran::core {

bool StreamViewModel::showRedDot() const {
  const auto& encounter = stream ? stream->activeEncounter : nullptr;
  if (!encounter || encounter->patientWaitingSince || !encounter->provider) return false;
  const bool unseen = !hasBeenViewedThisSession || messageReceived;
  const bool onScreenAtEnd = isBeingViewed && isScrolledToBottom;
  return unseen && !onScreenAtEnd;
}

}  // namespace halvoran::core
