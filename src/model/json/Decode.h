#pragma once

#include <string_view>

#include "model/json/Decoded.h"
#include "model/json/JsonDocument.h"
#include "model/json/JsonRead.h"

namespace halvoran::model::json {

// Records that a call can return at top level have an empty value that stands for an empty
// response body: `static T empty()` when the record names one, else its default value.
template <class T>
T emptyValue() {
  if constexpr (requires { T::empty(); }) {
    return T::empty();
  } else {
    return T{};
  }
}

// Parses `text` and reads a T from its root.
template <JsonReadable T>
Decoded<T> decode(std::string_view text) {
  auto document = JsonDocument::parse(text);
  if (!document) return document.error();
  return readValue<T>(document->root());
}

// A response body: zero bytes give T's empty value without parsing; anything else is decoded.
template <JsonReadable T>
Decoded<T> decodeBody(std::string_view body) {
  if (body.empty()) return emptyValue<T>();
  return decode<T>(body);
}

}  // namespace halvoran::model::json
