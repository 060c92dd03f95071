#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"

namespace halvoran::net {

// One entry of a page's "links" object: a whole number, a text, or neither.
struct LinksValue {
  std::optional<std::int64_t> integer;
  std::optional<std::string> string;

  // Never fails: a value that is neither a whole number nor a text gives both none.
  static model::json::Decoded<LinksValue> fromJson(const model::json::JsonValue& value);
  friend bool operator==(const LinksValue&, const LinksValue&) = default;
};

// The number of the next page: the whole number under "next" of a required "links" object.
model::json::Decoded<std::optional<std::int64_t>> nextPageOf(const model::json::JsonValue& page);

}  // namespace halvoran::net
