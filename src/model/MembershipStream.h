#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Encounter.h"
#include "model/Provider.h"
#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"
#include "model/json/RawEnum.h"
#include "platform/time/DateProvider.h"

namespace halvoran::model {

struct Patient;

// One conversation channel between a patient (or dependent) and a care team.
struct MembershipStream {
  enum class State { active, inactive };
  enum class PatientSatSurveyQuestionType { star, select, binary, text };

  struct Plan {
    struct Config {
      std::string welcomeMessage;
      std::string inactiveMessage;
      std::string serviceHours;
      static json::Decoded<Config> fromJson(const json::JsonValue& value);
    };

    std::int64_t id = 0;
    std::string externalId;
    std::string name;
    std::string planLogoURL;
    bool patientLocationSelectionEnabled = false;
    std::optional<std::string> preEncounterActionMessageName;
    Config config;

    static json::Decoded<Plan> fromJson(const json::JsonValue& value);
  };

  // The satisfaction survey offered after a visit.
  struct PatientSatSurvey {
    struct Field {
      // A preset answer sent as a number, a text or a flag.
      struct Value {
        std::optional<std::int64_t> intValue;
        std::optional<std::string> stringValue;
        std::optional<bool> boolValue;
        static json::Decoded<Value> fromJson(const json::JsonValue& value);
      };

      std::string title;
      std::optional<std::vector<std::string>> options;
      std::optional<Value> value;
      std::string name;
      PatientSatSurveyQuestionType type = PatientSatSurveyQuestionType::binary;
      bool isRequired = false;

      static json::Decoded<Field> fromJson(const json::JsonValue& value);
    };

    std::vector<Field> questions;
    std::string footer;
    std::string postSurveyThankYou;
    std::string postSurveyText;
    std::string postSurveyUrl;
    std::string postSurveyUrlText;

    static json::Decoded<PatientSatSurvey> fromJson(const json::JsonValue& value);
  };

  std::shared_ptr<const Encounter> activeEncounter;
  std::vector<DismissEncounterReason> dismissEncounterReasons;
  std::string id;
  bool imageUploadsEnabled = true;
  std::string memberId;
  std::optional<platform::Date> onboardedAt;
  std::shared_ptr<const Patient> patient;
  Plan plan;
  std::shared_ptr<const ProviderGroup> providerGroup = std::make_shared<const ProviderGroup>();
  bool primary = false;
  State state = State::active;
  std::shared_ptr<const PreEncounterAlert> preEncounterAlert;
  std::int64_t queueLength = 0;
  std::shared_ptr<const QueueStatus> queueStatus;
  std::optional<PatientSatSurvey> patientSatSurvey;

  // The value of an empty answer: an empty patient and the localised default plan texts.
  static MembershipStream empty();
  static MembershipStream empty(std::string id, State state);
  static json::Decoded<MembershipStream> fromJson(const json::JsonValue& value);

  // Streams are the same stream when their ids are.
  friend bool operator==(const MembershipStream& a, const MembershipStream& b) {
    return a.id == b.id;
  }
};

// The US states (and the District of Columbia) offered by the location pickers.
struct SupportedStates {
  struct State {
    std::string displayName;
    std::string code;
    static json::Decoded<State> fromJson(const json::JsonValue& value);
    friend bool operator==(const State&, const State&) = default;
  };

  // 52 entries: the "Select State" placeholder with an empty code, then the states.
  static const std::vector<State>& states();

  // The list is fixed, so decoding reads nothing and never fails.
  static json::Decoded<SupportedStates> fromJson(const json::JsonValue& value);
};

}  // namespace halvoran::model

template <>
struct halvoran::model::json::RawValues<halvoran::model::MembershipStream::State> {
  static constexpr std::array table{
      std::pair{MembershipStream::State::active, std::string_view("active")},
      std::pair{MembershipStream::State::inactive, std::string_view("inactive")}};
};

template <>
struct halvoran::model::json::RawValues<
    halvoran::model::MembershipStream::PatientSatSurveyQuestionType> {
  using T = MembershipStream::PatientSatSurveyQuestionType;
  static constexpr std::array table{std::pair{T::star, std::string_view("star")},
                                    std::pair{T::select, std::string_view("select")},
                                    std::pair{T::binary, std::string_view("binary")},
                                    std::pair{T::text, std::string_view("text")}};
};

template <>
struct std::hash<halvoran::model::MembershipStream> {
  std::size_t operator()(const halvoran::model::MembershipStream& s) const {
    return std::hash<std::string>()(s.id);
  }
};
