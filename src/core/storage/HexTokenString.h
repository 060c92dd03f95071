#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace halvoran::core {

// The text form of a push device token: lower-case hex digits in groups of eight separated by
// single spaces, between "<" and ">" (an empty token gives "<>").
std::string hexTokenString(std::span<const std::uint8_t> token);

}  // namespace halvoran::core
