#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/helpers/DateHelper.h"
#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"
#include "model/json/ObjectReader.h"
#include "model/json/RawEnum.h"

// Small pieces shared by the record decoders.
namespace halvoran::records {

using json::Decoded;
using json::JsonValue;
using json::ObjectReader;

// The case of `text`, or `fallback` when it is no raw value.
template <json::RawEnum E>
E caseOr(std::string_view text, E fallback) {
  return json::fromRaw<E>(text).value_or(fallback);
}

// A required text key mapped to a case (`fallback` when unrecognised).
template <json::RawEnum E>
void requiredCase(ObjectReader& in, std::string_view key, E& out, E fallback) {
  std::string text;
  in.required(key, text);
  out = caseOr(text, fallback);
}

// A required internet date-time text; `fallback` when it does not parse.
inline void requiredMoment(ObjectReader& in, std::string_view key, Date& out, Date fallback) {
  std::string text;
  in.required(key, text);
  out = DateHelper::date(text).value_or(fallback);
}

// An optional internet date-time text; absent when missing, null or unparsable.
inline void optionalMoment(ObjectReader& in, std::string_view key, std::optional<Date>& out) {
  std::optional<std::string> text;
  in.optional(key, text);
  out = text ? DateHelper::date(*text) : std::nullopt;
}

// A required internet date-time text written as its UTC short day ("3/7/2024"); empty when it
// does not parse.
inline void requiredShortDay(ObjectReader& in, std::string_view key, std::string& out) {
  std::string text;
  in.required(key, text);
  out = DateHelper::shortDateString(DateHelper::date(text)).value_or(std::string());
}

inline constexpr Date kEpoch{};

}  // namespace halvoran::records
