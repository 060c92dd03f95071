#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/ActionMessages.h"

namespace halvoran {
struct MFAPhoneResponse;
}  // namespace halvoran

namespace halvoran::settings {

// The forms the security settings run on the form engine, built in code; each has one screen.
// Texts are looked up when a builder runs, so the current language applies. Each call makes new
// records (and a new screen id).
class SecSettingsAMFormBuilder {
 public:
  using Screen = model::ActionMessages::Form::Screen;
  // A form and its only screen (the one its `form.screens` holds).
  using Built = std::pair<model::ActionMessages, std::shared_ptr<const Screen>>;

  // The current password, the new address and its confirmation; Save sends the change.
  static Built makeChangeEmailScreen();
  // The current password, the new one and its confirmation under the password rules; Save sends
  // the change. It shares its form name with the e-mail form.
  static Built makeChangePasswordScreen();
  // The current password, the phone number and the way the code comes ("sms" or "call"),
  // preselected with `mfaChannel`, or "sms" without one; Send Code asks for the code.
  static Built makeMFAPhoneNumberScreen(const std::optional<std::string>& mfaChannel);
  // The security-code form for a phone number the service accepted: a "code" field, VERIFY CODE
  // (validated) and RESEND CODE (not validated); its body ends with the last four characters of
  // the number the service answered ("0000" without one).
  static Built makeMFAVerifyCodeScreen(const MFAPhoneResponse& response);
};

// The password rules as the form's Markdown shows them: the rules text carries raw "<ul>" and
// "<li>" lines, which Markdown drops, so each "<li>X</li>" line becomes the list item "- X" and
// the "<ul>" and "</ul>" lines go. Every other line stays as it is.
std::string passwordRulesMarkdown(std::string_view text);

}  // namespace halvoran::settings
