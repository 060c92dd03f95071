/*
 * Declares six text-key enumerations. Each one defines HALVORAN_CASES as its case list, expands it
 * once through HALVORAN_TEXT_ENUMERATION, then undefines it so the next list can reuse the name.
 */
#pragma once

#include "platform/texts/TextEnumeration.h"

// Texts of forms and their fields, signatures, the pharmacy search, assessments and the
// e-mail collection modal.
namespace halvoran::texts {

// clang-format off
#define HALVORAN_CASES(X) \
  X(addPharmacyButtonText) X(addPharmacyAccessibilityText) X(tapToSignSignatureText) \
  X(signatureTitleFallback) X(pickerAccessibilityHint) X(dateAccessibilityHint)
// pickerAccessibilityHint and dateAccessibilityHint also appear in FormFieldStrings. A key carries
// its enumeration's name, so ActionMessageFieldStrings_pickerAccessibilityHint and
// FormFieldStrings_pickerAccessibilityHint are separate table entries, and a case name only has to
// be unique within its own list.
HALVORAN_TEXT_ENUMERATION(ActionMessageFieldStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(ssoEmailRequiredTitle) X(emailRequiredSubTitle) X(emailField) X(confirmEmailField)
HALVORAN_TEXT_ENUMERATION(AMModalStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(backButtonText) X(nextButtonText) X(submitButtonText) X(exitAssessmentAlertTitle) \
  X(exitAssessmentAlertMessage)
HALVORAN_TEXT_ENUMERATION(AssessmentStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(clearButton) X(acceptButton) X(signHereLabel) X(signHereAccessibilityAnnouncement)
HALVORAN_TEXT_ENUMERATION(SignatureStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(searchTitle) X(searchSubTitle) X(searchResultsTitle) X(zeroStateTitle) X(pharmacyName) \
  X(pharmacySpecialties) X(searchCity) X(searchState) X(searchZip) X(pharmacyInfo) \
  X(nearAddress) X(specialtyAll) X(specialty24Hour) X(specialtyMailOrder) \
  X(incompletePharmacyMessage)
HALVORAN_TEXT_ENUMERATION(PharmacySearchStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(pickerAccessibilityHint) X(dateAccessibilityHint) X(showPasswordAccessibility) \
  X(hidePasswordAccessibility)
HALVORAN_TEXT_ENUMERATION(FormFieldStrings, HALVORAN_CASES)
#undef HALVORAN_CASES
// clang-format on

}  // namespace halvoran::texts
