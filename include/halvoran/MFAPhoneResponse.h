#pragma once

#include <optional>
#include <string>

namespace halvoran {

namespace model::json {
class JsonValue;
template <class T>
class Decoded;
}  // namespace model::json

// The answer to a multi-factor phone or code step of the security settings.
struct MFAPhoneResponse {
  std::string accessToken;
  std::optional<std::string> mfaToken;
  std::optional<std::string> phoneNumber;
  std::optional<std::string> redirectPath;
  std::optional<std::string> mfaChannel;

  // Reads the service's answer ("access_token" is required, the rest may be absent or null).
  static model::json::Decoded<MFAPhoneResponse> fromJson(const model::json::JsonValue& value);
};

}  // namespace halvoran
