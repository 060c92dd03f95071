#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "forms/model/FormAnswer.h"
#include "model/ActionMessages.h"

namespace halvoran::forms {

// The state of one form being filled in: the form record, the answers given so far by field name,
// the patient the form is for, and what a host does once the form was sent. Every screen of the
// form shares one model (made with std::make_shared), so answers carry over in both directions.
// Used on the main queue only.
class FormModel {
 public:
  using Screen = model::ActionMessages::Form::Screen;
  using Field = Screen::Field;
  using Answers = std::map<std::string, FormAnswer>;
  using Callback = std::function<void()>;

  // A callback that asks the main queue to take down the progress HUD installed at that moment.
  static Callback defaultSuccsessCallback();

  FormModel(model::ActionMessages actionMessages, Answers formResults, std::int64_t currentPatient,
            Callback succsessCallback = defaultSuccsessCallback());
  virtual ~FormModel() = default;
  FormModel(const FormModel&) = delete;
  FormModel& operator=(const FormModel&) = delete;

  const model::ActionMessages& actionMessages() const { return actionMessages_; }
  // Hosts store single answers here themselves and read the whole map when they submit.
  Answers& formResults() { return formResults_; }
  const Answers& formResults() const { return formResults_; }
  std::int64_t currentPatient() const { return currentPatient_; }
  const Callback& succsessCallback() const { return succsessCallback_; }
  void setSuccsessCallback(Callback callback) { succsessCallback_ = std::move(callback); }

  // True when every field of the screen passes the field test; a screen without fields passes.
  virtual bool validate(const Screen& screen) const;
  // Appends `value` to the list under `name` (duplicates kept); an absent entry or one that is not
  // a list becomes the one-element list.
  virtual void addSelection(const std::string& name, const std::string& value);
  // Removes the first `value` from the list under `name`, and the entry with the last value.
  // Nothing changes when the value is not there or the entry is not a list.
  virtual void removeSelection(const std::string& name, const std::string& value);
  // The form's screen after / before the one with `screen`'s id; null at either end, for a screen
  // the form does not hold, and when there is no form.
  virtual std::shared_ptr<const Screen> nextScreen(const Screen& after) const;
  virtual std::shared_ptr<const Screen> previousScreen(const Screen& before) const;

  // Fails only a required field with a name and no answer under it, whatever the answer's kind.
  bool isFieldValid(const Field& field) const;

  // Notes that a page of the screen with `screenId` is being built with this model: true the
  // first time, false for every later build (a page pushed again after going back past it).
  // The first build seeds the answers from the prefills; a later one shows what the model holds.
  // Holds one id per screen built, so it grows no further than the pages a patient opens.
  bool noteScreenBuilt(const std::string& screenId);

 protected:
  bool allFieldsPass(const Screen& screen, const std::function<bool(const Field&)>& test) const;

 private:
  std::shared_ptr<const Screen> screenAt(const Screen& from, std::ptrdiff_t step) const;

  const model::ActionMessages actionMessages_;
  Answers formResults_;
  const std::int64_t currentPatient_;
  Callback succsessCallback_;
  std::set<std::string> builtScreens_;
};

}  // namespace halvoran::forms
