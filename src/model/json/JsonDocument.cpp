#include "model/json/JsonDocument.h"

#include <simdjson.h>

#include <cstring>

namespace halvoran::json {

struct JsonDocument::Impl {
  simdjson::dom::document document;
};

namespace {

// The parser keeps only scratch buffers between parses (the parsed tree goes into each
// document), so one per thread is reused instead of growing a new one for every text.
simdjson::dom::parser& threadParser() {
  thread_local simdjson::dom::parser parser;
  return parser;
}

}  // namespace

JsonDocument::JsonDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

Decoded<JsonDocument> JsonDocument::parse(std::string_view text) {
  auto impl = std::make_unique<Impl>();
  simdjson::dom::element root;
  const auto error = threadParser()
                         .parse_into_document(impl->document,
                                              reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size(), /*realloc_if_needed=*/true)
                         .get(root);
  if (error != simdjson::SUCCESS) {
    return JsonError{JsonError::Kind::invalidJson, "", simdjson::error_message(error)};
  }
  return JsonDocument(std::move(impl));
}

JsonValue JsonDocument::root() const {
  const simdjson::dom::element root = impl_->document.root();
  JsonValue::Raw raw;
  std::memcpy(&raw, static_cast<const void*>(&root), sizeof raw);
  return JsonValue(raw);
}

}  // namespace halvoran::json
