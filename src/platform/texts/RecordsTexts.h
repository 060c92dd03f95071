/*
 * Declares three text-key enumerations for the records screens. Each comes from a HALVORAN_CASES
 * list that HALVORAN_TEXT_ENUMERATION expands once before the list is undefined.
 */
#pragma once

#include "platform/texts/TextEnumeration.h"

// Texts of the health records: labs, goals and progress notes.
namespace halvoran::texts {

// clang-format off
#define HALVORAN_CASES(X) \
  X(labsTitleLabel) X(labsCardDescriptionLabel) X(labsEmptyStateLabel) \
  X(labOrdersSectionHeaderLabel) X(labResultsSectionHeaderLabel) \
  X(pdfDownloadFailedAlertMessage) X(noLabOrdersLabelText) X(noLabResultsLabelText) \
  X(orderedAtLabelText) X(recievedOnLabelText) X(orderedByLabelText) X(labOrderFileNameText) \
  X(labResultsFileNameText)
// A case's raw value is its name letter for letter, so the key is the enumeration name, an
// underscore and the case name, as in MedicalRecordsStrings_orderedAtLabelText. Reordering cases
// keeps the keys, but renaming one stops it matching its table entry and shows the English
// default.
HALVORAN_TEXT_ENUMERATION(MedicalRecordsStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(cardCellHeaderLabel) X(cardCellDescriptionLabel) X(cardCellButtonLabel) X(startOnLabelText) \
  X(finishByLabelText) X(pastDueLabelText) X(goalsNavigationTitleLabel) \
  X(emptyStatePatientGoalsLabelText) X(noActiveGoalsLabelText) X(noUpcomingGoalsLabelText) \
  X(noCompletedGoalsText) X(statusGoalText) X(activeGoalText) X(upcomingGoalText) \
  X(completedGoalText) X(inactiveGoalText)
HALVORAN_TEXT_ENUMERATION(PatientGoalsStrings, HALVORAN_CASES)
#undef HALVORAN_CASES

#define HALVORAN_CASES(X) \
  X(progressNoteTitle) X(attendingProviderTitle) X(backButtonAccessibilityHint) \
  X(clinicalDocumentationNoteTitle)
HALVORAN_TEXT_ENUMERATION(ProgressNoteStrings, HALVORAN_CASES)
#undef HALVORAN_CASES
// clang-format on

}  // namespace halvoran::texts
