#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/HIEConsentPatient.h"

namespace halvoran::forms {

// Receives the pharmacy chosen in the search results (the pharmacy field view).
class PharmacySelectSearchDelegate {
 public:
  virtual ~PharmacySelectSearchDelegate() = default;
  // Whether the pharmacy was taken: one without a complete address is refused and the search
  // stays open.
  virtual bool didChoosePharmacy(const model::Pharmacies::Pharmacy& pharmacy) = 0;
};

// The host of a pharmacy field: keeps its answer and opens the search on its behalf.
class ActionMessagePharmacySelectFieldViewDelegate {
 public:
  virtual ~ActionMessagePharmacySelectFieldViewDelegate() = default;
  // `value` is the chosen pharmacy's id, or nothing when the choice was cleared.
  virtual void pharmacyFieldValueChanged(const std::string& name,
                                         const std::optional<std::string>& value) = 0;
  virtual void openPharmacySearch(std::shared_ptr<PharmacySelectSearchDelegate> field) = 0;
};

}  // namespace halvoran::forms
