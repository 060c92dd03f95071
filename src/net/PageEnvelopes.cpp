#include "model/json/ObjectReader.h"
#include "net/GetEncountersApiResponse.h"
#include "net/GetMessagesApiResponse.h"

namespace halvoran {

json::Decoded<GetMessagesApiResponse> GetMessagesApiResponse::fromJson(
    const json::JsonValue& value) {
  GetMessagesApiResponse out;
  json::ObjectReader in(value);
  in.optional("data", out.events);
  if (!in.ok()) return *in.error();
  auto next = nextPageOf(value);
  if (!next) return next.error();
  out.nextPage = *next;
  return out;
}

json::Decoded<GetEncountersApiResponse> GetEncountersApiResponse::fromJson(
    const json::JsonValue& value) {
  GetEncountersApiResponse out;
  json::ObjectReader in(value);
  in.required("data", out.encounters);
  if (!in.ok()) return *in.error();
  auto next = nextPageOf(value);
  if (!next) return next.error();
  out.nextPage = *next;
  return out;
}

}  // namespace halvoran
