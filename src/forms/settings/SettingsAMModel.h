#pragma once

#include <memory>
#include <string>

#include "forms/model/FormModel.h"
#include "platform/ui/values/Color.h"

namespace halvoran::forms {

class SettingsAMFormScreen;

// The model of a settings form screen: a form model that also decides what each button does and
// how it looks. On its own it knows "next" (push the form's next screen with this model), "back"
// (pop when a screen comes before) and "close" (dismiss the screen); any other action does nothing.
// Every button is drawn filled in the theme's `primary`. Main queue only.
class SettingsAMModel : public FormModel {
 public:
  using FormModel::FormModel;

  // Carries out the action of a button pressed on `screen`.
  virtual void handleAction(const std::string& action,
                            const std::shared_ptr<SettingsAMFormScreen>& screen);
  virtual ui::Color buttonColor(const std::string& action) const;
  // True draws the button outlined instead of filled.
  virtual bool isSecondaryButton(const std::string& action) const;
  // The screen is leaving for good (Cancel, back, dismissal): a model forgets what it must not
  // keep.
  virtual void screenLeft() {}
};

}  // namespace halvoran::forms
