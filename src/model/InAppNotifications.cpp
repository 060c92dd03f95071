/*
 * Decodes pages of the notification centre and the unread counters from JSON. Each record fills a
 * default value through an ObjectReader and returns the Decoded result of finish; the counters are
 * read member by member because their keys are not fixed names.
 */
#include "model/InAppNotifications.h"

#include "model/RecordDecoding.h"

namespace halvoran::model {

using namespace records;

Decoded<InAppNotifications::Links> InAppNotifications::Links::fromJson(const JsonValue& value) {
  Links l;
  ObjectReader in(value);
  in.optional("next", l.next);
  return in.finish(std::move(l));
}

Decoded<InAppNotifications::Data::ActionButton> InAppNotifications::Data::ActionButton::fromJson(
    const JsonValue& value) {
  ActionButton b;
  ObjectReader in(value);
  in.required("button_action", b.buttonAction)
      .required("button_text", b.buttonText)
      .optional("action_message_name", b.actionMessageName)
      .optional("resource", b.resource);
  return in.finish(std::move(b));
}

Decoded<InAppNotifications::Data> InAppNotifications::Data::fromJson(const JsonValue& value) {
  Data d;
  ObjectReader in(value);
  // action_buttons may be missing, leaving no buttons, while id and message must be present.
  in.optional("action_buttons", d.actionButtons)
      .required("id", d.id)
      .required("message", d.message)
      .optional("action_buttons_body", d.actionButtonsBody);
  // sent_at goes through the shared short-day reader rather than a plain string read.
  requiredShortDay(in, "sent_at", d.sentAt);
  return in.finish(std::move(d));
}

Decoded<InAppNotifications> InAppNotifications::fromJson(const JsonValue& value) {
  InAppNotifications n;
  ObjectReader in(value);
  in.required("data", n.data).optional("links", n.links);
  return in.finish(std::move(n));
}

Decoded<NotificationCounts> NotificationCounts::fromJson(const JsonValue& value) {
  NotificationCounts c;
  ObjectReader in(value);
  in.optional("owner_type", c.ownerType);
  // Absent or null counts leave an empty map and no failure.
  const auto counts = in.value("counts");
  if (counts && !counts->isNull()) {
    if (!counts->isObject()) {
      in.fail("counts", *json::mismatch(*counts, "object"));
    }
    for (const auto& [key, count] : counts->members()) {
      // Each count must be an integer; the first that is not records a failure located under its
      // key and ends the loop, leaving the counts read before it in the map.
      const auto number = count.integer();
      if (!number) {
        in.fail("counts", json::mismatch(count, "integer")->under(key));
        break;
      }
      c.counts[std::string(key)] = *number;
    }
  }
  return in.finish(std::move(c));
}

}  // namespace halvoran::model
