/*
 * Builds the security settings' change-email, change-password, MFA phone and MFA code forms in
 * code, each as a form record with a single screen for the form engine. Each builder makes its
 * fields with requiredField and option, sets buttons and texts looked up at call time, and hands
 * the screen to wrap, which puts that same screen object into a new form and returns both.
 * passwordRulesMarkdown rewrites the rules text line by line through trimmedLine and ruleLine, and
 * phoneEnding cuts down the number shown on the code screen.
 */
#include "settings/security/SecSettingsAMFormBuilder.h"

#include <halvoran/MFAPhoneResponse.h>

#include <algorithm>

#include "model/helpers/StringHelpers.h"
#include "platform/texts/AccountTexts.h"
#include "platform/texts/SharedTexts.h"

namespace halvoran::settings {

namespace sec_settings_form_builder_detail {

// phoneEnding keeps this many trailing characters of the number.
constexpr std::size_t kShownPhoneCharacters = 4;
// Used when the response carries no number; it has five characters, so phoneEnding shows "0000".
constexpr const char* kNoPhoneNumber = "00000";
// Form name of the e-mail screen, also given to the password screen.
constexpr const char* kChangeEmailForm = "securitySettingsChangeEmail";
// Both MFA screens, phone and code, are wrapped under this form name.
constexpr const char* kPhoneForm = "mfaChangePhoneNumber";
// The values sent by the channel radio; "sms" is also the preselection when the patient has no
// channel.
constexpr const char* kSmsChannel = "sms";
constexpr const char* kCallChannel = "call";
// ruleLine compares these against a whole trimmed line, so a tag sharing its line with other text
// is left as it stands.
constexpr std::string_view kListOpen = "<ul>";
constexpr std::string_view kListClose = "</ul>";
constexpr std::string_view kItemOpen = "<li>";
constexpr std::string_view kItemClose = "</li>";

using Field = SecSettingsAMFormBuilder::Screen::Field;
using Button = SecSettingsAMFormBuilder::Screen::Button;
using Type = model::ActionMessagesFieldType;

// A required field without subtext, check or prefill.
Field requiredField(std::string label, std::string name, Type type) {
  // Members not set here keep their defaults; callers add options or a prefill afterwards.
  Field field;
  field.label = std::move(label);
  field.name = std::move(name);
  field.required = true;
  field.type = type;
  return field;
}

Field::Option option(std::string label, std::string value) {
  Field::Option made;
  made.label = std::move(label);
  made.value = std::move(value);
  return made;
}

std::string currentPasswordLabel() {
  return texts::localized(texts::MFAStrings::currentPassword, "Current Password");
}

std::string saveTitle() {
  return texts::localized(texts::SharedStrings::saveButtonTitle, "Save");
}

std::string phoneFormTitle() {
  return texts::localized(texts::SecurityStrings::mfaChangePhoneTitle, "MFA - Update Phone Number");
}

// The rules text as shipped: a bold title over an HTML list.
constexpr const char* kDefaultPasswordRules =
    "**Password Rules:**\n<ul>\n<li>At least 8 characters.</li>\n<li>At least 1 number.</li>\n"
    "<li>Include both uppercase and lowercase letters.</li>\n"
    "<li>At least 1 special character (i.e. ! # ?).</li>\n</ul>";

// The line without its surrounding ASCII blanks (a carriage return included).
std::string_view trimmedLine(std::string_view line) {
  constexpr std::string_view kBlanks = " \t\r";
  const auto first = line.find_first_not_of(kBlanks);
  // An all-blank line trims to empty; past this point find_last_not_of cannot return npos, because
  // a non-blank was found.
  if (first == std::string_view::npos) return {};
  // For "  <li>A</li>\r", first is 2 and the last non-blank is 11, giving the 10 characters
  // "<li>A</li>".
  return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

// The Markdown for one line of the rules; nothing for a line that goes.
std::optional<std::string> ruleLine(std::string_view line) {
  const auto trimmed = trimmedLine(line);
  // Dropped lines yield nullopt, so passwordRulesMarkdown skips their line break as well.
  if (trimmed == kListOpen || trimmed == kListClose) return std::nullopt;
  // The size test keeps the item length from underflowing; "<li></li>" passes and becomes the item
  // "- ".
  if (trimmed.size() >= kItemOpen.size() + kItemClose.size() && trimmed.starts_with(kItemOpen) &&
      trimmed.ends_with(kItemClose)) {
    const auto item =
        trimmed.substr(kItemOpen.size(), trimmed.size() - kItemOpen.size() - kItemClose.size());
    return "- " + std::string(item);
  }
  // Other lines come back untrimmed, with indentation and any carriage return kept; only item
  // lines lose their blanks.
  return std::string(line);
}

// The last four characters of the number, the whole of a shorter one.
std::string phoneEnding(const std::optional<std::string>& phoneNumber) {
  // If substring yields nothing, the whole number is shown. For "5550123", 7 characters, the cut
  // starts at 3 and yields "0123".
  const std::string number = phoneNumber.value_or(kNoPhoneNumber);
  const auto count = model::characterCount(number);
  if (count <= kShownPhoneCharacters) return number;
  return model::substring(number, count - kShownPhoneCharacters, kShownPhoneCharacters)
      .value_or(number);
}

SecSettingsAMFormBuilder::Built wrap(std::string name, std::string header,
                                     SecSettingsAMFormBuilder::Screen screen) {
  // The same screen object goes into the form's screens and into the pair's second member, so
  // callers hold the form's own screen.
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

// Splits on '\n' only. The loop runs while start <= size, so text after the last '\n' is read even
// when empty: "a\n" gives "a\n", and an empty text gives one empty line and an empty result.
std::string passwordRulesMarkdown(std::string_view text) {
  std::string markdown;
  bool first = true;
  std::size_t start = 0;
  while (start <= text.size()) {
    // npos clamps to the size, so the last line ends at the text's end and start then passes the
    // size, ending the loop.
    const auto end = std::min(text.find('\n', start), text.size());
    if (auto line = sec_settings_form_builder_detail::ruleLine(text.substr(start, end - start))) {
      // first stays true until a line is kept, so dropped leading lines leave no leading break;
      // "T\n<ul>\n<li>A</li>\n</ul>" becomes "T\n- A".
      if (!first) markdown += '\n';
      markdown += *line;
      first = false;
    }
    start = end + 1;
  }
  return markdown;
}

SecSettingsAMFormBuilder::Built SecSettingsAMFormBuilder::makeChangeEmailScreen() {
  using namespace sec_settings_form_builder_detail;
  using texts::SecurityStrings;
  auto password = requiredField(currentPasswordLabel(), "current_password", Type::password);
  auto email =
      requiredField(texts::localized(SecurityStrings::newEmail, "New Email"), "email", Type::email);
  auto confirmation =
      requiredField(texts::localized(SecurityStrings::confirmEmail, "Confirm New Email"),
                    "confirmThisEmail", Type::email);
  // The third value is false on every button here except Resend Code.
  const Button save{saveTitle(), "localSecuritySettingsUpdateEmail", false};
  auto screen = Screen::make();
  screen.fields = {std::move(password), std::move(email), std::move(confirmation)};
  screen.buttons = {save};
  screen.body =
      texts::localized(SecurityStrings::changeEmailSubTitle,
                       "You must provide your current password to update your account details.");
  return wrap(kChangeEmailForm, texts::localized(SecurityStrings::changeEmailTitle, "Change Email"),
              std::move(screen));
}

SecSettingsAMFormBuilder::Built SecSettingsAMFormBuilder::makeChangePasswordScreen() {
  using namespace sec_settings_form_builder_detail;
  using texts::MFAStrings;
  auto current = requiredField(currentPasswordLabel(), "current_password", Type::password);
  auto password = requiredField(texts::localized(MFAStrings::newPassword, "New Password"),
                                "password", Type::password);
  auto confirmation =
      requiredField(texts::localized(MFAStrings::confirmNewPassword, "Confirm New Password"),
                    "password_confirmation", Type::password);
  const Button save{saveTitle(), "localSecuritySettingsChangePassword", false};
  auto screen = Screen::make();
  screen.fields = {std::move(current), std::move(password), std::move(confirmation)};
  screen.buttons = {save};
  // A localized rules text goes through the same conversion as the default, so a translation
  // written with <ul> and <li> lines also shows as a list.
  screen.markdown = passwordRulesMarkdown(
      texts::localized(MFAStrings::changePasswordRules, kDefaultPasswordRules));
  return wrap(kChangeEmailForm,
              texts::localized(MFAStrings::changePasswordTitle, "Change Password"),
              std::move(screen));
}

SecSettingsAMFormBuilder::Built SecSettingsAMFormBuilder::makeMFAPhoneNumberScreen(
    const std::optional<std::string>& mfaChannel) {
  using namespace sec_settings_form_builder_detail;
  using texts::MFAStrings;
  auto password = requiredField(currentPasswordLabel(), "current_password", Type::password);
  auto phone = requiredField(texts::localized(MFAStrings::phoneNumberPlaceholder, "Phone Number"),
                             "phone", Type::telephone);
  auto channel = requiredField(
      texts::localized(MFAStrings::selectMFAMethod, "Select an authentication method"),
      "mfa_channel", Type::radio);
  // Option order is the radio order: SMS first, then call.
  channel.options = {
      option(texts::localized(MFAStrings::smsMethod, "Text Message (SMS)"), kSmsChannel),
      option(texts::localized(MFAStrings::callMethod, "Phone Call"), kCallChannel)};
  // The patient's stored channel is passed through as given; without one, "sms" is preselected.
  channel.value = model::PrefillValue{mfaChannel.value_or(kSmsChannel), std::nullopt};
  const Button send{texts::localized(MFAStrings::sendCodeButton, "Send Code"),
                    "mfaUpdatePhoneNumber", false};
  auto screen = Screen::make();
  screen.fields = {std::move(password), std::move(phone), std::move(channel)};
  screen.buttons = {send};
  screen.body = texts::localized(MFAStrings::phoneNumberPageBody,
                                 "SMS Multifactor Authentication (MFA) sends a unique code to your "
                                 "phone, adding an extra security layer to your account.");
  return wrap(kPhoneForm, phoneFormTitle(), std::move(screen));
}

SecSettingsAMFormBuilder::Built SecSettingsAMFormBuilder::makeMFAVerifyCodeScreen(
    const MFAPhoneResponse& response) {
  using namespace sec_settings_form_builder_detail;
  using texts::MFAStrings;
  // Built by hand rather than with requiredField, but with the same label, name, required and type
  // settings.
  Screen::Field code;
  code.label = texts::localized(MFAStrings::codeFieldPlaceholder, "Security Code");
  code.name = "code";
  code.required = true;
  code.type = model::ActionMessagesFieldType::securityCode;
  // Both titles are upper-cased after lookup, so a translated title also shows in capitals.
  const Screen::Button verify{
      model::uppercased(texts::localized(MFAStrings::verifyCodeButton, "Verify Code")),
      "mfaVerifySecurityCode", false};
  // The only button whose flag is set, which the header describes as not validated.
  const Screen::Button resend{
      model::uppercased(texts::localized(MFAStrings::resendCodeButton, "Resend Code")),
      "mfaResendSecurityCode", true};
  auto screen = Screen::make();
  screen.fields = {std::move(code)};
  screen.buttons = {verify, resend};
  screen.header = texts::localized(MFAStrings::verfiyPageTitle, "We've sent you a code");
  // The localized prefix is joined to the ending with no separator: "...XXX-" plus "0123".
  screen.body = texts::localized(MFAStrings::verifyPageBody, "To SMS +X (XXX) XXX-") +
                phoneEnding(response.phoneNumber);
  // Uses the phone form's name and title, so both MFA steps carry the same header.
  return wrap(kPhoneForm, phoneFormTitle(), std::move(screen));
}

}  // namespace halvoran::settings
