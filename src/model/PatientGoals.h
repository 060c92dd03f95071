#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"
#include "model/json/RawEnum.h"
#include "platform/time/DateProvider.h"

namespace halvoran::model {

enum class PatientGoalStatus { active, upcoming, completed, inactive };

// The localised display text of a status ("Active", "Upcoming", "Completed", "Inactive").
std::string displayTitle(PatientGoalStatus status);

// One page of goal cards.
struct PatientGoal {
  struct Links {
    std::optional<std::int64_t> next;
    static json::Decoded<Links> fromJson(const json::JsonValue& value);
  };

  // One goal card; days are kept as short day texts ("3/7/2024").
  struct Data {
    std::string id;
    std::string title;
    std::string startDate;
    std::string endDate;
    std::optional<platform::Date> pastDueDate;
    std::optional<std::string> emptyStateText;

    static json::Decoded<Data> fromJson(const json::JsonValue& value);
    friend bool operator==(const Data& a, const Data& b) { return a.id == b.id; }
  };

  std::vector<Data> data;
  std::optional<Links> links;

  static json::Decoded<PatientGoal> fromJson(const json::JsonValue& value);
};

// The goal list, one optional page per status group.
struct PatientGoals {
  std::optional<PatientGoal> active;
  std::optional<PatientGoal> upcoming;
  std::optional<PatientGoal> completed;
  std::optional<PatientGoal> abandoned;

  static json::Decoded<PatientGoals> fromJson(const json::JsonValue& value);
};

// One goal in detail.
struct IndividualGoal {
  struct ActionButton {
    std::string buttonAction;
    std::string buttonText;
    std::optional<std::string> actionMessageName;
    std::optional<std::string> resource;
    static json::Decoded<ActionButton> fromJson(const json::JsonValue& value);
  };

  std::string id;
  std::string title;
  std::vector<ActionButton> actionButtons;
  std::string actionButtonBody;
  std::string abandonmentReason;
  std::string endDate;
  std::string startDate;
  std::string createdAtDate;
  std::string providerName;
  PatientGoalStatus status = PatientGoalStatus::active;
  std::string categoryName;
  std::optional<platform::Date> pastDueDate;

  static json::Decoded<IndividualGoal> fromJson(const json::JsonValue& value);
};

// A goal day ("2024-03-07", or with "T00:00:00Z"): the day and its display text. The day is
// read and written in the device's zone, so the text shows the day the service sent.
struct GoalDay {
  std::optional<platform::Date> date;
  std::string text;
  static GoalDay read(std::string_view sent);
};

}  // namespace halvoran::model

template <>
struct halvoran::model::json::RawValues<halvoran::model::PatientGoalStatus> {
  using S = PatientGoalStatus;
  static constexpr std::array table{std::pair{S::active, std::string_view("in_progress")},
                                    std::pair{S::upcoming, std::string_view("initiated")},
                                    std::pair{S::completed, std::string_view("completed")},
                                    std::pair{S::inactive, std::string_view("abandoned")}};
};
