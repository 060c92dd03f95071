/*
 * Holds one form's record, its answers and which screens have been built. Hosts read and write the
 * answer map directly, while multi-select fields go through `addSelection` and `removeSelection`.
 * `validate` runs the field test over every field of a screen. Navigation finds the given screen
 * by id in the record's list and steps to its neighbour.
 */
#include "forms/model/FormModel.h"

#include <algorithm>

#include "core/effects/EffectPorts.h"
#include "platform/dispatch/Runtime.h"
#include "uikit/helpers/InstalledHud.h"

namespace halvoran::forms {

FormModel::Callback FormModel::defaultSuccsessCallback() {
  // The callback only posts to the main queue, so it can be called from any thread. The HUD is
  // looked up when the block runs, not when the callback is made.
  return [] {
    platform::Runtime::shared()->mainQueue()->async([] {
      if (const auto hud = uikit::installedHud()) hud->dismissThemed();
    });
  };
}

FormModel::FormModel(model::ActionMessages actionMessages, Answers formResults,
                     std::int64_t currentPatient, Callback succsessCallback)
    : actionMessages_(std::move(actionMessages)),
      formResults_(std::move(formResults)),
      currentPatient_(currentPatient),
      succsessCallback_(std::move(succsessCallback)) {}

bool FormModel::validate(const Screen& screen) const {
  return allFieldsPass(screen, [this](const Field& field) { return isFieldValid(field); });
}

bool FormModel::isFieldValid(const Field& field) const {
  // A missing `required` counts as not required. An unnamed field has no answer key, so it always
  // passes.
  if (!field.required.value_or(false) || !field.name) return true;
  return formResults_.contains(*field.name);
}

bool FormModel::allFieldsPass(const Screen& screen,
                              const std::function<bool(const Field&)>& test) const {
  return std::ranges::all_of(screen.fields, test);
}

bool FormModel::noteScreenBuilt(const std::string& screenId) {
  // `insert` reports `true` only when the id was not already in the set.
  return builtScreens_.insert(screenId).second;
}

void FormModel::addSelection(const std::string& name, const std::string& value) {
  const auto entry = formResults_.find(name);
  if (entry != formResults_.end()) {
    // Only a list is extended. A text answer under the same name is replaced by the new
    // one-element list below.
    if (auto* list = entry->second.texts()) {
      list->push_back(value);
      return;
    }
  }
  formResults_.insert_or_assign(name, FormAnswer(std::vector{value}));
}

void FormModel::removeSelection(const std::string& name, const std::string& value) {
  const auto entry = formResults_.find(name);
  if (entry == formResults_.end()) return;
  auto* list = entry->second.texts();
  if (!list) return;
  const auto found = std::ranges::find(*list, value);
  if (found == list->end()) return;
  list->erase(found);
  // Dropping the emptied entry makes a required multi-select fail validation again, since
  // `isFieldValid` only tests that the key is present.
  if (list->empty()) formResults_.erase(entry);
}

std::shared_ptr<const FormModel::Screen> FormModel::nextScreen(const Screen& after) const {
  return screenAt(after, 1);
}

std::shared_ptr<const FormModel::Screen> FormModel::previousScreen(const Screen& before) const {
  return screenAt(before, -1);
}

std::shared_ptr<const FormModel::Screen> FormModel::screenAt(const Screen& from,
                                                             std::ptrdiff_t step) const {
  if (!actionMessages_.form) return nullptr;
  const auto& screens = actionMessages_.form->screens;
  const auto found = std::ranges::find_if(
      screens, [&](const auto& screen) { return screen && screen->screenId == from.screenId; });
  if (found == screens.end()) return nullptr;
  // Example with three screens: from index 2 with step 1 the position is 3, which is out of range
  // and gives null; from index 0 with step −1 it is −1, also null.
  const auto position = (found - screens.begin()) + step;
  if (position < 0 || position >= static_cast<std::ptrdiff_t>(screens.size())) return nullptr;
  return screens[static_cast<std::size_t>(position)];
}

}  // namespace halvoran::forms
