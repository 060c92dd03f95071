#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace halvoran::json {

// The type of a JSON value as the decoding rules see it. `absent` stands for a missing key.
enum class JsonKind { absent, null, boolean, number, string, array, object };

std::string_view kindName(JsonKind kind);

class JsonArray;

// A cheap, copyable view of one value inside a parsed document (see JsonDocument). It is valid
// as long as the document lives. The typed readers apply the library's coercions, decided here
// once for every JSON the library reads:
// - an integer is read from any JSON number whose value is integral and in range (5 and 5.0 and
//   5e0 alike); 5.5 or 1e300 is not an integer;
// - a floating-point number is read from any JSON number;
// - a flag is read only from true and false; a number is never a flag and a flag never a number;
// - a text is read only from a JSON string; numbers are never turned into texts.
class JsonValue {
 public:
  JsonKind kind() const;
  bool isNull() const { return kind() == JsonKind::null; }
  bool isObject() const { return kind() == JsonKind::object; }
  bool isArray() const { return kind() == JsonKind::array; }

  std::optional<std::string_view> string() const;
  std::optional<std::int64_t> integer() const;
  std::optional<double> number() const;
  std::optional<bool> boolean() const;

  // A member of an object; absent when this is not an object or the key is not there. The key
  // is matched exactly (case-sensitive, whole text); when a key repeats, the first one counts.
  std::optional<JsonValue> member(std::string_view key) const;
  // The same, starting the search where `hint` says and leaving there the position after the
  // member found. Readers that ask for keys in the order the service sends them find each one
  // at once; any order still works. Start with a hint of 0.
  std::optional<JsonValue> member(std::string_view key, std::size_t& hint) const;
  // Every member of an object in document order; empty for anything else.
  std::vector<std::pair<std::string_view, JsonValue>> members() const;
  // The elements of an array; absent when this is not an array.
  std::optional<JsonArray> array() const;

  // Opaque storage for the parser's element handle (a document pointer and a tape index).
  struct Raw {
    const void* document = nullptr;
    std::size_t index = 0;
  };
  explicit JsonValue(Raw raw) : raw_(raw) {}
  Raw raw() const { return raw_; }

 private:
  Raw raw_;
};

// A view of a JSON array, iterable with a range-for.
class JsonArray {
 public:
  class Iterator {
   public:
    explicit Iterator(JsonValue::Raw position) : position_(position) {}
    JsonValue operator*() const { return JsonValue(position_); }
    Iterator& operator++();
    friend bool operator==(const Iterator& a, const Iterator& b) {
      return a.position_.document == b.position_.document && a.position_.index == b.position_.index;
    }

   private:
    JsonValue::Raw position_;
  };

  explicit JsonArray(JsonValue::Raw array) : array_(array) {}
  Iterator begin() const;
  Iterator end() const;
  std::size_t size() const;
  bool empty() const { return begin() == end(); }

 private:
  JsonValue::Raw array_;
};

}  // namespace halvoran::json
