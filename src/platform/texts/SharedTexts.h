#pragma once

#include "platform/texts/TextEnumeration.h"

// General texts: shared captions and messages, yes and no, relative dates, the keyboard
// toolbar, the connection strip, the language notice, the logged-out screen, images and documents.
namespace halvoran::texts {

// clang-format off
#define HALVORAN_CASES(X) \
  X(saveButtonTitle) X(doneButtonTitle) X(cancelButtonTitle) X(closeButtonTitle) \
  X(discardButtonTitle) X(dismissButtonTitle) X(okButtonTitle) X(yesButtonTitle) \
  X(noButtonTitle) X(editButtonTitle) X(backButtonTitle) X(redDotBackButtonTitle) \
  X(skipButtonTitle) X(signOutButtonTitle) X(searchButtonTitle) X(shareButton) \
  X(goBackButtonTitle) X(goForwardButtonTitle) X(refreshButtonTitle) X(requiredFieldTitle) \
  X(supportEmailCopy) X(unknownTitle) X(unknownUserTitle) X(myNameTitle) X(selectStateText) \
  X(errorAlertTitle) X(somethingWentWrontTitle) X(oopsSomethingWentWrongTitle) \
  X(newNotificationMsg) X(pleaseTryAgainLaterTitle) X(couldNotLoadProfileTitle)
HALVORAN_TEXT_ENUMERATION(SharedStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(trueTitle) X(falseTitle) X(yesTitle) X(noTitle)
HALVORAN_TEXT_ENUMERATION(BoolStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(justNowTitle) X(momentsAgoTitle) X(secondsTitle) X(minutesTitle) X(oneHourTitle) \
  X(hoursTitle) X(oneDayTitle) X(daysTitle)
HALVORAN_TEXT_ENUMERATION(DateStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(previousTitle) X(nextTitle)
HALVORAN_TEXT_ENUMERATION(ViewControllerStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(reconnectingInTitle) X(reconnectingNowTitle)
HALVORAN_TEXT_ENUMERATION(GlobalStatusStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(languageChangeAlertMessage)
HALVORAN_TEXT_ENUMERATION(SessionViewControllerStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(loggedOutTitle) X(loggedOutMessage)
HALVORAN_TEXT_ENUMERATION(UnauthenticatedStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(uploadPhotoTitle) X(takePhotoTitle) X(chooseExistingTitle) X(photoLibraryAlertTitle) \
  X(photoLibraryAlertBody) X(allowPhotoLibraryAlertActionTitle) X(cameraAlertTitle) \
  X(cameraAlertBody) X(allowCameraAlertActionTitle) X(unableToProcessImageTitle)
HALVORAN_TEXT_ENUMERATION(ImageStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(fullScreePDFAccessibilityLabel)
HALVORAN_TEXT_ENUMERATION(PDFStrings, HALVORAN_CASES)
#undef HALVORAN_CASES
// clang-format on

// "Yes" and "No" of the yes/no choice: looked up once, on first use, and kept for the process (a
// later language change does not reach them). Safe against concurrent first use.
const std::string& yesTitle();
const std::string& noTitle();

}  // namespace halvoran::texts
