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
namespace halvoran::model::records {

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
void requiredCase(ObjectReader& in, const json::ObjectKey& key, E& out, E fallback) {
  std::string_view text;
  in.required(key, text);
  out = caseOr(text, fallback);
}

// A required internet date-time text; `fallback` when it does not parse.
inline void requiredMoment(ObjectReader& in, const json::ObjectKey& key, Date& out, Date fallback) {
  std::string_view text;
  in.required(key, text);
  out = DateHelper::date(text).value_or(fallback);
}

// The same, with the moment of decoding as the fallback (read only when needed).
inline void requiredMomentOrNow(ObjectReader& in, const json::ObjectKey& key, Date& out) {
  std::string_view text;
  in.required(key, text);
  const auto parsed = DateHelper::date(text);
  out = parsed ? *parsed : decodingNow();
}

// An optional internet date-time text; absent when missing, null or unparsable.
inline void optionalMoment(ObjectReader& in, const json::ObjectKey& key, std::optional<Date>& out) {
  std::optional<std::string_view> text;
  in.optional(key, text);
  out = text ? DateHelper::date(*text) : std::nullopt;
}

// A required internet date-time text written as its UTC short day ("3/7/2024"); empty when it
// does not parse.
inline void requiredShortDay(ObjectReader& in, const json::ObjectKey& key, std::string& out) {
  std::string_view text;
  in.required(key, text);
  out = DateHelper::shortDateString(DateHelper::date(text)).value_or(std::string());
}

inline constexpr Date kEpoch{};

}  // namespace halvoran::model::records
