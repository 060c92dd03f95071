#pragma once

#include <memory>

#include "forms/model/ActionMessageFormModel.h"
#include "model/ActionMessages.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::forms {

// One screen of a form shown from the conversation, driven by its model. For now it only keeps
// the screen and the model it was made with; it shows nothing of them yet.
class ActionMessageFormScreenVC : public ui::ViewController {
 public:
  using Screen = model::ActionMessages::Form::Screen;

  ActionMessageFormScreenVC(std::shared_ptr<const Screen> formScreen,
                            std::shared_ptr<ActionMessageFormModel> model)
      : formScreen_(std::move(formScreen)), model_(std::move(model)) {}

  const std::shared_ptr<const Screen>& formScreen() const { return formScreen_; }
  const std::shared_ptr<ActionMessageFormModel>& model() const { return model_; }

 private:
  const std::shared_ptr<const Screen> formScreen_;
  const std::shared_ptr<ActionMessageFormModel> model_;
};

}  // namespace halvoran::forms
