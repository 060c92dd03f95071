#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Customer.h"
#include "model/Patient.h"
#include "platform/ui/values/Image.h"
#include "settings/rows/FormFieldInput.h"

namespace halvoran::settings {

// What the password row shows in place of the password: ten record-button circles in text
// presentation (U+23FA U+FE0E).
inline constexpr std::string_view kPasswordMask =
    "\u23FA\uFE0E\u23FA\uFE0E\u23FA\uFE0E\u23FA\uFE0E\u23FA\uFE0E"
    "\u23FA\uFE0E\u23FA\uFE0E\u23FA\uFE0E\u23FA\uFE0E\u23FA\uFE0E";

// The choices of the sex, gender and race pickers, in the order shown; the values are sent as
// they stand.
std::vector<std::string> sexOptions();
std::vector<std::string> genderIdentityOptions();
std::vector<std::string> raceOrEthnicityOptions();

// A row icon: the system symbol at regular weight (or a theme picture) in the text colour, never
// re-tinted by its view. Nothing when the symbol is missing.
std::optional<ui::Image> rowIcon(std::string_view symbolName);
std::optional<ui::Image> rowIcon(const std::optional<ui::Image>& picture);

// A profile editor's rows: the picture and the two names for its header, the rest for its list.
struct ProfileRows {
  FormFieldInputPtr avatar;
  FormFieldInputPtr firstName;
  FormFieldInputPtr lastName;
  std::vector<FormFieldInputPtr> list;
};

// Every call makes new rows, so editors never share them.
//
// The signed-in patient's profile. The race row only when `customer` shows demographic data; the
// marketing row only when the patient has answered it.
ProfileRows profileRows(const model::Patient& patient, const model::Customer* customer);
// The care team and history texts of the patient or of one dependent.
std::vector<FormFieldInputPtr> medicalRows(const model::Patient& patient);
std::vector<FormFieldInputPtr> medicalRows(const model::Dependent& dependent);
// The payor and the subscriber id ("not verified" when there is none) under the payor's label.
std::vector<FormFieldInputPtr> insuranceRows(const model::PayorPlan& plan);
// One dependent's profile: header, birth date, sex and the medical rows.
ProfileRows dependentRows(const model::Dependent& dependent);
// The e-mail (locked unless the organisation lets patients change credentials), then the
// password row shown as `kPasswordMask` when it does, then the sign-in phone when the
// organisation uses two-step sign-in.
std::vector<FormFieldInputPtr> securityRows(const model::Patient& patient,
                                            const model::Customer& customer);

}  // namespace halvoran::settings
