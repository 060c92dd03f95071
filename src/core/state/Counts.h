#pragma once

#include <string>

namespace halvoran {

// Encounter counts of the signed-in patient.
struct Counts {
  int internalEncountersForCurrentUser = 0;
  int unclaimedEncountersForCurrentUser = 0;
  int activeAppointmentForCurrentUser = 0;

  friend bool operator==(const Counts&, const Counts&) = default;

  // Each count on its own tab-indented line, the text beginning with the line break.
  std::string debugDescription() const {
    return "\n\tinternalEncountersForCurrentUser: " +
           std::to_string(internalEncountersForCurrentUser) +
           "\n\tunclaimedEncountersForCurrentUser: " +
           std::to_string(unclaimedEncountersForCurrentUser) +
           "\n\tactiveAppointmentForCurrentUser: " +
           std::to_string(activeAppointmentForCurrentUser);
  }
};

}  // namespace halvoran
