#pragma once

#include <memory>

#include "model/Patient.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::settings {

// The settings rows that open a screen of their own. Each reads the main store once when called,
// builds the screen with fresh rows, titles it and shows it from `from`: pushed on its navigation
// controller, or, where a screen takes a sheet on a pad, presented from it in a themed navigation
// controller. Nothing happens without a signed-in patient (data sharing excepted) or without a
// navigation controller. Main thread.

// The patient's profile: picture, names and the profile rows, with Save.
void showProfile(const ui::ViewControllerPtr& from);
// The medical rows of the patient, with Save.
void showMedical(const ui::ViewControllerPtr& from);
// The first insurance plan, read-only; nothing without a plan.
void showInsurance(const ui::ViewControllerPtr& from);
// The insurance list of `patient`'s first plan; nothing without one.
void showInsuranceOf(const ui::ViewControllerPtr& from,
                     const std::shared_ptr<const model::Patient>& patient);
// The security settings of the signed-in patient's login; a sheet on a pad. Nothing without the
// organisation's record, which decides the rows.
void showSecurity(const ui::ViewControllerPtr& from);
// The data-sharing consent screen; a sheet on a pad.
void showDataSharing(const ui::ViewControllerPtr& from);
// One dependent's profile editor, opened from the family list.
void showEditFamilyMember(const ui::ViewControllerPtr& from,
                          const std::shared_ptr<const model::Dependent>& dependent);
// The family list on a plain styled table; a sheet on a pad.
void showMyFamily(const ui::ViewControllerPtr& from);

}  // namespace halvoran::settings
