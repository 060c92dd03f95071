#pragma once

#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"

namespace halvoran::net {

// The answer of a call whose body the library does not read: any JSON document will do.
struct EmptyApiResponse {
  static model::json::Decoded<EmptyApiResponse> fromJson(const model::json::JsonValue&) {
    return EmptyApiResponse{};
  }
};

}  // namespace halvoran::net
