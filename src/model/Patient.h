/*
 * Declares the records for the signed-in patient, the dependents the patient manages, the language
 * preference and the rows of the family picker. Patient and Dependent hold the same medical and
 * profile fields, which FamilyPatient::from copies into one row shape. Equality on Dependent,
 * Patient and FamilyPatient compares ids alone.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/CostAndQuality.h"
#include "model/Customer.h"
#include "model/MembershipStream.h"
#include "model/Provider.h"
#include "model/UserType.h"
#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"
#include "platform/time/DateProvider.h"

namespace halvoran::model {

struct FamilyPatient;

struct PatientPreferences {
  // Stays english unless the sent language is "es" or "unknown".
  LanguageType preferredLanguageType = LanguageType::english;

  static json::Decoded<PatientPreferences> fromJson(const json::JsonValue& value);
  // Defaulted, so two preferences are equal exactly when their language types match.
  friend bool operator==(const PatientPreferences&, const PatientPreferences&) = default;
};

// A family member whose care the patient manages.
struct Dependent {
  std::string allergies;
  // Absent when dob does not read as a UTC day or an earlier key of the record failed.
  std::optional<platform::Date> dob;
  std::string firstName;
  std::string sex;
  std::string history;
  std::int64_t id = 0;
  std::string initials;
  std::string lastName;
  std::string medications;
  std::string name;
  std::string primaryCarePhysician;
  std::string profileImageUrl;
  bool needsHIEConsent = false;
  std::vector<MembershipStream> streams;

  static json::Decoded<Dependent> fromJson(const json::JsonValue& value);
  // Two dependents with the same id compare equal even when their other fields differ.
  friend bool operator==(const Dependent& a, const Dependent& b) { return a.id == b.id; }
};

// The signed-in user.
struct Patient {
  std::string sex;
  std::string history;
  std::string medications;
  std::string allergies;
  std::string location;
  std::string phone;
  std::string primaryCarePhysician;
  std::string address;
  std::string zipcode;
  std::string email;
  std::optional<platform::Date> dob;
  std::vector<std::string> genderIdentity;
  // Absent when the sent text is only spaces and tabs; otherwise kept untrimmed.
  std::optional<std::string> displayFirstName;
  std::optional<std::string> pronouns;
  std::vector<std::string> raceOrEthnicity;
  std::optional<bool> agreeToMarketingPush;
  // fromJson replaces this 0 with 18 before reading registration_age.
  std::optional<std::int64_t> registrationAge = 0;
  std::optional<std::string> currentLocation;
  std::vector<std::shared_ptr<const Dependent>> dependents;
  std::vector<MembershipStream> streams;
  std::vector<std::shared_ptr<const PayorPlan>> payorPlans;
  std::shared_ptr<const PatientPreferences> preferences;
  std::shared_ptr<const CostAndQuality> costAndQuality;
  bool needsHIEConsent = false;
  std::optional<std::string> mfaPhoneNumber;
  std::optional<std::string> mfaChannel;
  bool emailCollectionRequired = false;
  std::int64_t id = 0;
  std::int64_t credentialId = 0;
  UserType type = UserType::patient;
  std::string profileImageUrl;
  std::string name;
  std::string firstName;
  std::string lastName;
  std::string analyticsTrackerId;
  std::string initials;
  // Not read by fromJson; asAuthor copies it into the message author.
  ProviderRole role = ProviderRole::none;

  static json::Decoded<Patient> fromJson(const json::JsonValue& value);

  // The patient as the author of a message it sends.
  StreamEventAuthor asAuthor() const;

  friend bool operator==(const Patient& a, const Patient& b) { return a.id == b.id; }
};

// One row of the family picker: the patient or one dependent.
struct FamilyPatient {
  std::string allergies;
  // Set only by the Dependent overload of from, which leaves patient null; the Patient overload
  // does the reverse.
  std::shared_ptr<const Dependent> dependent;
  std::optional<platform::Date> dob;
  std::string firstName;
  std::string sex;
  std::string history;
  std::int64_t id = 0;
  std::string initials;
  std::string lastName;
  std::string medications;
  // First plus last name for the patient, using the display first name when set, and the sent name
  // for a dependent.
  std::string name;
  std::shared_ptr<const Patient> patient;
  std::string primaryCarePhysician;
  std::string profileImageUrl;
  bool showRedDot = false;

  static FamilyPatient from(std::shared_ptr<const Patient> patient, bool showRedDot);
  static FamilyPatient from(std::shared_ptr<const Dependent> dependent, bool showRedDot);

  // Rows compare by id alone, so a patient row and a dependent row with the same id are equal.
  friend bool operator==(const FamilyPatient& a, const FamilyPatient& b) { return a.id == b.id; }
};

}  // namespace halvoran::model
