#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/json/Decode.h"
#include "support/Layers.h"

namespace halvoran::testing_support {

// One change to a JSON fixture: set the member at a dotted path ("plan.config.name",
// "events.0.id") to a raw JSON value, or remove it (value absent).
struct JsonChange {
  std::string path;
  std::optional<std::string> value;
};

// The fixture with the changes applied, written back as JSON text.
std::string edited(std::string_view json, const std::vector<JsonChange>& changes);

// The decoder's error path for an edit path ("data.0.id" -> "data[0].id").
std::string errorPath(std::string_view editPath);

// Every key of `keys` is required: without it the record fails with keyNotFound, with null
// with valueNotFound, and the error names the key's path.
template <class T>
void expectRequired(std::string_view fixture, const std::vector<std::string>& keys) {
  for (const auto& key : keys) {
    SCOPED_TRACE(key);
    const auto missing = json::decode<T>(edited(fixture, {{key, std::nullopt}}));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, json::JsonError::Kind::keyNotFound);
    EXPECT_EQ(missing.error().path, errorPath(key));
    const auto null = json::decode<T>(edited(fixture, {{key, "null"}}));
    ASSERT_FALSE(null.ok());
    EXPECT_EQ(null.error().kind, json::JsonError::Kind::valueNotFound);
  }
}

// Decodes the fixture with changes, failing the test when it does not decode.
template <class T>
T decodeOk(std::string_view fixture, const std::vector<JsonChange>& changes = {}) {
  auto decoded = json::decode<T>(edited(fixture, changes));
  if (!decoded.ok()) {
    ADD_FAILURE() << decoded.error().description();
    return T{};
  }
  return std::move(decoded).value();
}

// The error of decoding the fixture with changes (a test failure when it decodes).
template <class T>
json::JsonError decodeError(std::string_view fixture, const std::vector<JsonChange>& changes) {
  auto decoded = json::decode<T>(edited(fixture, changes));
  if (decoded.ok()) {
    ADD_FAILURE() << "decoded unexpectedly";
    return {};
  }
  return decoded.error();
}

}  // namespace halvoran::testing_support
