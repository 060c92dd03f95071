/*
 * Reads a page's links object and picks the next page number out of it.
 */
#include "net/LinksValue.h"

namespace halvoran::net {

model::json::Decoded<LinksValue> LinksValue::fromJson(const model::json::JsonValue& value) {
  // A whole number wins; a text is kept only when the value is not one.
  if (auto integer = value.integer()) return LinksValue{integer, std::nullopt};
  if (auto text = value.string()) return LinksValue{std::nullopt, std::string(*text)};
  return LinksValue{};
}

model::json::Decoded<std::optional<std::int64_t>> nextPageOf(const model::json::JsonValue& page) {
  using model::json::JsonError;
  if (!page.isObject()) return JsonError{JsonError::Kind::notObject, "", "expected an object"};
  const auto links = page.member("links");
  if (!links) return JsonError{JsonError::Kind::keyNotFound, "links", "absent"};
  if (!links->isObject()) return JsonError{JsonError::Kind::typeMismatch, "links", "not an object"};
  const auto next = links->member("next");
  // An absent next, and a next that is a text or anything else, both give no next page.
  if (!next) return std::optional<std::int64_t>();
  return LinksValue::fromJson(*next)->integer;
}

}  // namespace halvoran::net
