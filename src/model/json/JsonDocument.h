#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"

namespace halvoran::model::json {

// A parsed JSON text. It owns the parsed tree that every JsonValue taken from it points into, so
// it must outlive them. Move-only.
class JsonDocument {
 public:
  // The largest text parsed, far above any answer of the service: its tree takes about ten
  // times its size, so a larger text is refused before anything is allocated for it.
  static constexpr std::size_t kMaxTextSize = std::size_t(16) << 20;
  // Values nest at most this deep (the parser's own bound; no reader recurses into values).
  static constexpr std::size_t kMaxDepth = 1024;

  // Parses `text` (which need not outlive the document). Fails with `invalidJson` on bad JSON,
  // on a text larger than kMaxTextSize and on values nested deeper than kMaxDepth.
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
