/*
 * Pins the text-key enumerations to a listed table of names and cases. A template walks every case
 * of one enumeration by index and records its raw value and text key. It also records whether
 * raw-value lookup returns the same case and rejects an empty string and an unknown name. A
 * variadic helper collects that record for all enumerations in a fixed order. The first test
 * compares order, raw values and keys (enumeration name, underscore, raw value) with the table;
 * the second pins exact spellings and shows that equal case names in two enumerations give
 * different keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/texts/AccountTexts.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/FormTexts.h"
#include "platform/texts/RecordsTexts.h"
#include "platform/texts/SharedTexts.h"
#include "support/Layers.h"

namespace halvoran::texts {
namespace {

// The text-key enumerations as the design lists them: name, then every case in order.
// clang-format off
const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> kListed = {
  {"SharedStrings", {
    "saveButtonTitle", "doneButtonTitle", "cancelButtonTitle", "closeButtonTitle",
    "discardButtonTitle", "dismissButtonTitle", "okButtonTitle", "yesButtonTitle", "noButtonTitle",
    "editButtonTitle", "backButtonTitle", "redDotBackButtonTitle", "skipButtonTitle",
    "signOutButtonTitle", "searchButtonTitle", "shareButton", "goBackButtonTitle",
    "goForwardButtonTitle", "refreshButtonTitle", "requiredFieldTitle", "supportEmailCopy",
    "unknownTitle", "unknownUserTitle", "myNameTitle", "selectStateText", "errorAlertTitle",
    "somethingWentWrontTitle", "oopsSomethingWentWrongTitle", "newNotificationMsg",
    "pleaseTryAgainLaterTitle", "couldNotLoadProfileTitle",
  }},
  {"BoolStrings", {
    "trueTitle", "falseTitle", "yesTitle", "noTitle",
  }},
  {"DateStrings", {
    "justNowTitle", "momentsAgoTitle", "secondsTitle", "minutesTitle", "oneHourTitle",
    "hoursTitle", "oneDayTitle", "daysTitle",
  }},
  {"ViewControllerStrings", {
    "previousTitle", "nextTitle",
  }},
  {"GlobalStatusStrings", {
    "reconnectingInTitle", "reconnectingNowTitle",
  }},
  {"SessionViewControllerStrings", {
    "languageChangeAlertMessage",
  }},
  {"UnauthenticatedStrings", {
    "loggedOutTitle", "loggedOutMessage",
  }},
  {"ImageStrings", {
    "uploadPhotoTitle", "takePhotoTitle", "chooseExistingTitle", "photoLibraryAlertTitle",
    "photoLibraryAlertBody", "allowPhotoLibraryAlertActionTitle", "cameraAlertTitle",
    "cameraAlertBody", "allowCameraAlertActionTitle", "unableToProcessImageTitle",
  }},
  {"PDFStrings", {
    "fullScreePDFAccessibilityLabel",
  }},
  {"EventStreamStrings", {
    "addImageAccessibilityAnnouncement", "imageAccessibilityAnnouncement", "youTitle",
    "messageAccessibilityAnnouncement", "encounterClosedTitle", "encounterPatientEndedChatTitle",
    "encounterTransferredTitle", "attachmentAccessibilityAnnouncement", "errorTitle",
    "loggedOutTitle", "welcomeTitle", "detailsLabel", "detailsAccessibilityAnnouncement",
    "typeMessageTitle", "typeMessageAccessibilityAnnouncement", "sendTitle", "exitQueueTitle",
    "verifyInsuranceTitle", "exitQueueAlertTitle", "exitQueueAlertMessage",
    "endSessionButtonTitle", "profileUpdateErrorTitle", "verifyingButtonTitle",
    "verifyButtonTitle", "verifyHealthInsuranceTitle", "verifyHealthInsuranceMessage",
    "dontBackgroundAppTitle", "foundOnInsuranceCardTitle", "healthInsuranceProviderTitle",
    "areTypingTitle", "isTypingTitle", "automaticTranslation", "pendingTranslation",
    "incomingTranslation", "hieBannerMessage", "hieBannerButtonTitle",
  }},
  {"EncounterStrings", {
    "videoAlertTitle", "videoAlertBody", "dependentVideoAlertBody", "permissionDeniedAlertTitle",
    "permissionDeniedAlertBody",
  }},
  {"LocationSelectionStrings", {
    "dependentLocationTitle", "dependentLocationMessage", "guarantorLocationTitle",
    "guarantorLocationMessage", "stateLocationRange", "preEncounterActionMessageDescription",
    "preEncounterActionButtonTitle", "selectTitle", "enterChatButtonTitle",
  }},
  {"MembershipStreamStrings", {
    "welcomeMessageTitle", "inactiveMessageTitle", "noStreamsAccessMessageTitle",
  }},
  {"PatientStreamStrings", {
    "accessCareSectionTitle", "inPersonSectionTitle", "goalsSectionTitle",
    "medicalRecordsSectionTitle", "chatButtonTitle",
  }},
  {"ProviderStrings", {
    "detailsTitle", "aboutYourProviderTitle", "meetProviderTitle", "onDutyTitle", "onCallTitle",
    "offDutyTitle",
  }},
  {"VideoStrings", {
    "connectionFailedTitle", "providerEndedCallMessage", "videoSessionNoLongerAvailableTitle",
    "sessionReconnectErrorMessage", "sessionInvalidErrorMessage",
    "dismissButtonAccessibilityLabel", "yourProviderTitle", "transcriptionViewText",
    "changeAudioMenuOption", "changeAudioSheetTitle", "audioHandsetOption", "audioSpeakerOption",
    "audioWiredOption", "hostVideoIsUnavailable", "localVideoDisabled",
    "endCallContentDescription", "turnVideoOnOrOffContentDescription",
    "turnAudioOnOrOffContentDescription", "flipCameraSourceContentDescription",
    "closedCaptionContentDescription", "videoSettingsMenuContentDescription",
    "closedCaptionSpeakerText", "transcriptionFailedMessage",
  }},
  {"PatientSatSurveyStrings", {
    "skipSurveyAlertTitle", "skipSurveyAlertMessage", "surveyTitle", "skipTitle",
    "textInputPlaceHolderTitle", "agreeButtonAccessibilityLabel",
    "disagreeButtonAccessibilityLabel", "starButtonAccessibilityLabel",
    "singleSelectAccessibilityLabel", "starRatingOne", "starRatingTwo", "starRatingThree",
    "starRatingFour", "starRatingFive",
  }},
  {"InAppNotificationStrings", {
    "badgeButtonAccessibilityLabel", "notificationTitleLabel", "emptyStateMessageLabel",
  }},
  {"CareGuidanceStrings", {
    "findLocalCareTitleLabel", "chatWithProviderBodyLabel", "careGuidancePickerCellDetailsLabel",
    "careGuidanceLogoAccessibilityLabel",
  }},
  {"ActionMessageFieldStrings", {
    "addPharmacyButtonText", "addPharmacyAccessibilityText", "tapToSignSignatureText",
    "signatureTitleFallback", "pickerAccessibilityHint", "dateAccessibilityHint",
  }},
  {"AMModalStrings", {
    "ssoEmailRequiredTitle", "emailRequiredSubTitle", "emailField", "confirmEmailField",
  }},
  {"AssessmentStrings", {
    "backButtonText", "nextButtonText", "submitButtonText", "exitAssessmentAlertTitle",
    "exitAssessmentAlertMessage",
  }},
  {"SignatureStrings", {
    "clearButton", "acceptButton", "signHereLabel", "signHereAccessibilityAnnouncement",
  }},
  {"PharmacySearchStrings", {
    "searchTitle", "searchSubTitle", "searchResultsTitle", "zeroStateTitle", "pharmacyName",
    "pharmacySpecialties", "searchCity", "searchState", "searchZip", "pharmacyInfo", "nearAddress",
    "specialtyAll", "specialty24Hour", "specialtyMailOrder", "incompletePharmacyMessage",
  }},
  {"FormFieldStrings", {
    "pickerAccessibilityHint", "dateAccessibilityHint", "showPasswordAccessibility",
    "hidePasswordAccessibility",
  }},
  {"SettingsStrings", {
    "settingsTitle", "profileTitle", "medicalTitle", "insuranceTitle", "myFamilyTitle",
    "supportTitle", "permissionsTitle", "termsOfusePrivacyPolicyTitle", "languageTitle",
    "deleteMyAccountTitle", "appVersionTitle", "securityTitle", "signOutAlertTitle",
    "signOutAlertBody",
  }},
  {"ProfileStrings", {
    "goBackAlertTitle", "goBackAlertBody", "headerLabelTitle", "avatarAccessibilityHint",
    "femaleTitle", "genderFluidTitle", "genderNonConformingTitle", "intersexTitle", "maleTitle",
    "nonBinaryTitle", "transgenderTitle", "twoSpiritTitle", "doNotWishToAnswerTitle",
    "americanIndianOrAlaskanNativeTitle", "asianTitle", "blackOrAfricanAmericanTitle",
    "hispanicLatinoOrSpanishOriginTitle", "middleEasternOrSouthAfricanTitle",
    "nativeHawaiianOrOtherPacificIslandTitle", "whiteTitle", "multiethnicTitle",
    "preferNotToAnswerTitle", "somethingElseTitle", "profileImageTitle", "firstNameTitle",
    "lastNameTitle", "sexTitle", "dateOfBirthTitle", "displayFirstNameTitle",
    "genderIdentityTitle", "pronounsTitle", "raceOrEthnicityTitle", "informationDividerTitle",
    "zipcodeTitle", "phoneTitle", "agreeToMarketingPushNotificationsTitle",
    "primaryCarePhysicianTitle", "medicalHistoryTitle", "medicationsTitle", "allergiesTitle",
    "insuranceProviderTitle", "dependentFirstName", "dependentLastName", "profileTitle",
    "medicalTitle", "notVerifiedTitle", "insuranceTitle", "myFamilyTitle", "editFamilyMemberTitle",
    "profileUpdatedTitle", "dependentProfileUpdated",
  }},
  {"SecurityStrings", {
    "email", "mfaChangePhone", "mfaChangePhoneTitle", "newEmail", "confirmEmail",
    "changeEmailTitle", "changeEmailSubTitle", "setEmail",
  }},
  {"MFAStrings", {
    "phoneNumberPageTitle", "phoneNumberPageBody", "phoneNumberTitle", "phoneNumberPlaceholder",
    "sendCodeButton", "verfiyPageTitle", "verifyPageBody", "codeFieldTitle",
    "codeFieldPlaceholder", "verifyCodeButton", "resendCodeButton", "selectMFAMethod", "smsMethod",
    "callMethod", "currentPassword", "newPassword", "confirmNewPassword", "changePasswordTitle",
    "changePasswordRules",
  }},
  {"FamilyStrings", {
    "myFamilyTitle", "familySettingsTitle", "familyButtonRedDotTitle", "selectPatientTitle",
    "myFamilyHeaderTitle", "myFamilyHeaderBody", "addAMinorDependentButtonTitle",
    "addAMinorDependentButtonAccessibilityLabel", "familyPickerAccessibilityLabelTitle",
    "familyPickerRedDotAccessibilityLabelTitle",
  }},
  {"AddMinorDependentStrings", {
    "addAMinorDependentNavigationTitle", "firstNamePlaceholder", "lastNamePlaceholder",
    "dobPlaceholder", "successAlertTitle", "successAlertMessage", "errorAlertTitle",
    "errorAlertBody", "headerTitle", "headerFootnoteText", "informationTitle",
    "informationFootnoteTitle", "firstNameTextFieldTitle", "firstNameTextFieldPlaceholder",
    "lastNameTextFieldTitle", "lastNameTextFieldPlaceholder", "dobTextFieldTitle",
    "zipcodeTextFieldTitle", "zipCodeTextFieldPlaceholder", "userAgreementTitle",
    "addMoreButtonTitle", "supportButtonTitle", "addButtonTitle", "addButtonAccessibilityLabel",
  }},
  {"DataSharingStrings", {
    "dataSharingNavTitleLabel", "dataSharingPageTitleLabel", "dependentsSectionHeaderLabel",
    "optOutLabel", "viewLabel", "reviseLabel", "needsReviewLabel", "optOutAccessibilityLabel",
    "optInAccessibilityLabel", "needsReviewAccessibilityLabel", "optOutAlertTitle",
    "optOutAlertMessage", "pdfGeneratingAlertMessage",
  }},
  {"DeleteMyAccountStrings", {
    "navTitle", "headerLabelTitle", "cancelButtonTitle", "deleteButtonTitle",
  }},
  {"SupportStrings", {
    "technicalSupportTitle", "technicalSupportSubtitle", "medicalConcernTitle",
  }},
  {"MedicalRecordsStrings", {
    "labsTitleLabel", "labsCardDescriptionLabel", "labsEmptyStateLabel",
    "labOrdersSectionHeaderLabel", "labResultsSectionHeaderLabel", "pdfDownloadFailedAlertMessage",
    "noLabOrdersLabelText", "noLabResultsLabelText", "orderedAtLabelText", "recievedOnLabelText",
    "orderedByLabelText", "labOrderFileNameText", "labResultsFileNameText",
  }},
  {"PatientGoalsStrings", {
    "cardCellHeaderLabel", "cardCellDescriptionLabel", "cardCellButtonLabel", "startOnLabelText",
    "finishByLabelText", "pastDueLabelText", "goalsNavigationTitleLabel",
    "emptyStatePatientGoalsLabelText", "noActiveGoalsLabelText", "noUpcomingGoalsLabelText",
    "noCompletedGoalsText", "statusGoalText", "activeGoalText", "upcomingGoalText",
    "completedGoalText", "inactiveGoalText",
  }},
  {"ProgressNoteStrings", {
    "progressNoteTitle", "attendingProviderTitle", "backButtonAccessibilityHint",
    "clinicalDocumentationNoteTitle",
  }},
};
// clang-format on

struct Declared {
  // The name reported by enumerationName, compared with the first column of kListed.
  std::string_view name;
  // Raw values in case-index order, compared element by element with the listed names, so order
  // matters as much as spelling.
  std::vector<std::string_view> rawValues;
  // Held as std::string, so each key outlives the textKey temporary it was read from.
  std::vector<std::string> keys;
  // Starts true and is cleared by the first failing lookup. It does not say which case failed, so
  // the first test can only report the enumeration name through SCOPED_TRACE.
  bool roundTrips = true;
};

// Requires the cases to be numbered from 0 to caseCount minus 1 with no gaps, because each index
// is cast straight to the enumeration; a gap would turn one cast into a value that is no case.
template <TextKeyEnumeration E>
Declared declared() {
  // The two vectors start empty and are filled in case order below; roundTrips keeps its default
  // of true.
  Declared d{enumerationName<E>(), {}, {}};
  for (std::size_t i = 0; i < caseCount<E>; ++i) {
    // For SharedStrings, index 0 is saveButtonTitle, whose key must read
    // SharedStrings_saveButtonTitle.
    const auto textCase = static_cast<E>(i);
    d.rawValues.push_back(rawValue(textCase));
    d.keys.push_back(textKey(textCase).key());
    // fromRawValue gives an optional, and comparing it with the case is true only when it holds
    // that exact case. Finding no case, or a different case with the same spelling, clears the
    // flag.
    d.roundTrips = d.roundTrips && fromRawValue<E>(rawValue(textCase)) == textCase;
  }
  // Beyond the round trip, lookup must reject both the empty string and a name that is no case;
  // either one finding a case clears the flag.
  d.roundTrips = d.roundTrips && !fromRawValue<E>("") && !fromRawValue<E>("NotACase");
  return d;
}

template <TextKeyEnumeration... E>
std::vector<Declared> declaredAll() {
  // The pack expansion calls declared once per enumeration, in order, inside the braced list, so
  // the result follows the template argument order that the first test lines up with kListed.
  return {declared<E>()...};
}

// Walks all enumerations alongside kListed and checks each one's name, ordered raw values, round
// trip and keys.
TEST(TextEnumerations, DeclareTheListedCasesInOrderWithTheirNamesAsRawValues) {
  // The argument order must match kListed entry by entry. Swapping two arguments fails on the name
  // check even when both lists are correct on their own.
  const auto all = declaredAll<
      SharedStrings, BoolStrings, DateStrings, ViewControllerStrings, GlobalStatusStrings,
      SessionViewControllerStrings, UnauthenticatedStrings, ImageStrings, PDFStrings,
      EventStreamStrings, EncounterStrings, LocationSelectionStrings, MembershipStreamStrings,
      PatientStreamStrings, ProviderStrings, VideoStrings, PatientSatSurveyStrings,
      InAppNotificationStrings, CareGuidanceStrings, ActionMessageFieldStrings, AMModalStrings,
      AssessmentStrings, SignatureStrings, PharmacySearchStrings, FormFieldStrings, SettingsStrings,
      ProfileStrings, SecurityStrings, MFAStrings, FamilyStrings, AddMinorDependentStrings,
      DataSharingStrings, DeleteMyAccountStrings, SupportStrings, MedicalRecordsStrings,
      PatientGoalsStrings, ProgressNoteStrings>();
  // Both sizes are asserted before the loop so that a missing enumeration on either side stops the
  // test, instead of indexing kListed past its end.
  ASSERT_EQ(all.size(), 37U);
  ASSERT_EQ(kListed.size(), 37U);
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Tags every failure inside this iteration with the enumeration name from the table.
    SCOPED_TRACE(std::string(kListed[i].first));
    EXPECT_EQ(all[i].name, kListed[i].first);
    // Compares the full ordered list, so an added, removed, renamed or reordered case fails here
    // with both lists printed.
    EXPECT_EQ(all[i].rawValues, kListed[i].second);
    EXPECT_TRUE(all[i].roundTrips);
    for (std::size_t c = 0; c < all[i].keys.size(); ++c) {
      // The key is the enumeration name, an underscore, then the raw value; for example,
      // FamilyStrings with myFamilyTitle gives FamilyStrings_myFamilyTitle.
      EXPECT_EQ(all[i].keys[c], std::string(all[i].name) + "_" + std::string(all[i].rawValues[c]));
    }
  }
}

// Pins four keys character for character exactly as listed, independently of the table above, so a
// change to a case name shows up here as well.
TEST(TextEnumerations, KeysKeepTheirSpellingAndEnumerationsKeepThemApart) {
  EXPECT_EQ(textKey(SharedStrings::somethingWentWrontTitle).key(),
            "SharedStrings_somethingWentWrontTitle");
  EXPECT_EQ(textKey(PDFStrings::fullScreePDFAccessibilityLabel).key(),
            "PDFStrings_fullScreePDFAccessibilityLabel");
  EXPECT_EQ(textKey(MedicalRecordsStrings::recievedOnLabelText).key(),
            "MedicalRecordsStrings_recievedOnLabelText");
  EXPECT_EQ(textKey(MFAStrings::verfiyPageTitle).key(), "MFAStrings_verfiyPageTitle");
  // SettingsStrings and FamilyStrings both have a myFamilyTitle case, and only the
  // enumeration-name prefix tells SettingsStrings_myFamilyTitle from FamilyStrings_myFamilyTitle.
  EXPECT_NE(textKey(SettingsStrings::myFamilyTitle).key(),
            textKey(FamilyStrings::myFamilyTitle).key());
  // Lookup matches the listed raw value exactly: somethingWentWrongTitle, which is one letter away
  // from the listed somethingWentWrontTitle, finds no case.
  EXPECT_EQ(fromRawValue<SharedStrings>("somethingWentWrongTitle"), std::nullopt);
}

}  // namespace
}  // namespace halvoran::texts
