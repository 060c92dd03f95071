#pragma once

#include <memory>
#include <utility>

#include "model/ActionMessages.h"

namespace halvoran {
struct MFAPhoneResponse;
}  // namespace halvoran

namespace halvoran::settings {

// The forms the security settings run on the form engine, built in code; each has one screen.
// Texts are looked up when a builder runs, so the current language applies.
class SecSettingsAMFormBuilder {
 public:
  using Screen = model::ActionMessages::Form::Screen;
  // A form and its only screen (the one its `form.screens` holds).
  using Built = std::pair<model::ActionMessages, std::shared_ptr<const Screen>>;

  // The security-code form for a phone number the service accepted: a "code" field, VERIFY CODE
  // (validated) and RESEND CODE (not validated); its body ends with the last four characters of
  // the number the service answered ("0000" without one).
  static Built makeMFAVerifyCodeScreen(const MFAPhoneResponse& response);
};

}  // namespace halvoran::settings
