#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "model/Provider.h"
#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"
#include "model/json/RawEnum.h"
#include "platform/time/DateProvider.h"

namespace halvoran::model {

struct Patient;

// One consultation of a patient in a membership stream.
struct Encounter {
  enum class State { unknown, unassigned, assigned, active, hot, dismissed, completed };

  // A transfer of the active encounter between providers.
  struct Transferring {
    std::shared_ptr<const Provider> provider;
  };
  struct Succeeded {
    std::shared_ptr<const Encounter> encounter;
  };
  struct Failed {
    std::shared_ptr<const Provider> provider;
  };
  using Transferred = std::variant<std::monostate, Transferring, Succeeded, Failed>;

  std::string uuid;
  std::string streamId;
  std::optional<platform::Date> completedAt;
  std::optional<platform::Date> deletedAt;
  platform::Date lastUpdatedAt{};
  platform::Date createdAt{};
  std::optional<platform::Date> patientWaitingSince;
  // Always set on a decoded encounter and on empty(); a default-built one has none yet.
  std::shared_ptr<const Patient> patient;
  std::shared_ptr<const Provider> provider;
  State state = State::unknown;

  // The value of an empty answer: epoch dates and an empty patient.
  static Encounter empty();
  static json::Decoded<Encounter> fromJson(const json::JsonValue& value);

  friend bool operator==(const Encounter& a, const Encounter& b) { return a.uuid == b.uuid; }
};

// The queue banner of a stream; `body` and `headline` arrive as HTML and are kept as plain text.
struct QueueStatus {
  enum class Status { assigned, offHours, preAssigned, unassigned, subscriberVerify };

  std::string body;
  std::string headline;
  std::int64_t position = 0;
  Status status = Status::unassigned;

  static json::Decoded<QueueStatus> fromJson(const json::JsonValue& value);
};

// The card a plan shows before a visit.
struct PreEncounterAlert {
  std::string logoImageUrl;
  std::string header;
  std::string body;

  static json::Decoded<PreEncounterAlert> fromJson(const json::JsonValue& value);
};

// One of a stream's reasons for dismissing an encounter.
struct DismissEncounterReason {
  std::int64_t id = 0;
  std::string name;

  static json::Decoded<DismissEncounterReason> fromJson(const json::JsonValue& value);
};

struct ResolutionTag {
  std::string name;
  std::string value;
  std::string category;

  static json::Decoded<ResolutionTag> fromJson(const json::JsonValue& value);
  friend bool operator==(const ResolutionTag&, const ResolutionTag&) = default;
};

}  // namespace halvoran::model

template <>
struct halvoran::model::json::RawValues<halvoran::model::Encounter::State> {
  using S = Encounter::State;
  static constexpr std::array table{std::pair{S::unknown, std::string_view("unknown")},
                                    std::pair{S::unassigned, std::string_view("unassigned")},
                                    std::pair{S::assigned, std::string_view("assigned")},
                                    std::pair{S::active, std::string_view("active")},
                                    std::pair{S::hot, std::string_view("hot")},
                                    std::pair{S::dismissed, std::string_view("dismissed")},
                                    std::pair{S::completed, std::string_view("completed")}};
};

template <>
struct halvoran::model::json::RawValues<halvoran::model::QueueStatus::Status> {
  using S = QueueStatus::Status;
  static constexpr std::array table{
      std::pair{S::assigned, std::string_view("assigned")},
      std::pair{S::offHours, std::string_view("off-hours")},
      std::pair{S::preAssigned, std::string_view("pre-assigned")},
      std::pair{S::unassigned, std::string_view("unassigned")},
      std::pair{S::subscriberVerify, std::string_view("subscriber-verify")}};
};

template <>
struct std::hash<halvoran::model::Encounter> {
  std::size_t operator()(const halvoran::model::Encounter& e) const {
    return std::hash<std::string>()(e.uuid);
  }
};
