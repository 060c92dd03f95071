/*
 * Forwards each event to the session effects' analytics call, together with the held container,
 * default ports and a shared copy of the event.
 */
#include "core/analytics/ServiceAnalyticsSender.h"

#include <boost/json/object.hpp>

#include "core/effects/SessionEffects.h"

namespace halvoran::core {

void ServiceAnalyticsSender::trackSegmentEvent(const boost::json::object& event) {
  core::trackSegmentEvent(container_, EffectPorts{},
                          std::make_shared<const boost::json::object>(event));
}

}  // namespace halvoran::core
