#pragma once

#include <string>

#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"

namespace halvoran::model {

// The care-guidance card of the patient profile.
struct CostAndQuality {
  std::string title;
  std::string body;
  std::string ssoURL;

  static json::Decoded<CostAndQuality> fromJson(const json::JsonValue& value);
};

}  // namespace halvoran::model
