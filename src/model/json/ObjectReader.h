#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "model/json/Decoded.h"
#include "model/json/JsonRead.h"
#include "model/json/JsonValue.h"
#include "model/json/RawEnum.h"

namespace halvoran::json {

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
// path filled in. A value that is not an object fails at construction (`notObject`).
class ObjectReader {
 public:
  explicit ObjectReader(const JsonValue& value);

  bool ok() const { return !error_; }
  const std::optional<JsonError>& error() const { return error_; }

  // The key must be present, not null and of the right type.
  template <JsonReadable T>
  ObjectReader& required(std::string_view key, T& out) {
    if (auto value = present(key, true)) readInto(key, *value, out);
    return *this;
  }

  // An absent or null key leaves `out` as it is; a value of the wrong type fails.
  template <JsonReadable T>
  ObjectReader& optional(std::string_view key, T& out) {
    if (auto value = present(key, false)) readInto(key, *value, out);
    return *this;
  }

  // As optional(), but a value of the wrong type also leaves `out` as it is.
  template <JsonReadable T>
  ObjectReader& lenient(std::string_view key, T& out) {
    if (auto value = present(key, false)) {
      T read{};
      if (!JsonRead<T>::read(*value, read)) out = std::move(read);
    }
    return *this;
  }

  // A text mapped to a case; an absent, null or unrecognised text gives `fallback`. A value that
  // is not a text fails, unless `lenientType` is set (then it also gives `fallback`).
  template <RawEnum E>
  ObjectReader& enumeration(std::string_view key, E& out, E fallback, bool lenientType = false) {
    out = fallback;
    std::optional<std::string> text;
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
  std::optional<JsonValue> value(std::string_view key);

  // Records a failure of the caller's own check on `key`.
  void fail(std::string_view key, JsonError error);

  template <class T>
  Decoded<T> finish(T value) const {
    if (error_) return *error_;
    return value;
  }

 private:
  // The value of `key` when it should be read: absent when the reader has failed, or when the
  // key is absent or null (which fails a required read).
  std::optional<JsonValue> present(std::string_view key, bool required);

  template <class T>
  void readInto(std::string_view key, const JsonValue& value, T& out) {
    if (auto error = JsonRead<T>::read(value, out)) fail(key, *std::move(error));
  }

  JsonValue object_;
  std::size_t hint_ = 0;
  std::optional<JsonError> error_;
};

}  // namespace halvoran::json
