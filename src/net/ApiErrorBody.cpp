
/*
 * Reads the JSON object that a failed REST call leaves in a platform error's recovery suggestion,
 * to get the message to show and the per-field messages. Each reader parses the body again, and a
 * missing or unparsable body gives the error's own description or no field errors.
 */
#include "model/json/JsonObject.h"
#include "net/GatewayError.h"

namespace halvoran::net {
namespace {

// The recovery suggestion parsed as a JSON object; none when it is absent or not an object.
std::optional<model::json::JsonObject> errorBody(const NSError& error) {
  const auto& suggestion = error.localizedRecoverySuggestion();
  if (!suggestion) return std::nullopt;
  auto object = model::json::JsonObject::parse(*suggestion);
  if (!object) return std::nullopt;
  return std::move(object).value();
}

std::optional<std::vector<std::string>> texts(const model::json::JsonValue& value) {
  const auto array = value.array();
  if (!array) return std::nullopt;
  std::vector<std::string> out;
  for (const model::json::JsonValue element : *array) {
    const auto text = element.string();
    if (!text) return std::nullopt;
    out.emplace_back(*text);
  }
  return out;
}

}  // namespace

std::string apiErrorMessage(const NSError& error) {
  if (const auto body = errorBody(error)) {
    // error_message wins over error_description; a value under either key that is not a string
    // counts as absent.
    if (auto message = body->string("error_message")) return std::move(*message);
    if (auto description = body->string("error_description")) return std::move(*description);
  }
  return error.localizedDescription();
}

std::optional<FieldErrors> apiFieldErrors(const NSError& error) {
  const auto body = errorBody(error);
  if (!body) return std::nullopt;
  const auto errors = body->value("errors");
  if (!errors || !errors->isObject()) return std::nullopt;
  FieldErrors out;
  for (const auto& [field, messages] : errors->members()) {
    auto list = texts(messages);
    // One field whose messages are not all strings makes the whole result none.
    if (!list) return std::nullopt;
    out.emplace(std::string(field), std::move(*list));
  }
  return out;
}

}  // namespace halvoran::net
