/*
 * Checks screens with a signature-aware field test, so a required signature counts as answered
 * only by a stored picture.
 */
#include "forms/model/ActionMessageFormModel.h"

namespace halvoran::forms {

bool ActionMessageFormModel::validate(const Screen& screen) const {
  // Binds this class's `isFieldValid`; FormModel's `validate` cannot reach it because that method
  // is not virtual.
  return allFieldsPass(screen, [this](const Field& field) { return isFieldValid(field); });
}

bool ActionMessageFormModel::isFieldValid(const Field& field) const {
  if (field.type != model::ActionMessagesFieldType::signature) {
    return FormModel::isFieldValid(field);
  }
  if (!field.required.value_or(false) || !field.name) return true;
  return signatures_.contains(*field.name);
}

}  // namespace halvoran::forms
