#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"

namespace halvoran::model::json {

// How one C++ type is read from a JSON value. The primitive readers apply the coercions that
// JsonValue documents; records take part by declaring
//   static Decoded<Record> fromJson(const JsonValue&);
// Each reader returns the error, or nothing when `out` was filled. A null is a type mismatch
// here: null-as-absent is the keyed reader's business (ObjectReader), and std::optional's.
template <class T, class = void>
struct JsonRead;

std::optional<JsonError> mismatch(const JsonValue& value, std::string_view expected);

template <>
struct JsonRead<std::string> {
  static std::optional<JsonError> read(const JsonValue& value, std::string& out);
};
// A view of a text in the document, for reads that only look at it (dates, enumeration texts)
// and so need no copy. It is valid only as long as the document.
template <>
struct JsonRead<std::string_view> {
  static std::optional<JsonError> read(const JsonValue& value, std::string_view& out);
};
template <>
struct JsonRead<bool> {
  static std::optional<JsonError> read(const JsonValue& value, bool& out);
};
template <>
struct JsonRead<double> {
  static std::optional<JsonError> read(const JsonValue& value, double& out);
};
template <>
struct JsonRead<std::int64_t> {
  static std::optional<JsonError> read(const JsonValue& value, std::int64_t& out);
};

// Narrower integers: the value must also fit the type.
template <class I>
struct JsonRead<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> &&
                                    !std::is_same_v<I, std::int64_t>>> {
  static std::optional<JsonError> read(const JsonValue& value, I& out) {
    std::int64_t wide = 0;
    if (auto error = JsonRead<std::int64_t>::read(value, wide)) return error;
    if (!std::in_range<I>(wide)) return mismatch(value, "integer in range");
    out = static_cast<I>(wide);
    return std::nullopt;
  }
};

// Records.
template <class T>
struct JsonRead<T, std::void_t<decltype(T::fromJson(std::declval<const JsonValue&>()))>> {
  static std::optional<JsonError> read(const JsonValue& value, T& out) {
    auto decoded = T::fromJson(value);
    if (!decoded) return decoded.error();
    out = std::move(decoded).value();
    return std::nullopt;
  }
};

// Shared immutable records: decoded once, then shared by every holder.
template <class T>
struct JsonRead<std::shared_ptr<const T>> {
  static std::optional<JsonError> read(const JsonValue& value, std::shared_ptr<const T>& out) {
    if constexpr (requires { T::fromJson(value); }) {
      auto decoded = T::fromJson(value);
      if (!decoded) return decoded.error();
      out = std::make_shared<const T>(std::move(decoded).value());
    } else {
      T record{};
      if (auto error = JsonRead<T>::read(value, record)) return error;
      out = std::make_shared<const T>(std::move(record));
    }
    return std::nullopt;
  }
};

// An optional value: null reads as absent.
template <class T>
struct JsonRead<std::optional<T>> {
  static std::optional<JsonError> read(const JsonValue& value, std::optional<T>& out) {
    if (value.isNull()) {
      out.reset();
      return std::nullopt;
    }
    T inner{};
    if (auto error = JsonRead<T>::read(value, inner)) return error;
    out = std::move(inner);
    return std::nullopt;
  }
};

// The longest list read, far above any list the service sends. A record can take a thousand
// times the text of an empty object, so a longer list is refused before any of it is read.
inline constexpr std::size_t kMaxListLength = 100000;

// A list keeps the service's order; one bad element fails the whole list.
template <class T>
struct JsonRead<std::vector<T>> {
  static std::optional<JsonError> read(const JsonValue& value, std::vector<T>& out) {
    const auto array = value.array();
    if (!array) return mismatch(value, "array");
    if (array->size() > kMaxListLength) return mismatch(value, "array of at most 100000 items");
    std::vector<T> items;
    items.reserve(array->size());
    std::size_t index = 0;
    for (const JsonValue element : *array) {
      T item{};
      if (auto error = JsonRead<T>::read(element, item)) return error->at(index);
      items.push_back(std::move(item));
      ++index;
    }
    out = std::move(items);
    return std::nullopt;
  }
};

template <class T>
concept JsonReadable = requires(const JsonValue& v, T& out) {
  JsonRead<T>::read(v, out);
};

// Reads a whole value of type T.
template <JsonReadable T>
Decoded<T> readValue(const JsonValue& value) {
  T out{};
  if (auto error = JsonRead<T>::read(value, out)) return *std::move(error);
  return out;
}

}  // namespace halvoran::model::json
