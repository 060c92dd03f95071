/*
 * Builds, in code, the single-sign-on e-mail collection form as a record with one screen. Two
 * required e-mail fields and a Submit button make up the screen, and the same screen object is
 * returned beside the record.
 */
#include "forms/modal/AMModalFormBuilder.h"

#include "platform/texts/FormTexts.h"

namespace halvoran::forms {

namespace am_modal_form_builder_detail {

using Field = AMModalFormBuilder::Screen::Field;

Field emailField(std::string label, std::string name) {
  Field field;
  field.label = std::move(label);
  field.name = std::move(name);
  // Required, so the model's field check applies its e-mail rules to both fields.
  field.required = true;
  field.type = model::ActionMessagesFieldType::email;
  return field;
}

}  // namespace am_modal_form_builder_detail

AMModalFormBuilder::Form AMModalFormBuilder::ssoEmailCollectionForm() {
  using am_modal_form_builder_detail::emailField;
  using texts::AMModalStrings;
  auto screen = std::make_shared<const Screen>(
      Screen::make(std::nullopt,
                   texts::localized(AMModalStrings::emailRequiredSubTitle,
                                    "Enter your email for a quicker sign-in experience."),
                   std::nullopt,
                   {emailField(texts::localized(AMModalStrings::emailField, "Email"), "email"),
                    emailField(texts::localized(AMModalStrings::confirmEmailField, "Confirm Email"),
                               "confirmThisEmail")},
                   // A fixed label: this button's text is not looked up.
                   {Screen::Button{"Submit", "updateEmailForSSO", false}}));
  model::ActionMessages record;
  // The record's name and header are set here; only the header is localized.
  record.name = "securitySettingsChangeEmail";
  record.header =
      texts::localized(AMModalStrings::ssoEmailRequiredTitle, "Email Collection Required");
  auto form = std::make_shared<model::ActionMessages::Form>();
  // The same shared pointer goes into the form and into the result, so both refer to one screen
  // object.
  form->screens.push_back(screen);
  record.form = std::move(form);
  return {std::move(record), std::move(screen)};
}

}  // namespace halvoran::forms
