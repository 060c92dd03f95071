/*
 * Builds the row lists for the profile, medical, insurance and security screens from patient,
 * dependent, plan and customer records. Every row comes from row(), which fixes its parameter key,
 * localized label, lock and kind. Most rows get an icon tinted through rowIcon. profileRows and
 * dependentRows keep the picture row and the two name rows apart from the listed rows. A patient's
 * list then grows by identity and contact rows that depend on the customer's settings and the
 * patient's data, while a dependent's list takes the medical rows. The option lists are exposed as
 * functions that copy them into strings.
 */
#include "settings/rows/SettingsRows.h"

#include <array>
#include <memory>
#include <utility>

#include "model/ProfileImage.h"
#include "model/helpers/StringHelpers.h"
#include "platform/texts/AccountTexts.h"
#include "settings/security/SecurityEmailText.h"
#include "uikit/theme/Styles.h"

namespace halvoran::settings {
namespace settings_rows_detail {

using Strings = texts::ProfileStrings;

// These option texts are stored as string views and copied into fresh strings each time a picker
// or multi-select row is built.
constexpr std::array<std::string_view, 3> kSexOptions{"Male", "Female", "Other"};
constexpr std::array<std::string_view, 10> kGenderIdentityOptions{
    "Female",
    "Gender fluid",
    "Gender Non-conforming",
    "Intersex",
    "Male",
    "Non-binary",
    "Transgender",
    "Two Spirit",
    "Something Else",
    "Do not wish to disclose",
};
constexpr std::array<std::string_view, 10> kRaceOrEthnicityOptions{
    "American Indian or Alaska Native",
    "Asian",
    "Black or African American",
    "Hispanic, Latino or Spanish Origin",
    "Middle Eastern or North African",
    "Native Hawaiian or Other Pacific Island",
    "White",
    "Multiethnic",
    "Prefer not to answer",
    "Something Else",
};

// Copies each view into its own std::string. N is taken from the array, so all three lists use one
// template.
template <std::size_t N>
std::vector<std::string> textList(const std::array<std::string_view, N>& values) {
  return {values.begin(), values.end()};
}

constexpr std::string_view kPersonSymbol = "person.crop.circle";

FormFieldInputPtr row(std::string name, std::string label, bool locked, FieldType type,
                      std::optional<ui::Image> icon = std::nullopt) {
  return FormFieldInput::make(std::move(name), std::move(label), locked, std::move(type),
                              std::move(icon));
}

// The picture row is editable and carries the URL inside a new ProfileImage. listedInputs keeps it
// out of the table, and parameters sends it in the image map under profile_image.
FormFieldInputPtr pictureRow(const std::string& url) {
  return row("profile_image", texts::localized(Strings::profileImageTitle, "Profile Image"), false,
             FieldType::image(std::make_shared<model::ProfileImage>(std::nullopt, url)));
}

// Name rows are locked: they show no pencil and never open in an editor. value() does not check
// the lock, so a name row still sends its text.
FormFieldInputPtr nameRow(std::string name, std::string label, std::string value) {
  return row(std::move(name), std::move(label), true, FieldType::text(std::move(value)),
             rowIcon(kPersonSymbol));
}

// A record without a birth date gets a locked row with no date, which shows nothing and sends
// nothing.
FormFieldInputPtr birthDateRow(const std::optional<platform::Date>& dob) {
  return row("dob", texts::localized(Strings::dateOfBirthTitle, "Date of Birth"), true,
             FieldType::date(dob), rowIcon("calendar"));
}

// The recorded sex goes through model::capitalized, the same helper the cell uses to show a
// picker's selection. The row is locked.
FormFieldInputPtr sexRow(const std::string& sex) {
  return row("sex", texts::localized(Strings::sexTitle, "Assigned Sex at Birth"), true,
             FieldType::picker(sexOptions(), model::capitalized(sex)), rowIcon(kPersonSymbol));
}

// The four medical texts, whoever they belong to.
struct MedicalTexts {
  std::string primaryCarePhysician;
  std::string history;
  std::string medications;
  std::string allergies;
};

// Takes the texts by value and moves each one into its row. The order is fixed: physician,
// history, medications, allergies. Only the physician row is single-line text, and all four rows
// are editable.
std::vector<FormFieldInputPtr> medicalRows(MedicalTexts values) {
  return {
      row("primary_care_physician",
          texts::localized(Strings::primaryCarePhysicianTitle, "Primary Care Physician (PCP)"),
          false, FieldType::text(std::move(values.primaryCarePhysician)), rowIcon("stethoscope")),
      row("history", texts::localized(Strings::medicalHistoryTitle, "Medical Conditions & History"),
          false, FieldType::textArea(std::move(values.history)), rowIcon("staroflife")),
      row("medications", texts::localized(Strings::medicationsTitle, "Prescriptions & Medications"),
          false, FieldType::textArea(std::move(values.medications)),
          rowIcon(uikit::Styles::medicationSymbolImage())),
      row("allergies", texts::localized(Strings::allergiesTitle, "Allergies / Drug Sensitivities"),
          false, FieldType::textArea(std::move(values.allergies)), rowIcon("staroflife")),
  };
}

// The editable rows that only the patient's own profile has, after the birth date.
void appendIdentityRows(std::vector<FormFieldInputPtr>& list, const model::Patient& patient,
                        bool showDemographicData) {
  // A missing preferred name or pronoun becomes an empty text. value() still sends it as an empty
  // string.
  list.push_back(row("display_first_name",
                     texts::localized(Strings::displayFirstNameTitle, "Preferred Name (Optional)"),
                     false, FieldType::text(patient.displayFirstName.value_or("")),
                     rowIcon(kPersonSymbol)));
  list.push_back(row("gender_identity",
                     texts::localized(Strings::genderIdentityTitle, "Gender (Optional)"), false,
                     FieldType::multiSelect(genderIdentityOptions(), patient.genderIdentity),
                     rowIcon(kPersonSymbol)));
  list.push_back(row("pronouns", texts::localized(Strings::pronounsTitle, "Pronouns (Optional)"),
                     false, FieldType::text(patient.pronouns.value_or("")),
                     rowIcon(uikit::Styles::chatSymbolImage())));
  // The race row is added only when the caller passes true. profileRows passes false when there is
  // no customer or the customer's demographic flag is off.
  if (!showDemographicData) return;
  list.push_back(row("race_or_ethnicity",
                     texts::localized(Strings::raceOrEthnicityTitle, "Race/Ethnicity (Optional)"),
                     false,
                     FieldType::multiSelect(raceOrEthnicityOptions(), patient.raceOrEthnicity),
                     rowIcon(kPersonSymbol)));
}

void appendContactRows(std::vector<FormFieldInputPtr>& list, const model::Patient& patient) {
  // The divider is locked, sends nothing and is drawn as a heading.
  list.push_back(row("divider",
                     texts::localized(Strings::informationDividerTitle, "More Information"), true,
                     FieldType::divider()));
  // The zip code is locked and sends its text as it is.
  list.push_back(row("zipcode", texts::localized(Strings::zipcodeTitle, "Zip Code"), true,
                     FieldType::numeric(patient.zipcode), rowIcon("mappin.and.ellipse")));
  list.push_back(row("phone", texts::localized(Strings::phoneTitle, "Phone"), false,
                     FieldType::phone(patient.phone), rowIcon("phone")));
  // The marketing row appears only when the patient has a recorded choice. A recorded false still
  // gets a row, which shows No and sends false.
  if (!patient.agreeToMarketingPush) return;
  list.push_back(
      row("agree_to_marketing_push_notifications",
          texts::localized(Strings::agreeToMarketingPushNotificationsTitle, "Marketing Messages"),
          false, FieldType::boolean(*patient.agreeToMarketingPush), rowIcon("paperplane")));
}

}  // namespace settings_rows_detail

std::vector<std::string> sexOptions() {
  return settings_rows_detail::textList(settings_rows_detail::kSexOptions);
}
std::vector<std::string> genderIdentityOptions() {
  return settings_rows_detail::textList(settings_rows_detail::kGenderIdentityOptions);
}
std::vector<std::string> raceOrEthnicityOptions() {
  return settings_rows_detail::textList(settings_rows_detail::kRaceOrEthnicityOptions);
}

// Looks up the symbol and passes it to the tinting overload. When the style helper gives no image,
// the row has no icon.
std::optional<ui::Image> rowIcon(std::string_view symbolName) {
  return rowIcon(uikit::Styles::symbolImage(symbolName));
}

std::optional<ui::Image> rowIcon(const std::optional<ui::Image>& picture) {
  if (!picture) return std::nullopt;
  // alwaysOriginal keeps the text colour baked into the image instead of letting the cell recolour
  // it with its own tint.
  return picture->withTintColor(uikit::Styles::color(uikit::Styles::Color::text),
                                ui::RenderingMode::alwaysOriginal);
}

// A patient's listed rows run sex, birth date, the identity rows, and then the contact rows. A
// null customer drops only the race row.
ProfileRows profileRows(const model::Patient& patient, const model::Customer* customer) {
  using namespace settings_rows_detail;
  ProfileRows rows{
      pictureRow(patient.profileImageUrl),
      nameRow("first_name", texts::localized(Strings::firstNameTitle, "Legal First Name"),
              patient.firstName),
      nameRow("last_name", texts::localized(Strings::lastNameTitle, "Legal Last Name"),
              patient.lastName),
      {sexRow(patient.sex), birthDateRow(patient.dob)},
  };
  appendIdentityRows(rows.list, patient, customer && customer->showDemographicData);
  appendContactRows(rows.list, patient);
  return rows;
}

std::vector<FormFieldInputPtr> medicalRows(const model::Patient& patient) {
  return settings_rows_detail::medicalRows(
      {patient.primaryCarePhysician, patient.history, patient.medications, patient.allergies});
}

std::vector<FormFieldInputPtr> medicalRows(const model::Dependent& dependent) {
  return settings_rows_detail::medicalRows({dependent.primaryCarePhysician, dependent.history,
                                            dependent.medications, dependent.allergies});
}

std::vector<FormFieldInputPtr> insuranceRows(const model::PayorPlan& plan) {
  using namespace settings_rows_detail;
  // A plan without a payor uses a default Payor, so the provider row shows its default name and
  // the subscriber row its default label.
  const auto& payor = plan.payor ? *plan.payor : model::Payor{};
  // An empty subscriber ID counts as unverified, the same as a missing one, so the row shows the
  // localized "not verified" text. Both insurance rows are locked.
  const bool verified = plan.subscriberId && !plan.subscriberId->empty();
  return {
      row("insurance_provider", texts::localized(Strings::insuranceProviderTitle, "Provider"), true,
          FieldType::text(payor.name)),
      row("insurance_subscriber_id", payor.subscriberIdDisplayLabel, true,
          FieldType::text(verified ? *plan.subscriberId
                                   : texts::localized(Strings::notVerifiedTitle, "not verified"))),
  };
}

std::vector<FormFieldInputPtr> securityRows(const model::Patient& patient,
                                            const model::Customer& customer) {
  using namespace settings_rows_detail;
  using texts::SecurityStrings;
  // The email row is locked exactly when the customer does not allow credentials to be edited. Its
  // text comes from securityEmailText rather than straight from the record.
  std::vector<FormFieldInputPtr> rows{
      row("email", texts::localized(SecurityStrings::email, "Email"),
          !customer.isCredentialsEditable, FieldType::email(securityEmailText(patient.email)),
          rowIcon("envelope")),
  };
  // The password row appears only when credentials are editable. It shows the fixed kPasswordMask
  // text, not a stored password.
  if (customer.isCredentialsEditable) {
    rows.push_back(
        row("password", texts::localized(texts::MFAStrings::changePasswordTitle, "Change Password"),
            false, FieldType::password(std::string(kPasswordMask)), rowIcon("lock.fill")));
  }
  // The MFA row is added whenever MFA is on, even when there is no stored number. Its text is then
  // empty, and the cell formats it as a phone number.
  if (customer.isMFAEnabled) {
    rows.push_back(row("mfa_phone_number",
                       texts::localized(SecurityStrings::mfaChangePhone,
                                        "Multi-Factor Authentication - Update Phone Number"),
                       false, FieldType::mfaPhone(patient.mfaPhoneNumber.value_or("")),
                       rowIcon("phone")));
  }
  return rows;
}

// Dependent rows put the birth date before sex, the reverse of the patient's order. They have no
// identity, contact or demographic rows; the four medical rows follow in the list.
ProfileRows dependentRows(const model::Dependent& dependent) {
  using namespace settings_rows_detail;
  ProfileRows rows{
      pictureRow(dependent.profileImageUrl),
      nameRow("first_name", texts::localized(Strings::dependentFirstName, "First Name"),
              dependent.firstName),
      nameRow("last_name", texts::localized(Strings::dependentLastName, "Last Name"),
              dependent.lastName),
      {birthDateRow(dependent.dob), sexRow(dependent.sex)},
  };
  for (auto& medical : medicalRows(dependent)) rows.list.push_back(std::move(medical));
  return rows;
}

}  // namespace halvoran::settings
