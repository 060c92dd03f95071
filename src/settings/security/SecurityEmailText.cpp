#include "settings/security/SecurityEmailText.h"

#include "platform/texts/AccountTexts.h"

namespace halvoran::settings {

namespace security_email_text_detail {

// Accounts made without an address carry one on this domain until the patient sets their own.
constexpr std::string_view kPlaceholderDomain = "@example.com";

}  // namespace security_email_text_detail

std::string securityEmailText(std::string_view email) {
  if (email.find(security_email_text_detail::kPlaceholderDomain) != std::string_view::npos) {
    return texts::localized(texts::SecurityStrings::setEmail, "Set Email");
  }
  return std::string(email);
}

}  // namespace halvoran::settings
