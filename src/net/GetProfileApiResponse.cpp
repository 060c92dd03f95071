/*
 * Reads the required "type" first, then decodes the same whole object as a Patient. The first
 * error from either step is returned.
 */
#include "net/GetProfileApiResponse.h"

#include "model/json/ObjectReader.h"

namespace halvoran::net {

model::json::Decoded<GetProfileApiResponse> GetProfileApiResponse::fromJson(
    const model::json::JsonValue& value) {
  GetProfileApiResponse out;
  model::json::ObjectReader in(value);
  in.required("type", out.type);
  if (!in.ok()) return *in.error();
  auto patient = model::Patient::fromJson(value);
  if (!patient) return patient.error();
  // The patient is moved into a shared pointer to const, so copies of the response share one
  // record.
  out.currentUser = std::make_shared<const model::Patient>(std::move(patient).value());
  return out;
}

}  // namespace halvoran::net
