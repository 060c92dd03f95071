#pragma once

#include <memory>
#include <variant>

#include "model/Patient.h"

namespace halvoran::settings {

// A row of the family list: one dependent, or the row that adds one. Two dependent rows are the
// same row when their dependents' ids are equal.
struct FamilySettingsModel {
  struct Dependent {
    std::shared_ptr<const model::Dependent> dependent;
    friend bool operator==(const Dependent& a, const Dependent& b) {
      return a.dependent && b.dependent ? a.dependent->id == b.dependent->id
                                        : a.dependent == b.dependent;
    }
  };
  struct AddDependent {
    friend bool operator==(const AddDependent&, const AddDependent&) = default;
  };

  std::variant<Dependent, AddDependent> row;

  static FamilySettingsModel dependent(std::shared_ptr<const model::Dependent> dependent) {
    return {Dependent{std::move(dependent)}};
  }
  static FamilySettingsModel addDependent() { return {AddDependent{}}; }

  friend bool operator==(const FamilySettingsModel&, const FamilySettingsModel&) = default;
};

}  // namespace halvoran::settings
