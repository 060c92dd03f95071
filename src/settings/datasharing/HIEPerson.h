#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/HIEConsentPatient.h"

namespace halvoran::settings {

// One person of the consent record, the patient or a dependent alike, as the data-sharing rows
// hold and hand on: a copy, so a row never reaches back into the record it came from.
struct HIEPerson {
  std::int64_t id = 0;
  std::string name;
  std::string initials;
  std::optional<std::string> profileImageUrl;
  std::optional<model::HIEConsentPatient::HIEDecision> hieConsentDecision;

  template <model::HIEPatientModel P>
  static HIEPerson of(const P& person) {
    return {person.id, person.name, person.initials, person.profileImageUrl,
            person.hieConsentDecision};
  }
};

}  // namespace halvoran::settings
