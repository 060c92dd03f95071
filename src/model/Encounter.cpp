/*
 * Decodes encounters, queue banners, pre-visit alerts, dismissal reasons and resolution tags.
 * Dates are read through optionalMoment and requiredMoment, the encounter state through
 * requiredCase, and the queue status through enumeration, each given a fallback value. The
 * banner's body and headline arrive as HTML and are kept as plain text.
 */
#include "model/Encounter.h"

#include "model/Patient.h"
#include "model/RecordDecoding.h"
#include "model/helpers/HtmlText.h"

namespace halvoran::model {

using namespace records;

// Only the patient is filled in, with a default Patient, so code that reads patient on an empty
// answer finds an object. The dates keep their default values.
Encounter Encounter::empty() {
  Encounter e;
  e.patient = std::make_shared<const Patient>();
  return e;
}

Decoded<Encounter> Encounter::fromJson(const JsonValue& value) {
  Encounter e;
  ObjectReader in(value);
  optionalMoment(in, "completed_at", e.completedAt);
  // kEpoch is passed for both required dates, createdAt here and lastUpdatedAt below.
  requiredMoment(in, "created_at", e.createdAt, kEpoch);
  optionalMoment(in, "deleted_at", e.deletedAt);
  in.required("id", e.uuid);
  requiredMoment(in, "last_updated_at", e.lastUpdatedAt, kEpoch);
  in.required("patient", e.patient);
  requiredCase(in, "state", e.state, State::unknown);
  // The JSON key "doctor" fills provider.
  in.required("stream_id", e.streamId).optional("doctor", e.provider);
  optionalMoment(in, "patient_waiting_since", e.patientWaitingSince);
  return in.finish(std::move(e));
}

namespace {

// An HTML fragment kept as its plain text; empty when it cannot be read.
void htmlText(ObjectReader& in, const json::ObjectKey& key, std::string& out) {
  std::optional<std::string> html;
  in.optional(key, html);
  // An absent or null key gives an empty text, and so does HTML that htmlToPlainText returns no
  // value for. Either way the output is always assigned.
  out = html ? htmlToPlainText(*html).value_or(std::string()) : std::string();
}

}  // namespace

Decoded<QueueStatus> QueueStatus::fromJson(const JsonValue& value) {
  QueueStatus q;
  ObjectReader in(value);
  htmlText(in, "body", q.body);
  htmlText(in, "headline", q.headline);
  // Status::unassigned is given as the fallback, which is also the struct's default status.
  in.optional("position", q.position).enumeration("status", q.status, Status::unassigned);
  return in.finish(std::move(q));
}

Decoded<PreEncounterAlert> PreEncounterAlert::fromJson(const JsonValue& value) {
  PreEncounterAlert a;
  ObjectReader in(value);
  in.required("logo_image_url", a.logoImageUrl)
      .required("header", a.header)
      .required("body", a.body);
  return in.finish(std::move(a));
}

Decoded<DismissEncounterReason> DismissEncounterReason::fromJson(const JsonValue& value) {
  DismissEncounterReason r;
  ObjectReader in(value);
  in.required("id", r.id).required("name", r.name);
  return in.finish(std::move(r));
}

Decoded<ResolutionTag> ResolutionTag::fromJson(const JsonValue& value) {
  ResolutionTag t;
  ObjectReader in(value);
  in.required("name", t.name).required("value", t.value).required("category", t.category);
  return in.finish(std::move(t));
}

}  // namespace halvoran::model
