#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/ActionMessages.h"

namespace halvoran::forms {

// The pharmacies one pharmacy field offers, shared by every view of that field for the life of
// its form: the field record is immutable, so the pharmacies the patient adds from the search
// live here, and a page built again shows them. Filled from the record the first time a view
// asks. Main queue only.
class PharmacyOptionList {
 public:
  using Option = model::ActionMessages::Form::Screen::Field::Option;

  // Takes the record's options, the first time only; later calls keep what the list holds.
  void fillOnce(const std::vector<Option>& recordOptions);
  const std::vector<Option>& options() const { return options_; }

  // Puts the pharmacy of `option`'s value at the top: the option already listed with that value
  // moves there with its own texts (the new ones are dropped); otherwise `option` is inserted.
  // An option without a value changes nothing.
  void putOnTop(const Option& option);

 private:
  bool filled_ = false;
  std::vector<Option> options_;
};

// One list per pharmacy field of a form, by field name; what a form's model or the assessment
// pager keeps. Holds no more lists than the form has pharmacy fields that were shown.
class PharmacyOptionLists {
 public:
  // The list of the field named `fieldName`, made empty on first use.
  std::shared_ptr<PharmacyOptionList> forField(const std::string& fieldName);
  std::size_t size() const { return lists_.size(); }

 private:
  std::map<std::string, std::shared_ptr<PharmacyOptionList>> lists_;
};

}  // namespace halvoran::forms
