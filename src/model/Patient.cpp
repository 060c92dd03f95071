/*
 * Decodes the signed-in patient, dependents, the language preference and the cost-and-quality
 * card, and turns a patient or a dependent into a family-picker row. Two helpers shape fields the
 * plain reader cannot: dob becomes an optional day, and a blank display first name is dropped. The
 * two picker rows share their common fields through one template and differ only in how the name
 * is built and which owner pointer they keep.
 */
#include "model/Patient.h"

#include "model/RecordDecoding.h"

namespace halvoran::model {

using namespace records;

namespace {

// A day date: required text, absent when it does not read as a day.
void dayDate(ObjectReader& in, const json::ObjectKey& key, std::optional<Date>& out) {
  std::string text;
  in.required(key, text);
  // in.ok() reflects every read of the reader so far, so an earlier failure in the same record
  // also leaves out empty; otherwise text that DateHelper cannot read as a UTC day gives nullopt.
  out = in.ok() ? DateHelper::utcDayDate(text) : std::nullopt;
}

// Present only when something other than spaces and tabs is there; kept untrimmed.
void displayName(ObjectReader& in, std::optional<std::string>& out) {
  in.optional("display_first_name", out);
  // find_first_not_of finds nothing in text made only of spaces and tabs, the empty text included,
  // so "  " is dropped while " Ann " is kept with its spaces.
  if (out && out->find_first_not_of(" \t") == std::string::npos) out.reset();
}

}  // namespace

Decoded<Patient> Patient::fromJson(const JsonValue& value) {
  Patient p;
  ObjectReader in(value);
  in.required("id", p.id)
      .optional("tracker_id", p.analyticsTrackerId)
      .required("credential_id", p.credentialId)
      .required("first_name", p.firstName)
      .required("last_name", p.lastName)
      .required("name", p.name)
      .optional("initials", p.initials);
  requiredCase(in, "type", p.type, UserType::patient);
  in.required("profile_image_url", p.profileImageUrl);
  dayDate(in, "dob", p.dob);
  in.optional("gender_identity", p.genderIdentity);
  displayName(in, p.displayFirstName);
  // 18 replaces the header's 0 before registration_age is read, so the optional read below can
  // then replace it.
  p.registrationAge = 18;
  // Several keys differ from the field names: gender fills sex,
  // agree_to_marketing_push_notifications fills agreeToMarketingPush and race_or_ethnicity fills
  // raceOrEthnicity.
  in.optional("pronouns", p.pronouns)
      .optional("race_or_ethnicity", p.raceOrEthnicity)
      .optional("agree_to_marketing_push_notifications", p.agreeToMarketingPush)
      .optional("registration_age", p.registrationAge)
      .optional("current_location", p.currentLocation)
      .required("gender", p.sex)
      .optional("zipcode", p.zipcode)
      .optional("email", p.email)
      .optional("phone", p.phone)
      .optional("primary_care_physician", p.primaryCarePhysician)
      .optional("history", p.history)
      .optional("medications", p.medications)
      .optional("allergies", p.allergies)
      .optional("dependents", p.dependents)
      .optional("streams", p.streams)
      .optional("payor_plans", p.payorPlans)
      .optional("preferences", p.preferences)
      .optional("cost_and_quality", p.costAndQuality)
      .optional("needs_hie_consent", p.needsHIEConsent)
      .optional("mfa_phone_number", p.mfaPhoneNumber)
      .optional("mfa_channel", p.mfaChannel)
      .optional("email_collection_required", p.emailCollectionRequired);
  return in.finish(std::move(p));
}

StreamEventAuthor Patient::asAuthor() const {
  StreamEventAuthor a;
  // role is never read by fromJson, so the author carries the role the Patient holds,
  // ProviderRole::none unless assigned after decoding.
  a.id = id;
  a.name = name;
  a.type = type;
  a.profileImageUrl = profileImageUrl;
  a.initials = initials;
  a.pronouns = pronouns;
  a.role = role;
  return a;
}

Decoded<Dependent> Dependent::fromJson(const JsonValue& value) {
  Dependent d;
  ObjectReader in(value);
  in.required("id", d.id).optional("allergies", d.allergies);
  // The same dayDate helper applies, so a dependent's dob is absent when unreadable or when an
  // earlier key of this record failed.
  dayDate(in, "dob", d.dob);
  in.required("first_name", d.firstName)
      .required("gender", d.sex)
      .optional("history", d.history)
      .optional("initials", d.initials)
      .required("last_name", d.lastName)
      .optional("medications", d.medications)
      .required("name", d.name)
      .optional("primary_care_physician", d.primaryCarePhysician)
      .optional("profile_image_url", d.profileImageUrl)
      .optional("needs_hie_consent", d.needsHIEConsent)
      .optional("streams", d.streams);
  return in.finish(std::move(d));
}

Decoded<PatientPreferences> PatientPreferences::fromJson(const JsonValue& value) {
  PatientPreferences p;
  ObjectReader in(value);
  std::optional<std::string> language;
  in.optional("preferred_language", language);
  // Comparing an absent optional with text is false, so a missing key or any language other than
  // "es" and "unknown" keeps the default english.
  if (language == "es") p.preferredLanguageType = LanguageType::spanish;
  if (language == "unknown") p.preferredLanguageType = LanguageType::unknown;
  return in.finish(std::move(p));
}

Decoded<CostAndQuality> CostAndQuality::fromJson(const JsonValue& value) {
  CostAndQuality c;
  ObjectReader in(value);
  in.required("title", c.title).required("body", c.body).required("sso_url", c.ssoURL);
  return in.finish(std::move(c));
}

namespace {

template <class Person>
FamilyPatient commonRow(const Person& person, bool showRedDot) {
  FamilyPatient row;
  row.id = person.id;
  row.allergies = person.allergies;
  row.dob = person.dob;
  row.firstName = person.firstName;
  row.sex = person.sex;
  row.history = person.history;
  row.initials = person.initials;
  row.lastName = person.lastName;
  row.medications = person.medications;
  row.primaryCarePhysician = person.primaryCarePhysician;
  row.profileImageUrl = person.profileImageUrl;
  row.showRedDot = showRedDot;
  return row;
}

}  // namespace

FamilyPatient FamilyPatient::from(std::shared_ptr<const Patient> patient, bool showRedDot) {
  // patient must not be null: it is dereferenced here and for the name, and is moved into the row
  // only afterwards, since a moved-from pointer would be null.
  FamilyPatient row = commonRow(*patient, showRedDot);
  // A present display first name replaces the first name, e.g. displayFirstName "Sam", firstName
  // "Samuel" and lastName "Lee" give "Sam Lee".
  row.name = patient->displayFirstName.value_or(patient->firstName) + " " + patient->lastName;
  row.patient = std::move(patient);
  return row;
}

FamilyPatient FamilyPatient::from(std::shared_ptr<const Dependent> dependent, bool showRedDot) {
  FamilyPatient row = commonRow(*dependent, showRedDot);
  // A dependent's row uses the sent name as it is, not first plus last name.
  row.name = dependent->name;
  row.dependent = std::move(dependent);
  return row;
}

}  // namespace halvoran::model
