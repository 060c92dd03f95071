/*
 * Turns a payload into the JSON object the service takes. The object holds the event name, then
 * the metadata encoded field by field in a fixed key order, or null when there is no metadata. The
 * shown code always yields an object.
 */
#include "core/analytics/SegmentPayload.h"

#include <boost/json.hpp>

namespace halvoran::core {
namespace {

template <class T>
void put(boost::json::object& object, std::string_view key, const std::optional<T>& value) {
  // An absent value adds no key at all, rather than a JSON null.
  if (value) object.emplace(key, *value);
}

boost::json::object encode(const SegmentPayload::Metadata& m) {
  boost::json::object object;
  put(object, "page_name", m.pageName);
  put(object, "click_type", m.clickType);
  put(object, "patient_type", m.patientType);
  put(object, "plan_id", m.planId);
  put(object, "activity_type", m.activityType);
  put(object, "customer_id", m.customerId);  // the service's key order puts it here
  put(object, "activation_type", m.activationType);
  put(object, "stream_id", m.streamId);
  put(object, "encounter_id", m.encounterId);
  put(object, "button_type", m.buttonType);
  put(object, "detail", m.detail);
  return object;
}

}  // namespace

std::optional<boost::json::object> SegmentPayload::asDictionary() const {
  boost::json::object object;
  object.emplace("event_name", eventName);
  // Metadata that is present but has every field empty still gives an empty object, not null.
  if (metadata) {
    object.emplace("metadata", encode(*metadata));
  } else {
    object.emplace("metadata", nullptr);
  }
  return object;
}

}  // namespace halvoran::core
