#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FormPageFixture.h"
#include "forms/settings/AMSecSettingsModel.h"
#include "forms/settings/SettingsAMFormScreen.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/profile/EditProfileFieldViewControllerDelegate.h"
#include "settings/security/SecSettingsAMFormBuilder.h"

namespace halvoran::forms::security_form_fixture {

using namespace form_page_fixture;  // NOLINT(google-build-using-namespace)
using Built = settings::SecSettingsAMFormBuilder::Built;

// The three security forms as the security settings build them (one screen, one button each).
inline Built formOf(std::string name, std::vector<Field> fields, Button submit) {
  auto screen = screenOf(std::move(fields), {std::move(submit)});
  model::ActionMessages record;
  record.name = std::move(name);
  record.header = "Security";
  auto form = std::make_shared<model::ActionMessages::Form>();
  form->screens = {screen};
  record.form = std::move(form);
  return {std::move(record), std::move(screen)};
}
inline Built phoneForm() {
  auto channel = optionField(Type::radio, "mfa_channel", true);
  channel.options = {};
  for (const char* value : {"sms", "call"}) {
    Field::Option option;
    option.label = value;
    option.value = value;
    channel.options.push_back(std::move(option));
  }
  channel.value = model::PrefillValue{"sms", std::nullopt};
  return formOf("mfaChangePhoneNumber",
                {field(Type::password, "current_password", true),
                 field(Type::telephone, "phone", true), std::move(channel)},
                {"Send Code", "mfaUpdatePhoneNumber", false});
}
inline Built emailForm() {
  return formOf("securitySettingsChangeEmail",
                {field(Type::password, "current_password", true), field(Type::email, "email", true),
                 field(Type::email, "confirmThisEmail", true)},
                {"Save", "localSecuritySettingsUpdateEmail", false});
}
inline Built passwordForm() {
  return formOf(
      "securitySettingsChangeEmail",
      {field(Type::password, "current_password", true), field(Type::password, "password", true),
       field(Type::password, "password_confirmation", true)},
      {"Save", "localSecuritySettingsChangePassword", false});
}

// Counts the refreshes it is asked for.
class CountingDelegate final : public settings::EditProfileFieldViewControllerDelegate {
 public:
  void didUpdateField() override { ++updates; }
  int updates = 0;
};

// A security form as the security settings show it: its first screen in a navigation controller
// presented from a key window's root. On the manual runtime the presentation is settled at once;
// a threaded runtime (`settled` false) runs it by itself.
struct PresentedForm {
  explicit PresentedForm(
      Built form, std::shared_ptr<settings::EditProfileFieldViewControllerDelegate> owner = nullptr,
      bool settled = true)
      : model(AMSecSettingsModel::make(std::move(form.first))),
        screen(SettingsAMFormScreen::make(std::move(form.second), model)),
        navigation(ui::NavigationController::make(screen)) {
    screen->setDelegate(owner);
    root->present(navigation, false);
    if (settled) ui::test_support::settle();
  }
  // The screen on top of the form's navigation stack.
  std::shared_ptr<SettingsAMFormScreen> top() const {
    return std::dynamic_pointer_cast<SettingsAMFormScreen>(navigation->viewControllers().back());
  }
  bool shown() const { return root->presentedViewController() == navigation; }
  // Reports a typed value as the field's view does.
  static void type(SettingsAMFormScreen& on, const std::string& name, const std::string& text) {
    on.textInputChanged(name, text);
  }
  static void fill(SettingsAMFormScreen& on,
                   const std::vector<std::pair<std::string, std::string>>& answers) {
    for (const auto& [name, text] : answers) on.textInputChanged(name, text);
  }
  static bool tap(SettingsAMFormScreen& on, std::size_t button) {
    const bool tapped = ui::test_support::tap(*on.page().screenButtons().at(button));
    ui::test_support::settle();
    return tapped;
  }

  const ui::ViewControllerPtr root = std::make_shared<ui::ViewController>();
  const std::shared_ptr<ui::Window> window = ui::test_support::makeKeyWindow(root);
  std::shared_ptr<AMSecSettingsModel> model;
  std::shared_ptr<SettingsAMFormScreen> screen;
  std::shared_ptr<ui::NavigationController> navigation;
};

}  // namespace halvoran::forms::security_form_fixture
