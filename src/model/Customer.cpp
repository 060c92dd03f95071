/*
 * Decodes the customer record, its insurers and its plans. A customer starts from empty(), which
 * fills in the localised default texts, and then gets the default terms and privacy addresses.
 * Keys present in the JSON overwrite those defaults, while absent optional keys leave them in
 * place. The hotline and support email are read through nonEmptyText, so an empty string counts as
 * no value.
 */
#include "model/Customer.h"

#include "model/RecordDecoding.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/RecordsTexts.h"

namespace halvoran::model {

using namespace records;

namespace {

// An absent, null or empty text is no value.
void nonEmptyText(ObjectReader& in, const json::ObjectKey& key, std::optional<std::string>& out) {
  // After the ordinary read, an empty string is reset, so "" is treated like a missing key. For
  // example, "support_email": "" leaves supportEmail unset.
  in.optional(key, out);
  if (out && out->empty()) out.reset();
}

}  // namespace

Customer Customer::empty() {
  Customer c;
  // These two localised texts stay on a decoded customer whenever its JSON omits
  // no_stream_access_message or empty_state_patient_goals_text.
  c.noStreamsAccessMessage = texts::localized(
      texts::MembershipStreamStrings::noStreamsAccessMessageTitle,
      "You do not have access to any chat streams. Please contact your plan's administrator.");
  c.emptyStatePatientGoalsText =
      texts::localized(texts::PatientGoalsStrings::emptyStatePatientGoalsLabelText,
                       "Our coaches specialize in helping you set the right goals and will be with "
                       "you every step of the way.");
  return c;
}

Decoded<Customer> Customer::fromJson(const JsonValue& value) {
  Customer c = empty();
  // Set before any key is read, so an absent terms_of_service or privacy_policy keeps the default
  // address. empty() by itself leaves both addresses empty.
  c.termsOfServiceUrl = kDefaultTermsOfServiceUrl;
  c.privacyPolicyUrl = kDefaultPrivacyPolicyUrl;
  ObjectReader in(value);
  in.required("id", c.id).optional("name", c.name);
  // These two go through the same reader as the chain, so whatever they record reaches the same
  // finish call.
  nonEmptyText(in, "patient_concern_hotline", c.patientConcernHotline);
  nonEmptyText(in, "support_email", c.supportEmail);
  in.lenient("is_dependent_linking_enabled", c.isDependentLinkingEnabled)
      .optional("patient_concern_hotline_header", c.patientConcernHotlineHeader)
      .optional("support_footer_text", c.supportFooter)
      .required("is_patient_settings_visible", c.isPatientSettingsVisible)
      .required("is_settings_editable", c.isSettingsEditable)
      .optional("terms_of_service", c.termsOfServiceUrl)
      .optional("privacy_policy", c.privacyPolicyUrl)
      .required("delete_account_legal_text", c.deleteAccountLegalText)
      .optional("show_demographic_data", c.showDemographicData)
      .optional("no_stream_access_message", c.noStreamsAccessMessage)
      .optional("patient_goals_enabled", c.patientGoalsEnabled)
      .optional("lab_ordering_enabled", c.labOrderingEnabled)
      .optional("in_app_notifications_enabled", c.inAppNotificationsEnabled)
      .optional("in_app_review_enabled", c.inAppReviewEnabled)
      .optional("hie_consent_enabled", c.hieConsentEnabled)
      .optional("mfa_enabled", c.isMFAEnabled)
      .optional("is_i18n_enabled", c.patientLanguagePreferenceEnabled)
      .optional("is_credentials_editable", c.isCredentialsEditable)
      .optional("empty_state_patient_goals_text", c.emptyStatePatientGoalsText);
  return in.finish(std::move(c));
}

Decoded<Payor> Payor::fromJson(const JsonValue& value) {
  Payor p;
  ObjectReader in(value);
  // subscriberIdDisplayLabel is a plain string, so an absent label leaves it empty rather than
  // unset.
  in.optional("subscriber_id_display_label", p.subscriberIdDisplayLabel)
      .required("name", p.name)
      .optional("card_image_url", p.cardImageUrl)
      .optional("card_image_description", p.cardImageDescription);
  return in.finish(std::move(p));
}

Decoded<PayorPlan> PayorPlan::fromJson(const JsonValue& value) {
  PayorPlan p;
  ObjectReader in(value);
  // payor is required; until it is decoded the plan holds the header's fresh empty Payor.
  in.required("name", p.name)
      .required("payor", p.payor)
      .optional("subscriber_id", p.subscriberId)
      .required("copay_message", p.copayMessage);
  return in.finish(std::move(p));
}

}  // namespace halvoran::model
