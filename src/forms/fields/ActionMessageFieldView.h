#pragma once

#include <variant>

#include "forms/model/FormAnswer.h"
#include "platform/ui/values/Image.h"

namespace halvoran::forms {

// What a form model holds for one field: its answer, or the picture captured for it.
using HeldAnswer = std::variant<FormAnswer, ui::Image>;

// What every field view of a form page offers its host.
class ActionMessageFieldView {
 public:
  virtual ~ActionMessageFieldView() = default;

  // True while the field is being edited; the host keeps that field above the keyboard.
  virtual bool isActive() const = 0;
  // Shows a value the host holds for the field (a page built again shows the answers given on
  // it) without reporting it. A value of a kind the field cannot show is ignored.
  virtual void showAnswer(const HeldAnswer& answer) = 0;
};

}  // namespace halvoran::forms
