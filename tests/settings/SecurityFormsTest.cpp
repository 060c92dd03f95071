// The security forms the security settings open, as built in code, and the password rules as
// the form's Markdown shows them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SettingsFixture.h"
#include "forms/page/FormMarkdown.h"
#include "platform/foundation/LocalizedText.h"
#include "settings/security/SecSettingsAMFormBuilder.h"

namespace halvoran::settings {
namespace security_forms_test {

using Builder = SecSettingsAMFormBuilder;
using Type = model::ActionMessagesFieldType;
using Strings = std::vector<std::string>;

// This is the Markdown expected from makeChangePasswordScreen when no translation is registered.
// The first case of PasswordRulesBecomeMarkdownListItems shows passwordRulesMarkdown producing
// exactly this from the HTML rule list.
constexpr const char* kRulesMarkdown =
    "**Password Rules:**\n- At least 8 characters.\n- At least 1 number.\n"
    "- Include both uppercase and lowercase letters.\n- At least 1 special character (i.e. ! # ?).";

// One field reduced to what the cases compare. The defaulted == compares every member, so options
// and prefill must match as well, with no options and no prefill as the defaults for plain fields.
struct FieldRow {
  std::string label;
  std::string name;
  Type type;
  std::vector<std::pair<std::string, std::string>> options{};  // label, value
  std::optional<std::string> prefill{};

  bool operator==(const FieldRow&) const = default;
};

struct ButtonRow {
  std::string text;
  std::string action;
  bool skipValidation;

