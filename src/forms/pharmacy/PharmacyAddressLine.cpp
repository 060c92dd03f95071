#include "forms/pharmacy/PharmacyAddressLine.h"

#include "model/helpers/StringHelpers.h"

namespace halvoran::forms {

std::string pharmacyAddressLine(const std::optional<std::string>& addressLine1,
                                const std::optional<std::string>& city,
                                const std::optional<std::string>& state) {
  auto line = addressLine1.value_or(std::string());
  if (city && state) {
    line += " " + model::capitalized(*city) + ", " + model::uppercased(*state);
  }
  return line;
}

}  // namespace halvoran::forms
