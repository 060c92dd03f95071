#pragma once

#include <optional>
#include <string>

namespace halvoran::forms {

// A pharmacy card's address: line 1 ("" without one), then " City, ST" only when both the city
// and the state are known; the city title-cased word by word, the state upper-cased.
std::string pharmacyAddressLine(const std::optional<std::string>& addressLine1,
                                const std::optional<std::string>& city,
                                const std::optional<std::string>& state);

}  // namespace halvoran::forms
