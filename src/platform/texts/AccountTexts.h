#pragma once

#include "platform/texts/TextEnumeration.h"

// Texts of the patient's own account: settings, profile, security, family, dependents, data
// sharing, account deletion and support.
namespace halvoran::texts {

// clang-format off
#define HALVORAN_CASES(X) \
  X(settingsTitle) X(profileTitle) X(medicalTitle) X(insuranceTitle) X(myFamilyTitle) \
  X(supportTitle) X(permissionsTitle) X(termsOfusePrivacyPolicyTitle) X(languageTitle) \
  X(deleteMyAccountTitle) X(appVersionTitle) X(securityTitle) X(signOutAlertTitle) \
  X(signOutAlertBody)
// SettingsStrings holds fourteen keys for the settings screen. Several case names recur in other
// lists in this file: profileTitle, medicalTitle, insuranceTitle and myFamilyTitle also appear in
// ProfileStrings, myFamilyTitle appears again in FamilyStrings, and headerLabelTitle appears in
// both ProfileStrings and DeleteMyAccountStrings. Each occurrence is a separate entry in its own
// list, so adding, removing or renaming one leaves the others unchanged. Code that names a case
// must use exactly the spelling listed here.
HALVORAN_TEXT_ENUMERATION(SettingsStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(goBackAlertTitle) X(goBackAlertBody) X(headerLabelTitle) X(avatarAccessibilityHint) \
  X(femaleTitle) X(genderFluidTitle) X(genderNonConformingTitle) X(intersexTitle) X(maleTitle) \
  X(nonBinaryTitle) X(transgenderTitle) X(twoSpiritTitle) X(doNotWishToAnswerTitle) \
  X(americanIndianOrAlaskanNativeTitle) X(asianTitle) X(blackOrAfricanAmericanTitle) \
  X(hispanicLatinoOrSpanishOriginTitle) X(middleEasternOrSouthAfricanTitle) \
  X(nativeHawaiianOrOtherPacificIslandTitle) X(whiteTitle) X(multiethnicTitle) \
  X(preferNotToAnswerTitle) X(somethingElseTitle) X(profileImageTitle) X(firstNameTitle) \
  X(lastNameTitle) X(sexTitle) X(dateOfBirthTitle) X(displayFirstNameTitle) \
  X(genderIdentityTitle) X(pronounsTitle) X(raceOrEthnicityTitle) X(informationDividerTitle) \
  X(zipcodeTitle) X(phoneTitle) X(agreeToMarketingPushNotificationsTitle) \
  X(primaryCarePhysicianTitle) X(medicalHistoryTitle) X(medicationsTitle) X(allergiesTitle) \
  X(insuranceProviderTitle) X(dependentFirstName) X(dependentLastName) X(profileTitle) \
  X(medicalTitle) X(notVerifiedTitle) X(insuranceTitle) X(myFamilyTitle) \
  X(editFamilyMemberTitle) X(profileUpdatedTitle) X(dependentProfileUpdated)
HALVORAN_TEXT_ENUMERATION(ProfileStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(email) X(mfaChangePhone) X(mfaChangePhoneTitle) X(newEmail) X(confirmEmail) \
  X(changeEmailTitle) X(changeEmailSubTitle) X(setEmail)
HALVORAN_TEXT_ENUMERATION(SecurityStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(phoneNumberPageTitle) X(phoneNumberPageBody) X(phoneNumberTitle) X(phoneNumberPlaceholder) \
  X(sendCodeButton) X(verfiyPageTitle) X(verifyPageBody) X(codeFieldTitle) \
  X(codeFieldPlaceholder) X(verifyCodeButton) X(resendCodeButton) X(selectMFAMethod) \
  X(smsMethod) X(callMethod) X(currentPassword) X(newPassword) X(confirmNewPassword) \
  X(changePasswordTitle) X(changePasswordRules)
HALVORAN_TEXT_ENUMERATION(MFAStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(myFamilyTitle) X(familySettingsTitle) X(familyButtonRedDotTitle) X(selectPatientTitle) \
  X(myFamilyHeaderTitle) X(myFamilyHeaderBody) X(addAMinorDependentButtonTitle) \
  X(addAMinorDependentButtonAccessibilityLabel) X(familyPickerAccessibilityLabelTitle) \
  X(familyPickerRedDotAccessibilityLabelTitle)
HALVORAN_TEXT_ENUMERATION(FamilyStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(addAMinorDependentNavigationTitle) X(firstNamePlaceholder) X(lastNamePlaceholder) \
  X(dobPlaceholder) X(successAlertTitle) X(successAlertMessage) X(errorAlertTitle) \
  X(errorAlertBody) X(headerTitle) X(headerFootnoteText) X(informationTitle) \
  X(informationFootnoteTitle) X(firstNameTextFieldTitle) X(firstNameTextFieldPlaceholder) \
  X(lastNameTextFieldTitle) X(lastNameTextFieldPlaceholder) X(dobTextFieldTitle) \
  X(zipcodeTextFieldTitle) X(zipCodeTextFieldPlaceholder) X(userAgreementTitle) \
  X(addMoreButtonTitle) X(supportButtonTitle) X(addButtonTitle) X(addButtonAccessibilityLabel)
HALVORAN_TEXT_ENUMERATION(AddMinorDependentStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(dataSharingNavTitleLabel) X(dataSharingPageTitleLabel) X(dependentsSectionHeaderLabel) \
  X(optOutLabel) X(viewLabel) X(reviseLabel) X(needsReviewLabel) X(optOutAccessibilityLabel) \
  X(optInAccessibilityLabel) X(needsReviewAccessibilityLabel) X(optOutAlertTitle) \
  X(optOutAlertMessage) X(pdfGeneratingAlertMessage)
HALVORAN_TEXT_ENUMERATION(DataSharingStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(navTitle) X(headerLabelTitle) X(cancelButtonTitle) X(deleteButtonTitle)
HALVORAN_TEXT_ENUMERATION(DeleteMyAccountStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(technicalSupportTitle) X(technicalSupportSubtitle) X(medicalConcernTitle)
HALVORAN_TEXT_ENUMERATION(SupportStrings, HALVORAN_CASES)
#undef HALVORAN_CASES
// clang-format on

}  // namespace halvoran::texts
