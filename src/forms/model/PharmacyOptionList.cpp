/*
 * Keeps each pharmacy field's option list across page rebuilds. `fillOnce` seeds a list from the
 * record a single time, `putOnTop` moves or inserts an option at the front, and `forField` creates
 * one shared list per field name on first request.
 */
#include "forms/model/PharmacyOptionList.h"

#include <algorithm>

namespace halvoran::forms {

void PharmacyOptionList::fillOnce(const std::vector<Option>& recordOptions) {
  if (filled_) return;
  options_ = recordOptions;
  filled_ = true;
}

void PharmacyOptionList::putOnTop(const Option& option) {
  if (!option.value) return;
  // Marked as filled, so a later `fillOnce` cannot replace the pharmacy just added.
  filled_ = true;
  const auto listed = std::ranges::find_if(
      options_, [&](const Option& held) { return held.value && *held.value == *option.value; });
  if (listed == options_.end()) {
    options_.insert(options_.begin(), option);
    return;
  }
  // Example: in [A, B, C] with C matched, the rotation gives [C, A, B], and the others keep their
  // order.
  std::rotate(options_.begin(), listed, std::next(listed));
}

std::shared_ptr<PharmacyOptionList> PharmacyOptionLists::forField(const std::string& fieldName) {
  auto& list = lists_[fieldName];
  if (!list) list = std::make_shared<PharmacyOptionList>();
  return list;
}

}  // namespace halvoran::forms
