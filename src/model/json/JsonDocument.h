#pragma once

#include <memory>
#include <string_view>

#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"

namespace halvoran::model::json {

// A parsed JSON text. It owns the parsed tree that every JsonValue taken from it points into, so
// it must outlive them. Move-only.
class JsonDocument {
 public:
  // Parses `text` (which need not outlive the document). Fails with `invalidJson` on bad JSON.
  static Decoded<JsonDocument> parse(std::string_view text);

  JsonValue root() const;

  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;
  ~JsonDocument();

  struct Impl;  // opaque: the parser's tree

 private:
  explicit JsonDocument(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace halvoran::model::json
