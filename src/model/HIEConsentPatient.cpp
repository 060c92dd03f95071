/*
 * Decodes the data-sharing consent records of a patient and dependents, pharmacy search pages and
 * the multi-factor phone answer from JSON. Each fromJson fills a default-constructed value through
 * one ObjectReader. It chains required and optional key reads and returns what finish makes of the
 * value, a Decoded result.
 */
#include "model/HIEConsentPatient.h"

#include "model/RecordDecoding.h"

namespace halvoran::model {

using namespace records;

Decoded<HIEConsentPatient::HIEDecision> HIEConsentPatient::HIEDecision::fromJson(
    const JsonValue& value) {
  HIEDecision d;
  ObjectReader in(value);
  // The decision text is kept exactly as sent; only the consent PDF link may be missing.
  in.required("id", d.id)
      .required("decision", d.decision)
      .optional("hie_consent_pdf_url", d.pdfUrl);
  return in.finish(std::move(d));
}

Decoded<HIEConsentPatient::HIEDependent> HIEConsentPatient::HIEDependent::fromJson(
    const JsonValue& value) {
  HIEDependent d;
  ObjectReader in(value);
  in.required("id", d.id)
      .required("name", d.name)
      .required("initials", d.initials)
      .optional("profile_image_url", d.profileImageUrl)
      .optional("hie_consent_decision", d.hieConsentDecision);
  return in.finish(std::move(d));
}

Decoded<HIEConsentPatient> HIEConsentPatient::fromJson(const JsonValue& value) {
  HIEConsentPatient p;
  ObjectReader in(value);
  // dependents is required, so a patient record without that key cannot decode, while the consent
  // decision and image may be absent.
  in.required("id", p.id)
      .required("name", p.name)
      .required("initials", p.initials)
      .optional("profile_image_url", p.profileImageUrl)
      .optional("hie_consent_decision", p.hieConsentDecision)
      .required("dependents", p.dependents);
  return in.finish(std::move(p));
}

Decoded<Pharmacies::Pharmacy> Pharmacies::Pharmacy::fromJson(const JsonValue& value) {
  Pharmacy p;
  ObjectReader in(value);
  // The service sends the id as an integer, so it is read into a temporary and stored as decimal
  // text, e.g. 1024 becomes "1024"; when the key is absent, id stays empty.
  std::optional<std::int64_t> id;
  in.optional("id", id);
  if (id) p.id = std::to_string(*id);
  in.optional("address_line1", p.addressLine1)
      .optional("address_line2", p.addressLine2)
      .optional("city", p.city)
      .optional("name", p.name)
      .optional("specialties", p.specialties)
      .optional("state", p.state)
      .optional("zipcode", p.zipcode);
  return in.finish(std::move(p));
}

Decoded<Pharmacies> Pharmacies::fromJson(const JsonValue& value) {
  Pharmacies p;
  ObjectReader in(value);
  // A missing data key leaves an empty list instead of a failure.
  in.optional("data", p.pharmacies);
  return in.finish(std::move(p));
}

}  // namespace halvoran::model

// A public type, so it lives beside the facade; read like every other record.
namespace halvoran {

model::json::Decoded<MFAPhoneResponse> MFAPhoneResponse::fromJson(
    const model::json::JsonValue& value) {
  MFAPhoneResponse r;
  model::json::ObjectReader in(value);
  // Only the access token is required; each of the other keys may be absent.
  in.required("access_token", r.accessToken)
      .optional("mfa_token", r.mfaToken)
      .optional("phone_number", r.phoneNumber)
      .optional("redirect_path", r.redirectPath)
      .optional("mfa_channel", r.mfaChannel);
  return in.finish(std::move(r));
}

}  // namespace halvoran
