#pragma once

#include "platform/texts/TextEnumeration.h"

// Texts of the conversation, the care cards of the home screen, video visits, the satisfaction
// survey, the notification centre and care guidance.
namespace halvoran::texts {

// clang-format off
#define HALVORAN_CASES(X) \
  X(addImageAccessibilityAnnouncement) X(imageAccessibilityAnnouncement) X(youTitle) \
  X(messageAccessibilityAnnouncement) X(encounterClosedTitle) X(encounterPatientEndedChatTitle) \
  X(encounterTransferredTitle) X(attachmentAccessibilityAnnouncement) X(errorTitle) \
  X(loggedOutTitle) X(welcomeTitle) X(detailsLabel) X(detailsAccessibilityAnnouncement) \
  X(typeMessageTitle) X(typeMessageAccessibilityAnnouncement) X(sendTitle) X(exitQueueTitle) \
  X(verifyInsuranceTitle) X(exitQueueAlertTitle) X(exitQueueAlertMessage) \
  X(endSessionButtonTitle) X(profileUpdateErrorTitle) X(verifyingButtonTitle) \
  X(verifyButtonTitle) X(verifyHealthInsuranceTitle) X(verifyHealthInsuranceMessage) \
  X(dontBackgroundAppTitle) X(foundOnInsuranceCardTitle) X(healthInsuranceProviderTitle) \
  X(areTypingTitle) X(isTypingTitle) X(automaticTranslation) X(pendingTranslation) \
  X(incomingTranslation) X(hieBannerMessage) X(hieBannerButtonTitle)
// EventStreamStrings gathers the conversation-screen keys, from message and attachment
// announcements to areTypingTitle and isTypingTitle, the translation states and the
// insurance-verification prompts. No case name in this file repeats across lists; similar keys
// carry different names instead, for example detailsLabel here and detailsTitle in
// ProviderStrings, or errorTitle here and connectionFailedTitle in VideoStrings. A search for one
// name therefore finds only one list.
HALVORAN_TEXT_ENUMERATION(EventStreamStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(videoAlertTitle) X(videoAlertBody) X(dependentVideoAlertBody) X(permissionDeniedAlertTitle) \
  X(permissionDeniedAlertBody)
HALVORAN_TEXT_ENUMERATION(EncounterStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(dependentLocationTitle) X(dependentLocationMessage) X(guarantorLocationTitle) \
  X(guarantorLocationMessage) X(stateLocationRange) X(preEncounterActionMessageDescription) \
  X(preEncounterActionButtonTitle) X(selectTitle) X(enterChatButtonTitle)
HALVORAN_TEXT_ENUMERATION(LocationSelectionStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(welcomeMessageTitle) X(inactiveMessageTitle) X(noStreamsAccessMessageTitle)
HALVORAN_TEXT_ENUMERATION(MembershipStreamStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(accessCareSectionTitle) X(inPersonSectionTitle) X(goalsSectionTitle) \
  X(medicalRecordsSectionTitle) X(chatButtonTitle)
HALVORAN_TEXT_ENUMERATION(PatientStreamStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(detailsTitle) X(aboutYourProviderTitle) X(meetProviderTitle) X(onDutyTitle) X(onCallTitle) \
  X(offDutyTitle)
HALVORAN_TEXT_ENUMERATION(ProviderStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(connectionFailedTitle) X(providerEndedCallMessage) X(videoSessionNoLongerAvailableTitle) \
  X(sessionReconnectErrorMessage) X(sessionInvalidErrorMessage) \
  X(dismissButtonAccessibilityLabel) X(yourProviderTitle) X(transcriptionViewText) \
  X(changeAudioMenuOption) X(changeAudioSheetTitle) X(audioHandsetOption) X(audioSpeakerOption) \
  X(audioWiredOption) X(hostVideoIsUnavailable) X(localVideoDisabled) \
  X(endCallContentDescription) X(turnVideoOnOrOffContentDescription) \
  X(turnAudioOnOrOffContentDescription) X(flipCameraSourceContentDescription) \
  X(closedCaptionContentDescription) X(videoSettingsMenuContentDescription) \
  X(closedCaptionSpeakerText) X(transcriptionFailedMessage)
HALVORAN_TEXT_ENUMERATION(VideoStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(skipSurveyAlertTitle) X(skipSurveyAlertMessage) X(surveyTitle) X(skipTitle) \
  X(textInputPlaceHolderTitle) X(agreeButtonAccessibilityLabel) \
  X(disagreeButtonAccessibilityLabel) X(starButtonAccessibilityLabel) \
  X(singleSelectAccessibilityLabel) X(starRatingOne) X(starRatingTwo) X(starRatingThree) \
  X(starRatingFour) X(starRatingFive)
HALVORAN_TEXT_ENUMERATION(PatientSatSurveyStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(badgeButtonAccessibilityLabel) X(notificationTitleLabel) X(emptyStateMessageLabel)
HALVORAN_TEXT_ENUMERATION(InAppNotificationStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(findLocalCareTitleLabel) X(chatWithProviderBodyLabel) X(careGuidancePickerCellDetailsLabel) \
  X(careGuidanceLogoAccessibilityLabel)
HALVORAN_TEXT_ENUMERATION(CareGuidanceStrings, HALVORAN_CASES)
#undef HALVORAN_CASES
// clang-format on

}  // namespace halvoran::texts
