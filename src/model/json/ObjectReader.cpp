#include "model/json/ObjectReader.h"

#include <cstring>

namespace halvoran::json {

ObjectReader::ObjectReader(const JsonValue& value) {
  if (!value.isObject()) {
    error_ = JsonError{JsonError::Kind::notObject, "",
                       "expected an object, found " + std::string(kindName(value.kind()))};
    return;
  }
  count_ = value.copyMembers(inline_.data(), inline_.size());
  members_ = inline_.data();
  if (count_ > inline_.size()) {
    overflow_.resize(count_);
    value.copyMembers(overflow_.data(), overflow_.size());
    members_ = overflow_.data();
  }
}

const JsonMember* ObjectReader::find(std::string_view key) {
  // Exact, whole-key comparison; the first of repeated keys counts.
  const auto matches = [&](std::size_t i) {
    const std::string_view k = members_[i].key;
    return k.size() == key.size() && (key.empty() || k[0] == key[0]) &&
           std::memcmp(k.data(), key.data(), key.size()) == 0;
  };
  for (std::size_t i = next_; i < count_; ++i) {
    if (matches(i)) {
      // A repeated key earlier in the object would win; it is rare, so check only then.
      for (std::size_t j = 0; j < next_; ++j) {
        if (matches(j)) return &members_[j];
      }
      next_ = i + 1;
      return &members_[i];
    }
  }
  for (std::size_t i = 0; i < next_ && i < count_; ++i) {
    if (matches(i)) return &members_[i];
  }
  return nullptr;
}

std::optional<JsonValue> ObjectReader::value(std::string_view key) {
  if (error_) return std::nullopt;
  const JsonMember* found = find(key);
  if (found == nullptr) return std::nullopt;
  return found->value;
}

std::optional<JsonValue> ObjectReader::present(std::string_view key, bool required) {
  if (error_) return std::nullopt;
  const JsonMember* found = find(key);
  if (found != nullptr && !found->isNull) return found->value;
  if (required) {
    fail(key, JsonError{found ? JsonError::Kind::valueNotFound : JsonError::Kind::keyNotFound, "",
                        found ? "null for a required key" : "required key is absent"});
  }
  return std::nullopt;
}

void ObjectReader::fail(std::string_view key, JsonError error) {
  if (!error_) error_ = error.under(key);
}

}  // namespace halvoran::json
