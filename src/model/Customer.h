#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"

namespace halvoran::model {

// The organisation through which the patient has access, with its texts and feature switches.
struct Customer {
  static constexpr std::string_view kDefaultTermsOfServiceUrl = "https://www.halvoran.com/terms";
  static constexpr std::string_view kDefaultPrivacyPolicyUrl = "https://www.halvoran.com/privacy";
  // Where patients write when their organisation names no support address of its own.
  static constexpr std::string_view kDefaultSupportEmail = "support@halvoran.com";

  std::int64_t id = 0;
  std::optional<std::string> name;
  std::optional<std::string> patientConcernHotline;
  std::optional<std::string> patientConcernHotlineHeader;
  std::optional<std::string> supportEmail;
  std::optional<std::string> supportFooter;
  bool isDependentLinkingEnabled = false;
  bool isPatientSettingsVisible = false;
  bool isSettingsEditable = false;
  std::string termsOfServiceUrl;
  std::string privacyPolicyUrl;
  std::string deleteAccountLegalText;
  bool showDemographicData = false;
  std::string noStreamsAccessMessage;
  bool patientGoalsEnabled = false;
  bool labOrderingEnabled = false;
  bool inAppNotificationsEnabled = false;
  bool inAppReviewEnabled = false;
  bool hieConsentEnabled = false;
  bool isMFAEnabled = false;
  bool patientLanguagePreferenceEnabled = false;
  bool isCredentialsEditable = false;
  std::string emptyStatePatientGoalsText;

  // The value of an empty answer: the localised default texts, empty web addresses.
  static Customer empty();
  static json::Decoded<Customer> fromJson(const json::JsonValue& value);

  friend bool operator==(const Customer& a, const Customer& b) { return a.id == b.id; }
};

// The insurer of a plan.
struct Payor {
  std::string name;
  std::string subscriberIdDisplayLabel;
  std::optional<std::string> cardImageUrl;
  std::optional<std::string> cardImageDescription;

  static json::Decoded<Payor> fromJson(const json::JsonValue& value);
};

// One insurance plan of the patient.
struct PayorPlan {
  std::string name;
  std::optional<std::string> subscriberId;
  std::string copayMessage;
  std::shared_ptr<const Payor> payor = std::make_shared<const Payor>();

  static json::Decoded<PayorPlan> fromJson(const json::JsonValue& value);

  // Plans are the same plan when their subscriber ids are (two absent ones included).
  friend bool operator==(const PayorPlan& a, const PayorPlan& b) {
    return a.subscriberId == b.subscriberId;
  }
};

}  // namespace halvoran::model
