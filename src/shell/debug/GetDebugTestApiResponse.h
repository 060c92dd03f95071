#pragma once

#include <memory>
#include <string>

#include "model/Patient.h"
#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"

namespace halvoran::shell {

// The answer of the debug screen's test call. Its body is never read: whatever the service sends,
// it decodes to no user and the type "test". Nothing sends a request that expects it.
struct GetDebugTestApiResponse {
  std::shared_ptr<const model::Patient> currentUser;
  std::string type;

  static model::json::Decoded<GetDebugTestApiResponse> fromJson(
      const model::json::JsonValue& value);
};

}  // namespace halvoran::shell
