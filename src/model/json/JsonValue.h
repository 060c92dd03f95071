#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace halvoran::model::json {

// The type of a JSON value as the decoding rules see it. `absent` stands for a missing key.
enum class JsonKind { absent, null, boolean, number, string, array, object };

std::string_view kindName(JsonKind kind);

class JsonArray;
struct JsonMember;
struct JsonKey;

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
  // Writes up to `capacity` members of an object into `out` and returns how many the object has
  // (0 for anything else); when that exceeds `capacity`, call again with more room.
  std::size_t copyMembers(JsonMember* out, std::size_t capacity) const;
  // The same as compact key entries for scanning many lookups (see JsonKey); the value of an
  // entry is `at(entry)`.
  std::size_t copyKeys(JsonKey* out, std::size_t capacity) const;
  // The value that `key`, taken from this value's document, points to.
  JsonValue at(const JsonKey& key) const;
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

// One member of an object: its key and value.
struct JsonMember {
  std::string_view key;
  JsonValue value{JsonValue::Raw{}};
  bool isNull = false;
};

// One member of an object in the form a keyed lookup compares fastest: the key's first bytes
// packed into one word (`keyHead`) beside its length, so most keys are told apart without
// touching their text. No member initialisers, so a table of them costs nothing to set up.
struct JsonKey {
  std::uint64_t head;
  const char* data;
  std::uint32_t size;
  std::uint32_t index;  // where the value is in the document
  bool isNull;

  std::string_view key() const { return {data, size}; }
};

// The first min(size, 8) bytes of a text as one little-endian word, zero-filled: equal texts have
// equal heads, and texts of up to 8 bytes are equal exactly when their heads and sizes are.
// Reads only the text's own bytes.
inline std::uint64_t keyHead(const char* data, std::size_t size) {
  static_assert(std::endian::native == std::endian::little);
  std::uint64_t head = 0;
  if (size >= 8) {
    std::memcpy(&head, data, 8);
  } else if (size >= 4) {
    std::uint32_t low = 0, high = 0;  // two overlapping loads cover 4 to 7 bytes
    std::memcpy(&low, data, 4);
    std::memcpy(&high, data + size - 4, 4);
    head = low | (std::uint64_t(high) << (8 * (size - 4)));
  } else {
    for (std::size_t i = 0; i < size; ++i) head |= std::uint64_t(std::uint8_t(data[i])) << (8 * i);
  }
  return head;
}

// The last eight bytes of a text of at least eight bytes, as one word.
inline std::uint64_t lastWord(const char* data, std::size_t size) {
  std::uint64_t word = 0;
  std::memcpy(&word, data + size - 8, 8);
  return word;
}

inline JsonValue JsonValue::at(const JsonKey& key) const {
  return JsonValue(Raw{raw_.document, key.index});
}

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

}  // namespace halvoran::model::json
