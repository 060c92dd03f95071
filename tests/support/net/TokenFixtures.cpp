/*
 * Reads token fixtures from tokens.json, parsed once into a function-local static, and looks
 * entries up by list and name. tokenWithRoot also verifies a token against the signer certificate
 * at the fixture clock's time.
 */
#include "support/net/TokenFixtures.h"

#include <boost/json.hpp>
#include <stdexcept>

#include "support/Layers.h"
#include "support/net/PythonPeer.h"

namespace halvoran::testing_net {
namespace {

const boost::json::object& tokens() {
  // A parse error throws from the first call, and again on later calls because the static stays
  // uninitialized.
  static const boost::json::value parsed = boost::json::parse(readNetFixture("tokens.json"));
  return parsed.as_object();
}

std::string named(const char* list, const char* field, const std::string& name) {
  // A linear search where the first entry whose "name" matches wins; a missing key makes at throw.
  for (const auto& entry : tokens().at(list).as_array()) {
    if (entry.at("name").as_string() == name) return std::string(entry.at(field).as_string());
  }
  throw std::runtime_error("no fixture named " + name);
}

}  // namespace

std::string fixtureTokenText(const std::string& name) {
  return named("tokens", "token", name);
}

std::string fixtureSecretText(const std::string& name) {
  return named("secrets", "secret", name);
}

platform::Date fixtureNow() {
  // "now" is a count of seconds from the Date clock's epoch.
  return platform::Date(std::chrono::seconds(tokens().at("now").as_int64()));
}

std::string signerCertificate() {
  return std::string(tokens().at("certificates").at("signer").as_string());
}

std::string fixtureSharedSecret() {
  return std::string(tokens().at("shared_secret").as_string());
}

HalvoranJWT tokenWithRoot(const std::string& root) {
  const auto& token = tokens().at("rooted_tokens").at(root).as_string();
  auto jwt = HalvoranJWT::make(std::string(token), signerCertificate(), fixtureNow());
  // Verifying at fixtureNow rather than the real time keeps fixture tokens valid.
  if (!jwt) throw std::runtime_error("fixture token for " + root + " does not verify");
  return *jwt;
}

}  // namespace halvoran::testing_net
