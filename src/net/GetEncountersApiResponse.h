#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/Encounter.h"
#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"
#include "net/LinksValue.h"

namespace halvoran::net {

// One page of encounters: the required "data" and the next page's number from the required
// "links".
struct GetEncountersApiResponse {
  using LinksValue = halvoran::net::LinksValue;

  std::vector<model::Encounter> encounters;
  std::optional<std::int64_t> nextPage;

  static model::json::Decoded<GetEncountersApiResponse> fromJson(
      const model::json::JsonValue& value);
};

}  // namespace halvoran::net
