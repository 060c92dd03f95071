/*
 * Decodes the two paged answer envelopes. Each reads its records from "data", then reads the next
 * page from the same JSON value through `nextPageOf`. The first error met is returned in place of
 * the record.
 */
#include "model/json/ObjectReader.h"
#include "net/GetEncountersApiResponse.h"
#include "net/GetMessagesApiResponse.h"

namespace halvoran::net {

model::json::Decoded<GetMessagesApiResponse> GetMessagesApiResponse::fromJson(
    const model::json::JsonValue& value) {
  GetMessagesApiResponse out;
  model::json::ObjectReader in(value);
  // Messages may lack "data" and then keep their default events; encounters require it.
  in.optional("data", out.events);
  if (!in.ok()) return *in.error();
  auto next = nextPageOf(value);
  if (!next) return next.error();
  out.nextPage = *next;
  return out;
}

model::json::Decoded<GetEncountersApiResponse> GetEncountersApiResponse::fromJson(
    const model::json::JsonValue& value) {
  GetEncountersApiResponse out;
  model::json::ObjectReader in(value);
  in.required("data", out.encounters);
  if (!in.ok()) return *in.error();
  auto next = nextPageOf(value);
  if (!next) return next.error();
  out.nextPage = *next;
  return out;
}

}  // namespace halvoran::net