  bool operator==(const ButtonRow&) const = default;
};

// Flattens a screen's fields in order while checking what every security field shares: required,
// no subtext and no validation of its own. A missing label or name becomes "?" and a missing type
// becomes unknown, so a gap shows up as a mismatch rather than a crash.
std::vector<FieldRow> fieldsOf(const Builder::Screen& screen) {
  std::vector<FieldRow> rows;
  for (const auto& field : screen.fields) {
    // Each check carries the field name so a failure points at its field.
    EXPECT_EQ(field.required, true) << field.name.value_or("?");
    EXPECT_FALSE(field.subtext) << "no subtext";
    EXPECT_FALSE(field.validate) << "no check of its own";
    FieldRow row{field.label.value_or("?"), field.name.value_or("?"),
                 field.type.value_or(Type::unknown)};
    for (const auto& option : field.options) {
      row.options.emplace_back(option.label.value_or("?"), option.value.value_or("?"));
    }
    // Only a string value becomes the prefill; any array value is reported as a failure.
    if (field.value) {
      EXPECT_FALSE(field.value->arrayValue);
      row.prefill = field.value->stringValue;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<ButtonRow> buttonsOf(const Builder::Screen& screen) {
  std::vector<ButtonRow> rows;
  for (const auto& button : screen.buttons) {
    rows.push_back({button.text, button.action, button.skipValidation});
  }
  return rows;
}

// Every case expects this field first.
const FieldRow kCurrentPassword{"Current Password", "current_password", Type::password};
// The radio options of the phone form, in the order they are shown.
const std::vector<std::pair<std::string, std::string>> kChannels{{"Text Message (SMS)", "sms"},
                                                                 {"Phone Call", "call"}};

// One builder with what its form and single screen must hold. `what` labels the trace, and `build`
// returns the form together with the screen, which the test unpacks as a pair.
struct FormCase {
  const char* what;
  std::function<Builder::Built()> build;
  std::string name;
  std::string header;
  std::optional<std::string> screenHeader;
  std::optional<std::string> body;
  std::optional<std::string> markdown;
  std::vector<FieldRow> fields;
  std::vector<ButtonRow> buttons;
};

std::vector<FormCase> formCases() {
  // The phone cases differ only in the channel passed to makeMFAPhoneNumberScreen and the radio
  // prefill expected; with no channel the prefill is "sms".
  const auto phone = [](const char* label, std::optional<std::string> channel,
                        std::string prefill) -> FormCase {
    return {label,
            [channel] { return Builder::makeMFAPhoneNumberScreen(channel); },
            "mfaChangePhoneNumber",
            "MFA - Update Phone Number",
            std::nullopt,
            "SMS Multifactor Authentication (MFA) sends a unique code to your phone, adding an "
            "extra security layer to your account.",
            std::nullopt,
            {kCurrentPassword,
             {"Phone Number", "phone", Type::telephone},
             {"Select an authentication method", "mfa_channel", Type::radio, kChannels,
              std::move(prefill)}},
            {{"Send Code", "mfaUpdatePhoneNumber", false}}};
  };
  // The password case expects the same form name as the e-mail case, as the screen test further on
  // also does.
  return {
      {"e-mail",
       Builder::makeChangeEmailScreen,
       "securitySettingsChangeEmail",
       "Change Email",
       std::nullopt,
       "You must provide your current password to update your account details.",
       std::nullopt,
       {kCurrentPassword,
        {"New Email", "email", Type::email},
        {"Confirm New Email", "confirmThisEmail", Type::email}},
       {{"Save", "localSecuritySettingsUpdateEmail", false}}},
      {"password",
       Builder::makeChangePasswordScreen,
       "securitySettingsChangeEmail",
       "Change Password",
       std::nullopt,
       std::nullopt,
       kRulesMarkdown,
       {kCurrentPassword,
        {"New Password", "password", Type::password},
        {"Confirm New Password", "password_confirmation", Type::password}},
       {{"Save", "localSecuritySettingsChangePassword", false}}},
      phone("phone without a channel", std::nullopt, "sms"),
      phone("phone by call", "call", "call"),
      phone("phone by sms", "sms", "sms"),
  };
}

TEST(SecurityForms, EachBuilderMakesItsFormWithOneScreen) {
  settings_fixture::SettingsFixture fixture;
  for (const auto& c : formCases()) {
    SCOPED_TRACE(c.what);
    const auto [form, screen] = c.build();
    EXPECT_EQ(form.name, c.name);
    EXPECT_EQ(form.header, c.header);
    // An absent body and an empty body both pass.
    EXPECT_FALSE(form.body && !form.body->empty()) << "the form has no body";
    ASSERT_TRUE(form.form);
    // An ASSERT ends the whole test, so later cases are not run against a missing form or screen.
    ASSERT_EQ(form.form->screens.size(), 1U);
    ASSERT_TRUE(screen);
    EXPECT_EQ(form.form->screens.front(), screen) << "the screen handed back is the form's own";
    EXPECT_EQ(screen->header, c.screenHeader);
    EXPECT_EQ(screen->body, c.body);
    EXPECT_EQ(screen->markdown, c.markdown);
    EXPECT_EQ(fieldsOf(*screen), c.fields);
    EXPECT_EQ(buttonsOf(*screen), c.buttons);
    // A second build checks that each call gives a distinct screen object with its own id.
    const auto again = c.build();
    EXPECT_FALSE(screen->screenId.empty());
    EXPECT_NE(again.second->screenId, screen->screenId) << "every call makes a new screen";
    EXPECT_NE(again.second, screen);
  }
}

TEST(SecurityForms, TextsAreLookedUpWhenABuilderRuns) {
  settings_fixture::SettingsFixture fixture;
  // Built before the translations are added, to show that texts are read at build time.
  const auto before = Builder::makeChangeEmailScreen();
  // No entry is given for the confirmation label, so that field falls back to English.
  platform::StringTables::add("Localizable",
                              {{"SecurityStrings_changeEmailTitle", "E-Mail \xC3\xA4ndern"},
                               {"SecurityStrings_newEmail", "Neue E-Mail"},
                               {"MFAStrings_currentPassword", "Aktuelles Passwort"},
                               {"SharedStrings_saveButtonTitle", "Sichern"},
                               {"MFAStrings_sendCodeButton", "code senden"},
                               {"MFAStrings_smsMethod", "SMS"},
                               {"MFAStrings_changePasswordRules",
                                "**Regeln:**\r\n  <ul>\r\n    <li>Acht Zeichen.</li>\r\n"
                                "    <li>Eine Ziffer.</li>\r\n  </ul>"}});
  EXPECT_EQ(before.first.header, "Change Email") << "a built form keeps its texts";
  const auto email = Builder::makeChangeEmailScreen();
  EXPECT_EQ(email.first.header, "E-Mail \xC3\xA4ndern");
  EXPECT_EQ(email.second->fields.at(0).label, "Aktuelles Passwort");
  EXPECT_EQ(email.second->fields.at(1).label, "Neue E-Mail");
  EXPECT_EQ(email.second->fields.at(2).label, "Confirm New Email") << "untranslated: English";
  EXPECT_EQ(email.second->buttons.at(0).text, "Sichern");
  const auto phone = Builder::makeMFAPhoneNumberScreen(std::nullopt);
  // The looked-up text is used as is, with no change of case.
  EXPECT_EQ(phone.second->buttons.at(0).text, "code senden") << "used as looked up";
  EXPECT_EQ(phone.second->fields.at(2).options.at(0).label, "SMS");
  const auto password = Builder::makeChangePasswordScreen();
  // Each indented <li> becomes a "- " line joined by "\n", and the <ul> lines drop out. The "\r\n"
  // after the heading is kept.
  EXPECT_EQ(password.second->markdown, "**Regeln:**\r\n- Acht Zeichen.\n- Eine Ziffer.");
}

// Lines that start a list item as the form's Markdown draws them.
Strings listItems(const std::string& shown) {
  Strings items;
  std::size_t start = 0;
  while (start < shown.size()) {
    // find gives npos when no newline remains, and min clamps it to the size, so a last line with
    // no trailing newline is still read.
    const auto end = std::min(shown.find('\n', start), shown.size());
    const auto line = shown.substr(start, end - start);
    // The list-item prefix is four bytes, so substr(4) leaves just the item text.
    if (line.starts_with("\xE2\x80\xA2 ")) items.push_back(line.substr(4));
    // On the last line end equals size, so start moves past the size and the loop stops.
    start = end + 1;
  }
  return items;
}

TEST(SecurityForms, PasswordRulesBecomeMarkdownListItems) {
  settings_fixture::SettingsFixture fixture;
  struct Case {
    const char* what;
    std::string text;
    std::string markdown;
    Strings items;
  };
  const Strings defaultItems{"At least 8 characters.", "At least 1 number.",
                             "Include both uppercase and lowercase letters.",
                             "At least 1 special character (i.e. ! # ?)."};
  // Leading tabs and spaces and trailing spaces around the tags are dropped. Text without HTML
  // passes unchanged. An <li> whose closing tag is on another line is left as text, and so draws
  // no list items.
  const std::vector<Case> cases{
      {"the shipped text",
       "**Password Rules:**\n<ul>\n<li>At least 8 characters.</li>\n<li>At least 1 number.</li>\n"
       "<li>Include both uppercase and lowercase letters.</li>\n"
       "<li>At least 1 special character (i.e. ! # ?).</li>\n</ul>",
       kRulesMarkdown, defaultItems},
      {"indented items of a translation",
       "**Regeln:**\n  <ul>\n\t<li>Acht Zeichen.</li>  \n</ul>",
       "**Regeln:**\n- Acht Zeichen.",
       {"Acht Zeichen."}},
      {"no HTML",
       "Use a long password.\n\n- one\n- two",
       "Use a long password.\n\n- one\n- two",
       {"one", "two"}},
      {"an item split over lines stays", "<li>half\n</li>", "<li>half\n</li>", {}},
      {"empty", "", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto markdown = passwordRulesMarkdown(c.text);
    EXPECT_EQ(markdown, c.markdown);
    // Rendering checks that the produced Markdown actually draws as these list items, not just
    // that the string matches.
    EXPECT_EQ(listItems(forms::renderMarkdown(markdown).string()), c.items);
  }
  // The rendered heading loses its bold markers and stands on its own line.
  const auto shown = forms::renderMarkdown(kRulesMarkdown).string();
  EXPECT_TRUE(shown.starts_with("Password Rules:\n")) << shown;
}

}  // namespace security_forms_test
}  // namespace halvoran::settings
