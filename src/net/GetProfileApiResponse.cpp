#include "net/GetProfileApiResponse.h"

#include "model/json/ObjectReader.h"

namespace halvoran {

json::Decoded<GetProfileApiResponse> GetProfileApiResponse::fromJson(const json::JsonValue& value) {
  GetProfileApiResponse out;
  json::ObjectReader in(value);
  in.required("type", out.type);
  if (!in.ok()) return *in.error();
  auto patient = Patient::fromJson(value);
  if (!patient) return patient.error();
  out.currentUser = std::make_shared<const Patient>(std::move(patient).value());
  return out;
}

}  // namespace halvoran
