#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvoran::base64 {

using Bytes = std::vector<std::uint8_t>;

// Standard alphabet with padding; the length must be a multiple of four and nothing but the
// alphabet and trailing padding may appear.
std::optional<Bytes> decodeStrict(std::string_view text);
// Standard alphabet, skipping every character outside it (line breaks, blanks); padding optional.
std::optional<Bytes> decodeSkippingUnknown(std::string_view text);
// URL-safe alphabet without padding, as the compact token form uses it.
std::optional<Bytes> decodeUrl(std::string_view text);

std::string encode(const Bytes& bytes);
std::string encodeUrl(std::string_view bytes);

}  // namespace halvoran::base64
