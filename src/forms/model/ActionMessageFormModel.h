#pragma once

#include <map>
#include <memory>
#include <string>

#include "forms/model/FormModel.h"
#include "forms/model/PharmacyOptionList.h"
#include "platform/ui/values/Image.h"

namespace halvoran::forms {

// The model of the forms shown in the conversation: signatures are kept apart from the answers,
// as pictures, and a signature field is answered only by its picture.
class ActionMessageFormModel : public FormModel {
 public:
  using FormModel::FormModel;

  // The captured signatures by field name (bitmap images). Starts empty.
  std::map<std::string, ui::Image>& signatures() { return signatures_; }
  const std::map<std::string, ui::Image>& signatures() const { return signatures_; }

  // The pharmacies each pharmacy field of the form offers, the ones added from the search
  // included; shared by every page of the form.
  const std::shared_ptr<PharmacyOptionLists>& pharmacyOptions() const { return pharmacyOptions_; }

  bool validate(const Screen& screen) const override;
  // A required, named signature field fails without a picture under its name (its answers are not
  // read); every other field is tested as FormModel tests it.
  bool isFieldValid(const Field& field) const;

 private:
  std::map<std::string, ui::Image> signatures_;
  const std::shared_ptr<PharmacyOptionLists> pharmacyOptions_ =
      std::make_shared<PharmacyOptionLists>();
};

}  // namespace halvoran::forms
