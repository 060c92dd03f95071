/*
 * Holds the answers of the modal's form. validate runs each field through fieldPasses, which adds
 * the e-mail rules: a valid address and an exactly matching confirmation. updateEmailForSSO sends
 * the answers, minus the confirmation, as a profile update, and finishUpdate handles the outcome
 * on the main queue.
 */
#include "forms/modal/AMModalModel.h"

#include <boost/json.hpp>

#include "core/effects/ProfileEffects.h"
#include "forms/modal/AMModalVC.h"
#include "forms/model/EmailPattern.h"
#include "platform/ui/controller/AlertController.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::forms {

namespace am_modal_model_detail {

// The answers but the confirmation, as the profile's fields.
core::ProfileAttributes profileAttributes(const FormModel::Answers& answers) {
  boost::json::object fields;
  for (const auto& [name, answer] : answers) {
    // The confirmation only serves the check and is never sent.
    if (name == AMModalModel::kConfirmEmailField) continue;
    if (const auto* text = answer.text()) {
      fields[name] = *text;
    } else if (const auto* texts = answer.texts()) {
      fields[name] = boost::json::array(texts->begin(), texts->end());
    }
  }
  core::ProfileAttributes attrs;
  attrs.fields = std::make_shared<const boost::json::object>(std::move(fields));
  return attrs;
}

}  // namespace am_modal_model_detail

bool AMModalModel::validate(const Screen& screen) const {
  return allFieldsPass(screen, [this](const Field& field) { return fieldPasses(field); });
}

bool AMModalModel::fieldPasses(const Field& field) const {
  // Optional and unnamed fields pass without being looked at.
  if (!field.required.value_or(false) || !field.name) return true;
  const auto& name = *field.name;
  const auto* email = textAt(kEmailField);
  if (name == kEmailField) return email && matchesEmailPattern(*email);
  if (name == kConfirmEmailField) {
    // When the address is missing or is not a single text, the confirmation passes whenever any
    // answer is stored under its name.
    if (!email) return formResults().contains(kConfirmEmailField);
    const auto* confirmation = textAt(kConfirmEmailField);
    return confirmation && *confirmation == *email;
  }
  return formResults().contains(name);
}

const std::string* AMModalModel::textAt(const std::string& name) const {
  const auto answer = formResults().find(name);
  // Null both for a missing answer and for one that holds a list of texts.
  return answer == formResults().end() ? nullptr : answer->second.text();
}

// The update holds the modal until it answers, as the request runs for it.
void AMModalModel::updateEmailForSSO(const std::shared_ptr<AMModalVC>& from) {
  core::updateProfile(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(),
                      am_modal_model_detail::profileAttributes(formResults()), true,
                      [from](const std::variant<bool, net::CError>& outcome) {
                        // The outcome may arrive off the main queue, so it is handed to the main
                        // queue before the modal is touched.
                        uikit::runOnMain([from, outcome] { finishUpdate(from, outcome); });
                      });
}

void AMModalModel::finishUpdate(const std::shared_ptr<AMModalVC>& from,
                                const std::variant<bool, net::CError>& outcome) {
  // Only an error counts as failure; a bool outcome of either value takes the success path.
  if (const auto* error = std::get_if<net::CError>(&outcome)) {
    uikit::alertBuilder()
        ->init(from, error->title, error->message, ui::AlertControllerStyle::alert)
        ->present();
  } else {
    uikit::hlv_dissmissVC(*from);
    if (const auto delegate = from->delegate()) delegate->didUpdateField();
  }
  // Called on both paths, after the alert or the dismissal and delegate call.
  from->submissionEnded();
}

}  // namespace halvoran::forms
