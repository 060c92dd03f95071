#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace halvoran::platform {

// An error as the platform reports it: a domain, a code and the two user-information texts the
// system reads. Failures of the REST layer travel as these values.
struct NSError {
  struct UserInfo {
    std::optional<std::string> localizedDescription;
    std::optional<std::string> localizedRecoverySuggestion;
    friend bool operator==(const UserInfo&, const UserInfo&) = default;
  };

  std::string domain;
  std::int64_t code = 0;
  UserInfo userInfo;

  // The description entry, or the platform's generic text naming domain and code.
  std::string localizedDescription() const;
  const std::optional<std::string>& localizedRecoverySuggestion() const {
    return userInfo.localizedRecoverySuggestion;
  }

  friend bool operator==(const NSError&, const NSError&) = default;
};

}  // namespace halvoran::platform
