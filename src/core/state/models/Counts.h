#pragma once

#include <string>

#include "core/state/Fields.h"

namespace halvoran::core {

// Encounter counts of the signed-in patient.
struct Counts {
  int internalEncountersForCurrentUser = 0;
  int unclaimedEncountersForCurrentUser = 0;
  int activeAppointmentForCurrentUser = 0;

  friend bool operator==(const Counts&, const Counts&) = default;

  // Every field, in declaration order.
  static constexpr auto fields() {
    return std::tuple{
        field("internalEncountersForCurrentUser", &Counts::internalEncountersForCurrentUser),
        field("unclaimedEncountersForCurrentUser", &Counts::unclaimedEncountersForCurrentUser),
        field("activeAppointmentForCurrentUser", &Counts::activeAppointmentForCurrentUser)};
  }

  // Each count on its own tab-indented line, the text beginning with the line break.
  std::string debugDescription() const {
    std::string text;
    forEachField(fields(), [&](const auto& entry) {
      text += "\n\t" + std::string(entry.name) + ": " + std::to_string(this->*entry.member);
    });
    return text;
  }
};

}  // namespace halvoran::core
