#pragma once

#include <halvoran/MFAPhoneResponse.h>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"

namespace halvoran::model {

// The data-sharing consent state of the patient and the patient's dependents.
struct HIEConsentPatient {
  struct HIEDecision {
    std::string id;
    std::string decision;
    std::optional<std::string> pdfUrl;
    static json::Decoded<HIEDecision> fromJson(const json::JsonValue& value);
  };

  struct HIEDependent {
    std::int64_t id = 0;
    std::string name;
    std::string initials;
    std::optional<std::string> profileImageUrl;
    std::optional<HIEDecision> hieConsentDecision;
    static json::Decoded<HIEDependent> fromJson(const json::JsonValue& value);
    friend bool operator==(const HIEDependent& a, const HIEDependent& b) { return a.id == b.id; }
  };

  std::int64_t id = 0;
  std::string name;
  std::string initials;
  std::optional<std::string> profileImageUrl;
  std::optional<HIEDecision> hieConsentDecision;
  std::vector<HIEDependent> dependents;

  static json::Decoded<HIEConsentPatient> fromJson(const json::JsonValue& value);
  friend bool operator==(const HIEConsentPatient& a, const HIEConsentPatient& b) {
    return a.id == b.id;
  }
};

// A person of the consent record as the data-sharing screens read them: the patient and each
// dependent alike.
template <class T>
concept HIEPatientModel = requires(const T& person) {
  { person.id } -> std::convertible_to<std::int64_t>;
  { person.name } -> std::convertible_to<std::string>;
  { person.initials } -> std::convertible_to<std::string>;
  { person.profileImageUrl } -> std::convertible_to<std::optional<std::string>>;
  {
    person.hieConsentDecision
    } -> std::convertible_to<std::optional<HIEConsentPatient::HIEDecision>>;
};
static_assert(HIEPatientModel<HIEConsentPatient>);
static_assert(HIEPatientModel<HIEConsentPatient::HIEDependent>);

// One page of pharmacy search results.
struct Pharmacies {
  struct Pharmacy {
    std::optional<std::string> id;  // the decimal text of the service's integer id
    std::optional<std::string> addressLine1;
    std::optional<std::string> addressLine2;
    std::optional<std::string> city;
    std::optional<std::string> name;
    std::vector<std::string> specialties;
    std::optional<std::string> state;
    std::optional<std::string> zipcode;
    static json::Decoded<Pharmacy> fromJson(const json::JsonValue& value);
  };

  std::vector<Pharmacy> pharmacies;
  static json::Decoded<Pharmacies> fromJson(const json::JsonValue& value);
};

// The answer to a multi-factor phone or code step: a public type of the library.
using halvoran::MFAPhoneResponse;

}  // namespace halvoran::model
