#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvoran::net {

// One HTTP request ready for the transport.
struct URLRequest {
  std::string url;
  std::string httpMethod = "GET";
  // Header fields in the order set; names are matched without regard to letter case.
  std::vector<std::pair<std::string, std::string>> headerFields;
  std::optional<std::vector<std::uint8_t>> httpBody;
  std::chrono::duration<double> timeoutInterval{60.0};

  // Sets `field`, replacing a field of the same name in any letter case.
  void setValue(std::string value, std::string_view field);
  std::optional<std::string> value(std::string_view field) const;

  friend bool operator==(const URLRequest&, const URLRequest&) = default;
};

}  // namespace halvoran::net
