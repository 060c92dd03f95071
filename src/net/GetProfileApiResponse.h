#pragma once

#include <memory>
#include <string>

#include "model/Patient.h"
#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"

namespace halvoran::net {

// The signed-in user's profile: the whole answer is the patient record, and "type" (a required
// text) is kept as sent. The patient is always read as a Patient, whatever "type" says.
struct GetProfileApiResponse {
  std::shared_ptr<const model::Patient> currentUser;
  std::string type;

  static model::json::Decoded<GetProfileApiResponse> fromJson(const model::json::JsonValue& value);
};

}  // namespace halvoran::net
