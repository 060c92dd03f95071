/*
 * Turns the host's secret into its two credential parts through strict Base64 decoding, JSON
 * parsing, a type check of every member and lookup of the two required keys. Any step that fails
 * gives none.
 */
#include "net/SDKCredential.h"

#include <algorithm>

#include "model/json/JsonObject.h"
#include "net/Base64.h"

namespace halvoran::net {
namespace {

bool allMembersAreTexts(const model::json::JsonObject& object) {
  const auto members = object.root().members();
  return std::all_of(members.begin(), members.end(), [](const auto& member) {
    return member.second.kind() == model::json::JsonKind::string;
  });
}

}  // namespace

std::optional<SDKCredential> SDKCredential::fromSecret(std::string_view secret) {
  const auto bytes = base64::decodeStrict(secret);
  if (!bytes) return std::nullopt;
  const auto object = model::json::JsonObject::parse(std::string(bytes->begin(), bytes->end()));
  // Every member must be a string, extra ones included: an object holding both keys plus "n": 1 is
  // still refused.
  if (!object || !allMembersAreTexts(*object)) return std::nullopt;
  auto sharedSecret = object->string("shared_secret");
  auto certificate = object->string("x509_cert_der");
  if (!sharedSecret || !certificate) return std::nullopt;
  return SDKCredential{std::move(*sharedSecret), std::move(*certificate)};
}

}  // namespace halvoran::net
