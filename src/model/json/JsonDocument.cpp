#include "model/json/JsonDocument.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace halvoran::model::json {

struct JsonDocument::Impl {
  simdjson::dom::document document;
};

namespace {

// The parser keeps only scratch buffers between parses (the parsed tree goes into each
// document), so one per thread is reused instead of growing a new one for every text.
simdjson::dom::parser& threadParser() {
  static_assert(JsonDocument::kMaxDepth == simdjson::DEFAULT_MAX_DEPTH);
  thread_local simdjson::dom::parser parser(JsonDocument::kMaxTextSize);
  return parser;
}

// A document's tree buffers are sized to its text, and texts are parsed one after another on a
// thread; so the last document given up on a thread is kept for the next parse there, which
// then skips its large allocations. The tree of a text takes about ten times its size, so only
// those of texts up to 128 KiB are kept.
constexpr std::size_t kKeptCapacity = std::size_t(128) << 10;

// The padded copy of the text that the parser reads (it reads a little past the end), reused
// between parses on a thread like the document; texts above the kept size get one of their own.
class PaddedText {
 public:
  // A copy of `text` followed by the parser's padding; null when the text is too large to keep.
  const std::uint8_t* copy(std::string_view text) {
    if (text.size() > kKeptCapacity) return nullptr;
    if (text.size() + simdjson::SIMDJSON_PADDING > capacity_) {
      capacity_ = std::max(text.size(), std::size_t(4096)) + simdjson::SIMDJSON_PADDING;
      buffer_ = std::make_unique<std::uint8_t[]>(capacity_);
    }
    std::memcpy(buffer_.get(), text.data(), text.size());
    return buffer_.get();
  }

 private:
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_ = 0;
};

// Set once the thread's kept state has gone at thread exit (plain flag: never destroyed).
thread_local bool keptGone = false;

struct KeptState {
  std::unique_ptr<JsonDocument::Impl> document;
  PaddedText text;
  ~KeptState() { keptGone = true; }
};

KeptState* keptState() {
  if (keptGone) return nullptr;
  thread_local KeptState kept;
  return &kept;
}

}  // namespace

JsonDocument::JsonDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonDocument::~JsonDocument() {
  if (!impl_ || impl_->document.capacity() > kKeptCapacity) return;
  if (KeptState* kept = keptState()) kept->document = std::move(impl_);
}

Decoded<JsonDocument> JsonDocument::parse(std::string_view text) {
  // An empty view may carry a null pointer, which the parser must never see.
  if (text.empty()) return JsonError{JsonError::Kind::invalidJson, "", "empty text"};
  if (text.size() > kMaxTextSize) {
    return JsonError{JsonError::Kind::invalidJson, "",
                     "text larger than " + std::to_string(kMaxTextSize) + " bytes"};
  }
  KeptState* kept = keptState();
  auto impl = kept && kept->document ? std::move(kept->document) : std::make_unique<Impl>();
  const std::uint8_t* padded = kept ? kept->text.copy(text) : nullptr;
  const bool copyText = padded == nullptr;
  if (copyText) padded = reinterpret_cast<const std::uint8_t*>(text.data());
  simdjson::dom::element root;
  const auto error =
      threadParser().parse_into_document(impl->document, padded, text.size(), copyText).get(root);
  if (error != simdjson::SUCCESS) {
    if (kept) kept->document = std::move(impl);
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

}  // namespace halvoran::model::json
