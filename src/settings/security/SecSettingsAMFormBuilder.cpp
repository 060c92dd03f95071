#include "settings/security/SecSettingsAMFormBuilder.h"

#include <halvoran/MFAPhoneResponse.h>

#include "model/helpers/StringHelpers.h"
#include "platform/texts/AccountTexts.h"

namespace halvoran::settings {

namespace sec_settings_form_builder_detail {

constexpr std::size_t kShownPhoneCharacters = 4;
constexpr const char* kNoPhoneNumber = "00000";

// The last four characters of the number, the whole of a shorter one.
std::string phoneEnding(const std::optional<std::string>& phoneNumber) {
  const std::string number = phoneNumber.value_or(kNoPhoneNumber);
  const auto count = model::characterCount(number);
  if (count <= kShownPhoneCharacters) return number;
  return model::substring(number, count - kShownPhoneCharacters, kShownPhoneCharacters)
      .value_or(number);
}

SecSettingsAMFormBuilder::Built wrap(std::string name, std::string header,
                                     SecSettingsAMFormBuilder::Screen screen) {
  auto shared = std::make_shared<const SecSettingsAMFormBuilder::Screen>(std::move(screen));
  auto form = std::make_shared<model::ActionMessages::Form>();
  form->screens.push_back(shared);
  model::ActionMessages record;
  record.name = std::move(name);
  record.form = std::move(form);
  record.header = std::move(header);
  return {std::move(record), std::move(shared)};
}

}  // namespace sec_settings_form_builder_detail

SecSettingsAMFormBuilder::Built SecSettingsAMFormBuilder::makeMFAVerifyCodeScreen(
    const MFAPhoneResponse& response) {
  using namespace sec_settings_form_builder_detail;
  using texts::MFAStrings;
  Screen::Field code;
  code.label = texts::localized(MFAStrings::codeFieldPlaceholder, "Security Code");
  code.name = "code";
  code.required = true;
  code.type = model::ActionMessagesFieldType::securityCode;
  const Screen::Button verify{
      model::uppercased(texts::localized(MFAStrings::verifyCodeButton, "Verify Code")),
      "mfaVerifySecurityCode", false};
  const Screen::Button resend{
      model::uppercased(texts::localized(MFAStrings::resendCodeButton, "Resend Code")),
      "mfaResendSecurityCode", true};
  auto screen = Screen::make();
  screen.fields = {std::move(code)};
  screen.buttons = {verify, resend};
  screen.header = texts::localized(MFAStrings::verfiyPageTitle, "We've sent you a code");
  screen.body = texts::localized(MFAStrings::verifyPageBody, "To SMS +X (XXX) XXX-") +
                phoneEnding(response.phoneNumber);
  return wrap(
      "mfaChangePhoneNumber",
      texts::localized(texts::SecurityStrings::mfaChangePhoneTitle, "MFA - Update Phone Number"),
      std::move(screen));
}

}  // namespace halvoran::settings
