#pragma once

#include <memory>
#include <optional>
#include <string>

#include "forms/settings/SecretText.h"
#include "forms/settings/SettingsAMModel.h"

namespace halvoran {
struct MFAPhoneResponse;
}  // namespace halvoran

namespace boost::json {
class object;
}  // namespace boost::json

namespace halvoran::forms {

// What the model keeps of the service's answer to a phone number: the tokens as secrets, the
// number and channel as they came.
struct MFAVerificationItem {
  SecretText accessToken;
  std::optional<SecretText> mfaToken;
  std::optional<std::string> phoneNumber;
  std::optional<std::string> mfaChannel;

  // Takes the answer over; its tokens are wiped in it.
  static MFAVerificationItem take(MFAPhoneResponse& response);
};

// The model of the security-settings forms (e-mail, password, two-step phone number and its code).
// It judges each screen by its own rules (password lengths, the address pattern, matching
// confirmations), sends each form silently under the progress HUD, and on success moves on: the
// code screen after an accepted number, otherwise the whole form closes (and, after a new address
// or a verified code, the screen's delegate is told). A failure shows the service's title and
// message and keeps every answer. The current password kept for resending the code, the answers'
// passwords and code, and the tokens are wiped from memory when they go; the kept password also
// goes when the form is left. Main queue only.
class AMSecSettingsModel final : public SettingsAMModel {
 public:
  AMSecSettingsModel(model::ActionMessages actionMessages, Answers formResults,
                     std::int64_t currentPatient, Callback succsessCallback,
                     std::optional<MFAVerificationItem> mfaVerificationItem,
                     SecretText currentPassword);
  ~AMSecSettingsModel() override;

  // A model for a form as the security settings open it: no answers, no answer kept.
  static std::shared_ptr<AMSecSettingsModel> make(model::ActionMessages actionMessages);

  const std::optional<MFAVerificationItem>& mfaVerificationItem() const {
    return mfaVerificationItem_;
  }
  const SecretText& currentPassword() const { return currentPassword_; }

  bool validate(const Screen& screen) const override;
  ui::Color buttonColor(const std::string& action) const override;
  bool isSecondaryButton(const std::string& action) const override;
  void handleAction(const std::string& action,
                    const std::shared_ptr<SettingsAMFormScreen>& screen) override;
  void screenLeft() override;

 private:
  bool fieldPasses(const Field& field) const;
  const std::string* answer(const std::string& name) const;
  std::shared_ptr<boost::json::object> answersExcept(const char* left) const;
  std::shared_ptr<AMSecSettingsModel> self(const SettingsAMFormScreen& screen) const;

  void updatePhoneNumber(const std::shared_ptr<SettingsAMFormScreen>& screen);
  void verifyCode(const std::shared_ptr<SettingsAMFormScreen>& screen);
  void resendCode(const std::shared_ptr<SettingsAMFormScreen>& screen);
  void updateEmail(const std::shared_ptr<SettingsAMFormScreen>& screen);
  void changePassword(const std::shared_ptr<SettingsAMFormScreen>& screen);

  std::optional<MFAVerificationItem> mfaVerificationItem_;
  SecretText currentPassword_;
};

}  // namespace halvoran::forms
