/*
 * Decodes the test call's answer to fixed values, ignoring the JSON value it is given.
 */
#include "shell/debug/GetDebugTestApiResponse.h"

namespace halvoran::shell {

model::json::Decoded<GetDebugTestApiResponse> GetDebugTestApiResponse::fromJson(
    const model::json::JsonValue& value) {
  (void)value;
  return GetDebugTestApiResponse{nullptr, "test"};
}

}  // namespace halvoran::shell
