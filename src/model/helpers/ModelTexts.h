/*
 * Declares the text keys as compile-time constants, grouped in namespaces by enumeration. Each key
 * repeats its namespace's name as the first argument and its own name as the second, followed by
 * English wording.
 */
#pragma once

#include "platform/foundation/LocalizedText.h"

// The localised texts that records and helpers fall back to, keyed "<Enumeration>_<case>" in the
// "Localizable" table. The UI kit's text enumerations use the same keys.
namespace halvoran::texts {

using platform::TextKey;

namespace SharedStrings {
// inline constexpr gives each key a single definition, built at compile time and shared by every
// file that includes this header.
inline constexpr TextKey unknownUserTitle{"SharedStrings", "unknownUserTitle", "Unknown User"};
inline constexpr TextKey selectStateText{"SharedStrings", "selectStateText", "Select State"};
}  // namespace SharedStrings

namespace DateStrings {
// justNowTitle and momentsAgoTitle carry no count; the other date texts below take one integer
// through their %d.
inline constexpr TextKey justNowTitle{"DateStrings", "justNowTitle", "Just Now"};
inline constexpr TextKey momentsAgoTitle{"DateStrings", "momentsAgoTitle", "Moments Ago"};
inline constexpr TextKey secondsTitle{"DateStrings", "secondsTitle", "%d sec"};
inline constexpr TextKey minutesTitle{"DateStrings", "minutesTitle", "%d min"};
// One hour and one day have keys of their own with the count written out, beside the plural forms
// hoursTitle and daysTitle.
inline constexpr TextKey oneHourTitle{"DateStrings", "oneHourTitle", "1 hour"};
inline constexpr TextKey hoursTitle{"DateStrings", "hoursTitle", "%d hours"};
inline constexpr TextKey oneDayTitle{"DateStrings", "oneDayTitle", "1 day"};
inline constexpr TextKey daysTitle{"DateStrings", "daysTitle", "%d days"};
}  // namespace DateStrings

namespace MembershipStreamStrings {
inline constexpr TextKey welcomeMessageTitle{
    "MembershipStreamStrings", "welcomeMessageTitle",
    "Welcome. This is the very beginning of your medical encounter history."};
inline constexpr TextKey inactiveMessageTitle{
    "MembershipStreamStrings", "inactiveMessageTitle",
    "Your membership is inactive. Please contact your plan's administrator."};
inline constexpr TextKey noStreamsAccessMessageTitle{
    "MembershipStreamStrings", "noStreamsAccessMessageTitle",
    "You do not have access to any chat streams. Please contact your plan's administrator."};
}  // namespace MembershipStreamStrings

namespace PatientGoalsStrings {
inline constexpr TextKey emptyStatePatientGoalsLabelText{
    "PatientGoalsStrings", "emptyStatePatientGoalsLabelText",
    "Our coaches specialize in helping you set the right goals and will be with you every step "
    "of the way."};
// The four goal-state texts have keys ending in GoalText rather than Title.
inline constexpr TextKey activeGoalText{"PatientGoalsStrings", "activeGoalText", "Active"};
inline constexpr TextKey upcomingGoalText{"PatientGoalsStrings", "upcomingGoalText", "Upcoming"};
inline constexpr TextKey completedGoalText{"PatientGoalsStrings", "completedGoalText", "Completed"};
inline constexpr TextKey inactiveGoalText{"PatientGoalsStrings", "inactiveGoalText", "Inactive"};
}  // namespace PatientGoalsStrings

}  // namespace halvoran::texts
