#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/UserType.h"
#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"
#include "platform/time/DateProvider.h"

namespace halvoran::model {

// The care team that owns a stream and speaks for it. Only "id" and "name" are read.
struct ProviderGroup {
  std::int64_t id = 0;
  std::string name;
  std::string profileImageUrl;
  UserType type = UserType::providerGroup;
  std::string summary;
  std::string initials;
  std::optional<std::string> pronouns = std::string();
  ProviderRole role = ProviderRole::none;

  static json::Decoded<ProviderGroup> fromJson(const json::JsonValue& value);
};

// A clinician or coach.
struct Provider {
  std::string title;
  std::string providerIdentifier;
  std::string bio;
  std::string timeZone;
  std::shared_ptr<const ProviderGroup> providerGroup = std::make_shared<const ProviderGroup>();
  ProviderRole role = ProviderRole::provider;
  std::int64_t id = 0;
  std::int64_t credentialId = 0;
  UserType type = UserType::provider;
  std::string profileImageUrl;
  std::string name;
  std::string firstName;
  std::string lastName;
  std::string analyticsTrackerId;
  std::string phone;
  std::string initials;
  std::optional<std::string> pronouns = std::string();

  static json::Decoded<Provider> fromJson(const json::JsonValue& value);

  // "12:provider": the decimal id, a colon and the type's case name.
  std::string identityText() const;
  // "Name, id: 7, role: health_coach".
  std::string debugDescription() const;

  friend bool operator==(const Provider& a, const Provider& b) {
    return a.id == b.id && a.type == b.type;
  }
};

// The compact author record that travels with each event.
struct StreamEventAuthor {
  std::int64_t id = 0;
  std::string name;  // "Unknown User" (localised) until decoded; see placeholder()
  UserType type = UserType::providerGroup;
  std::string profileImageUrl;
  std::string summary;
  std::string initials;
  std::optional<std::string> pronouns = std::string();
  ProviderRole role = ProviderRole::none;

  // The author of an event built without one: id 0, the localised "Unknown User".
  static StreamEventAuthor placeholder();
  static json::Decoded<StreamEventAuthor> fromJson(const json::JsonValue& value);

  // Two authors are the same when both id and type are equal.
  friend bool operator==(const StreamEventAuthor& a, const StreamEventAuthor& b) {
    return a.id == b.id && a.type == b.type;
  }
};

// A provider's duty period.
struct ProviderShift {
  enum class State { onDuty, onCall, offDuty };

  std::int64_t id = 0;
  State state = State::offDuty;
  platform::Date startTime;
  platform::Date endTime;
  std::shared_ptr<const Provider> provider = std::make_shared<const Provider>();

  static json::Decoded<ProviderShift> fromJson(const json::JsonValue& value);

  friend bool operator==(const ProviderShift& a, const ProviderShift& b) { return a.id == b.id; }
};

}  // namespace halvoran::model

template <>
struct halvoran::model::json::RawValues<halvoran::model::ProviderShift::State> {
  static constexpr std::array table{
      std::pair{ProviderShift::State::onDuty, std::string_view("on_duty")},
      std::pair{ProviderShift::State::onCall, std::string_view("on_call")},
      std::pair{ProviderShift::State::offDuty, std::string_view("off_duty")}};
};

template <>
struct std::hash<halvoran::model::Provider> {
  std::size_t operator()(const halvoran::model::Provider& p) const {
    return std::hash<std::string>()(p.identityText());
  }
};

template <>
struct std::hash<halvoran::model::ProviderShift> {
  std::size_t operator()(const halvoran::model::ProviderShift& s) const {
    return std::hash<std::int64_t>()(s.id);
  }
};
