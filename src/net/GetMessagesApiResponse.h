#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/StreamEvent.h"
#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"
#include "net/LinksValue.h"

namespace halvoran::net {

// One page of stream events: "data" (absent or null gives none) and the next page's number from
// the required "links".
struct GetMessagesApiResponse {
  using LinksValue = halvoran::net::LinksValue;

  std::optional<std::vector<model::StreamEvent>> events;
  std::optional<std::int64_t> nextPage;

  static model::json::Decoded<GetMessagesApiResponse> fromJson(const model::json::JsonValue& value);
};

}  // namespace halvoran::net
