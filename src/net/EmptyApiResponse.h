#pragma once

#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"

namespace halvoran {

// The answer of a call whose body the library does not read: any JSON document will do.
struct EmptyApiResponse {
  static json::Decoded<EmptyApiResponse> fromJson(const json::JsonValue&) {
    return EmptyApiResponse{};
  }
};

}  // namespace halvoran
