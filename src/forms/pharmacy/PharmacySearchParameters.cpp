/*
 * Keeps the pharmacy search query as a JSON object that the search screen edits field by field and
 * sends whole. Text fields go through updateParameter; the specialty radio goes through
 * updateSpecialty, which keeps at most one of its two flags set.
 */
#include "forms/pharmacy/PharmacySearchParameters.h"

namespace halvoran::forms {

namespace pharmacy_search_parameters_detail {
constexpr auto kAll = "all";
constexpr auto kOpen24Hours = "open_24hr";
constexpr auto kMailOrder = "mail_order";
}  // namespace pharmacy_search_parameters_detail

void PharmacySearchParameters::updateParameter(const std::string& name,
                                               const std::optional<std::string>& value) {
  if (!value) {
    values_.erase(name);
  } else if (value->empty()) {
    // An empty value toggles: the first empty value for "city" stores "", and a second one removes
    // the key.
    if (values_.contains(name)) {
      values_.erase(name);
    } else {
      values_[name] = "";
    }
  } else {
    values_[name] = *value;
  }
}

void PharmacySearchParameters::updateSpecialty(const std::string& value) {
  using namespace pharmacy_search_parameters_detail;
  if (value == kAll) {
    values_.erase(kOpen24Hours);
    values_.erase(kMailOrder);
  } else if (value == kOpen24Hours) {
    values_.erase(kMailOrder);
    // Flags are stored as JSON true, not as the option's text.
    values_[kOpen24Hours] = true;
  } else if (value == kMailOrder) {
    values_.erase(kOpen24Hours);
    values_[kMailOrder] = true;
  }
}

}  // namespace halvoran::forms
