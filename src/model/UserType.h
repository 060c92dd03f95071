/*
 * Enumerations of a person's kind, care role and preferred language, each given a json::RawValues
 * table that pairs every case with the raw text standing for it, plus caseName for user types.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "model/json/RawEnum.h"

namespace halvoran::model {

// Who a person is.
enum class UserType { patient, provider, providerGroup, system };
// The care role.
enum class ProviderRole { provider, healthCoach, none };
// The patient's preferred language.
enum class LanguageType { english, spanish, unknown };

}  // namespace halvoran::model

template <>
struct halvoran::model::json::RawValues<halvoran::model::UserType> {
  // The raw text of provider is "Doctor", so it differs from the case name that caseName gives for
  // identity texts.
  static constexpr std::array table{
      std::pair{UserType::patient, std::string_view("Patient")},
      std::pair{UserType::provider, std::string_view("Doctor")},
      std::pair{UserType::providerGroup, std::string_view("ProviderGroup")},
      std::pair{UserType::system, std::string_view("System")}};
};

template <>
struct halvoran::model::json::RawValues<halvoran::model::ProviderRole> {
  // Raw texts here are lower snake case, so healthCoach reads "health_coach".
  static constexpr std::array table{
      std::pair{ProviderRole::provider, std::string_view("provider")},
      std::pair{ProviderRole::healthCoach, std::string_view("health_coach")},
      std::pair{ProviderRole::none, std::string_view("none")}};
};

template <>
struct halvoran::model::json::RawValues<halvoran::model::LanguageType> {
  // English and Spanish go by two-letter language codes, while unknown keeps its own name.
  static constexpr std::array table{std::pair{LanguageType::english, std::string_view("en")},
                                    std::pair{LanguageType::spanish, std::string_view("es")},
                                    std::pair{LanguageType::unknown, std::string_view("unknown")}};
};

namespace halvoran::model {
// The case name of a user type ("patient", "provider", ...), as identity texts use it.
std::string_view caseName(UserType type);
}  // namespace halvoran::model
