#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/json/Decoded.h"
#include "model/json/JsonRead.h"
#include "model/json/JsonValue.h"
#include "model/json/RawEnum.h"

namespace halvoran::model::json {

// A key to look up in an object, with its first and last eight bytes as words worked out where it
// is made: for the literal keys that decoders name, the compiler folds them into constants.
class ObjectKey {
 public:
  ObjectKey(const char* text) : ObjectKey(std::string_view(text)) {}         // NOLINT: implicit
  ObjectKey(const std::string& text) : ObjectKey(std::string_view(text)) {}  // NOLINT: implicit
  ObjectKey(std::string_view text)                                           // NOLINT: implicit
      : text_(text),
        head_(keyHead(text.data(), text.size())),
        tail_(text.size() > 8 ? lastWord(text.data(), text.size()) : 0) {}

  std::string_view text() const { return text_; }
  std::uint64_t head() const { return head_; }
  // The last eight bytes of a key longer than eight (0 otherwise).
  std::uint64_t tail() const { return tail_; }

 private:
  std::string_view text_;
  std::uint64_t head_;
  std::uint64_t tail_;
};

// The keyed reader that record decoders are written in: one line per key, in decoding order.
//
//   ObjectReader in(value);
//   in.required("id", r.id)
//     .optional("name", r.name)            // absent or null: keeps the default
//     .lenient("count", r.count)           // absent, null or wrong type: keeps the default
//     .enumeration("type", r.type, UserType::patient);
//   return in.finish(std::move(r));
//
// The first failure sticks: later reads do nothing and finish() gives that error, with the key
// path filled in. A value that is not an object fails at construction (`notObject`), and so does a
// record nested inside more than kMaxDepth others on the same thread (`nestedTooDeep`): records
// decode recursively, and a deep enough answer would otherwise exhaust the thread's stack.
class ObjectReader {
 public:
  static constexpr int kMaxDepth = 32;

  explicit ObjectReader(const JsonValue& value);
  ~ObjectReader();
  ObjectReader(const ObjectReader&) = delete;
  ObjectReader& operator=(const ObjectReader&) = delete;

  bool ok() const { return !error_; }
  const std::optional<JsonError>& error() const { return error_; }

  // The key must be present, not null and of the right type.
  template <JsonReadable T>
  ObjectReader& required(const ObjectKey& key, T& out) {
    if (auto value = present(key, true)) readInto(key.text(), *value, out);
    return *this;
  }

  // An absent or null key leaves `out` as it is; a value of the wrong type fails.
  template <JsonReadable T>
  ObjectReader& optional(const ObjectKey& key, T& out) {
    if (auto value = present(key, false)) readInto(key.text(), *value, out);
    return *this;
  }

  // As optional(), but a value of the wrong type also leaves `out` as it is.
  template <JsonReadable T>
  ObjectReader& lenient(const ObjectKey& key, T& out) {
    if (auto value = present(key, false)) {
      T read{};
      if (!JsonRead<T>::read(*value, read)) out = std::move(read);
    }
    return *this;
  }

  // A text mapped to a case; an absent, null or unrecognised text gives `fallback`. A value that
  // is not a text fails, unless `lenientType` is set (then it also gives `fallback`).
  template <RawEnum E>
  ObjectReader& enumeration(const ObjectKey& key, E& out, E fallback, bool lenientType = false) {
    out = fallback;
    std::optional<std::string_view> text;
    if (lenientType) {
      lenient(key, text);
    } else {
      optional(key, text);
    }
    if (text) out = fromRaw<E>(*text).value_or(fallback);
    return *this;
  }

  // The raw value under `key` for reads the helpers above do not cover (absent when the key is
  // missing or the reader has already failed). Null is returned as a null value.
  std::optional<JsonValue> value(const ObjectKey& key);

  // Records a failure of the caller's own check on `key`.
  void fail(std::string_view key, JsonError error);

  template <class T>
  Decoded<T> finish(T&& value) const {
    if (error_) return *error_;
    return Decoded<T>(std::forward<T>(value));
  }

 private:
  // The value of `key` when it should be read: absent when the reader has failed, or when the
  // key is absent or null (which fails a required read).
  std::optional<JsonValue> present(const ObjectKey& key, bool required);

  template <class T>
  void readInto(std::string_view key, const JsonValue& value, T& out) {
    if (auto error = JsonRead<T>::read(value, out)) fail(key, *std::move(error));
  }

  // present() never hands out a null, so an optional is read as its inner type (what
  // JsonRead<std::optional<T>> does for a value that is not null).
  template <class T>
  void readInto(std::string_view key, const JsonValue& value, std::optional<T>& out) {
    T inner{};
    if (auto error = JsonRead<T>::read(value, inner)) {
      fail(key, *std::move(error));
      return;
    }
    out = std::move(inner);
  }

  void indexKeys();
  bool enter();
  const JsonKey* find(const ObjectKey& key) const;

  // The object's members, read once into a flat table, and for objects of middling size a small
  // open-addressing table over their keys, so that a lookup costs about one comparison whatever
  // the order of the keys. Small objects are scanned (as are very large, rare ones). The tables
  // are left unset until filled; only their filled part is ever read.
  static constexpr std::size_t kInline = 24;
  static constexpr std::size_t kScanned = 8;   // up to this many members: scanned
  static constexpr std::size_t kIndexed = 32;  // up to this many members: indexed
  static constexpr std::size_t kSlots = 64;    // a power of two, twice kIndexed
  std::array<JsonKey, kInline> inline_;
  std::vector<JsonKey> overflow_;
  const JsonKey* members_ = nullptr;
  std::size_t count_ = 0;
  std::array<std::uint8_t, kSlots> slots_;  // member index + 1; 0 marks a free slot
  JsonValue object_{JsonValue::Raw{}};
  std::optional<JsonError> error_;
};

}  // namespace halvoran::model::json
