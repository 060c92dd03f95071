#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace halvoran::core::App {

// The push device token that is to be registered with the service, or none.
//
// `register` is a reserved word here, so that case is spelled `register_`.
class DeviceTokenRegistration {
 public:
  static DeviceTokenRegistration register_(std::vector<std::uint8_t> token) {
    return DeviceTokenRegistration(true, std::move(token));
  }
  static DeviceTokenRegistration none() { return DeviceTokenRegistration(false, {}); }

  bool isRegister() const noexcept { return isRegister_; }
  // The token bytes of a `register_` value; empty for `none`.
  const std::vector<std::uint8_t>& token() const noexcept { return token_; }

  // Two registrations are equal by case alone: the token bytes take no part.
  friend bool operator==(const DeviceTokenRegistration& a,
                         const DeviceTokenRegistration& b) noexcept {
    return a.isRegister_ == b.isRegister_;
  }

  // "register(<n> bytes)" or "none"; the token itself is never written out.
  std::string description() const {
    return isRegister_ ? "register(" + std::to_string(token_.size()) + " bytes)" : "none";
  }

 private:
  DeviceTokenRegistration(bool isRegister, std::vector<std::uint8_t> token)
      : isRegister_(isRegister), token_(std::move(token)) {}

  bool isRegister_;
  std::vector<std::uint8_t> token_;
};

}  // namespace halvoran::core::App
