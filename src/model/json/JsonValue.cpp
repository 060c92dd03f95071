/*
 * Implements the value views over the parser's DOM. Each JsonValue, array iterator and key entry
 * is a bit copy of a parser handle (document pointer and tape index), and it is turned back into
 * that handle on every call, so the views hold no other state. The number readers decide the
 * integer and range coercions. Member lookups scan an object's members, optionally resuming from a
 * hint. copyMembers and copyKeys fill tables the caller provides, in document order, and return
 * the full member count so the caller can retry with more room.
 */
#include "model/json/JsonValue.h"

#include <simdjson.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace halvoran::model::json {
namespace dom = simdjson::dom;

namespace {

// dom::element, dom::array::iterator and our Raw are all {document pointer, tape index}; the
// handle is carried across the header as Raw and turned back here without touching the tree.
static_assert(sizeof(dom::element) == sizeof(JsonValue::Raw));
static_assert(sizeof(dom::array::iterator) == sizeof(JsonValue::Raw));
static_assert(sizeof(dom::object::iterator) == sizeof(JsonValue::Raw));
static_assert(std::is_trivially_copyable_v<dom::element>);
static_assert(std::is_trivially_copyable_v<dom::array::iterator>);

// Rebuilds a parser handle from its bytes; the asserts above keep the sizes equal. To must be
// default-constructible.
template <class To>
To from(JsonValue::Raw raw) {
  To out;
  std::memcpy(static_cast<void*>(&out), &raw, sizeof out);
  return out;
}

template <class From>
JsonValue::Raw toRaw(const From& from) {
  JsonValue::Raw raw;
  std::memcpy(&raw, static_cast<const void*>(&from), sizeof raw);
  return raw;
}

dom::element element(JsonValue::Raw raw) {
  return from<dom::element>(raw);
}

std::optional<std::int64_t> integralDouble(double d) {
  // 2^63 is exactly representable; anything at or above it does not fit.
  constexpr double kLimit = 9223372036854775808.0;
  // E.g. 5.0 gives 5, 5.5 fails the trunc test, NaN and infinities fail isfinite, and 1e300 fails
  // the limit. -2^63 passes, since it is the smallest int64.
  if (!std::isfinite(d) || d != std::trunc(d) || d >= kLimit || d < -kLimit) return std::nullopt;
  return static_cast<std::int64_t>(d);
}

}  // namespace

std::string_view kindName(JsonKind kind) {
  switch (kind) {
    case JsonKind::absent:
      return "absent";
    case JsonKind::null:
      return "null";
    case JsonKind::boolean:
      return "bool";
    case JsonKind::number:
      return "number";
    case JsonKind::string:
      return "string";
    case JsonKind::array:
      return "array";
    case JsonKind::object:
      return "object";
  }
  return "unknown";
}

JsonKind JsonValue::kind() const {
  // The parser's three number types all count as number, so 5 and 5.0 have the same kind.
  switch (element(raw_).type()) {
    case dom::element_type::ARRAY:
      return JsonKind::array;
    case dom::element_type::OBJECT:
      return JsonKind::object;
    case dom::element_type::INT64:
    case dom::element_type::UINT64:
    case dom::element_type::DOUBLE:
      return JsonKind::number;
    case dom::element_type::STRING:
      return JsonKind::string;
    case dom::element_type::BOOL:
      return JsonKind::boolean;
    case dom::element_type::NULL_VALUE:
      return JsonKind::null;
  }
  return JsonKind::null;
}

std::optional<std::string_view> JsonValue::string() const {
  std::string_view out;
  if (element(raw_).get_string().get(out) != simdjson::SUCCESS) return std::nullopt;
  return out;
}

std::optional<std::int64_t> JsonValue::integer() const {
  const dom::element e = element(raw_);
  switch (e.type()) {
    case dom::element_type::INT64:
      return std::int64_t(e.get_int64().value_unsafe());
    case dom::element_type::UINT64: {
      const std::uint64_t u = e.get_uint64().value_unsafe();
      // An unsigned value above INT64_MAX, such as 18446744073709551615, has no int64 form and
      // reads as absent.
      if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
      return std::int64_t(u);
    }
    case dom::element_type::DOUBLE:
      return integralDouble(e.get_double().value_unsafe());
    default:
      return std::nullopt;
  }
}

std::optional<double> JsonValue::number() const {
  const dom::element e = element(raw_);
  switch (e.type()) {
    case dom::element_type::INT64:
      return double(e.get_int64().value_unsafe());
    case dom::element_type::UINT64:
      // Large unsigned values round to the nearest double: 18446744073709551615 becomes
      // 18446744073709551616.0.
      return double(e.get_uint64().value_unsafe());
    case dom::element_type::DOUBLE:
      return e.get_double().value_unsafe();
    default:
      return std::nullopt;
  }
}

std::optional<bool> JsonValue::boolean() const {
  bool out = false;
  if (element(raw_).get_bool().get(out) != simdjson::SUCCESS) return std::nullopt;
  return out;
}

// A hint of 0 starts from the first member, so each call scans the object from its beginning.
std::optional<JsonValue> JsonValue::member(std::string_view key) const {
  std::size_t hint = 0;
  return member(key, hint);
}

std::optional<JsonValue> JsonValue::member(std::string_view key, std::size_t& hint) const {
  dom::object object;
  if (element(raw_).get_object().get(object) != simdjson::SUCCESS) return std::nullopt;
  const dom::object::iterator first = object.begin();
  const dom::object::iterator last = object.end();
  dom::object::iterator start = first;
  const JsonValue::Raw firstRaw = toRaw(first);
  // The hint is used only when it falls strictly inside this object's tape span; 0, or any hint
  // outside that span, starts from the first member.
  if (hint > firstRaw.index && hint < toRaw(last).index) {
    start = from<dom::object::iterator>(JsonValue::Raw{firstRaw.document, hint});
  }
  // Keys are compared as decoded texts, exactly and whole.
  auto scan = [&](dom::object::iterator it,
                  dom::object::iterator stop) -> std::optional<JsonValue> {
    for (; it != stop; ++it) {
      if (it.key() == key) {
        const dom::element value = it.value();
        // The hint becomes the position after the match, so asking for "a" then "b" in
        // {"a":1,"b":2} finds "b" on the first comparison of the second call.
        ++it;
        hint = toRaw(it).index;
        return JsonValue(toRaw(value));
      }
    }
    return std::nullopt;
  };
  if (auto found = scan(start, last)) return found;
  // Wraps round to the members before the hint, so keys asked for out of order are still found, at
  // the cost of a second pass.
  return scan(first, start);
}

std::vector<std::pair<std::string_view, JsonValue>> JsonValue::members() const {
  std::vector<std::pair<std::string_view, JsonValue>> out;
  dom::object object;
  if (element(raw_).get_object().get(object) != simdjson::SUCCESS) return out;
  // Keys are views into the document, valid only as long as it lives.
  out.reserve(object.size());
  for (const dom::key_value_pair field : object) {
    out.emplace_back(field.key, JsonValue(toRaw(field.value)));
  }
  return out;
}

std::size_t JsonValue::copyMembers(JsonMember* out, std::size_t capacity) const {
  dom::object object;
  if (element(raw_).get_object().get(object) != simdjson::SUCCESS) return 0;
  std::size_t count = 0;
  for (const dom::key_value_pair field : object) {
    // Members past capacity are counted but not written: an object of 5 members with capacity 3
    // fills 3 entries and returns 5.
    if (count < capacity) {
      out[count] = JsonMember{field.key, JsonValue(toRaw(field.value)),
                              field.value.type() == dom::element_type::NULL_VALUE};
    }
    ++count;
  }
  return count;
}

std::size_t JsonValue::copyKeys(JsonKey* out, std::size_t capacity) const {
  // A straight walk over the parser's tape, the same steps dom::object's iterator takes: an
  // object is its start word, then per member a key string and its value, then its end word.
  // Keys are read into the table in place, with no element handles built on the way.
  using simdjson::internal::tape_ref;
  using simdjson::internal::tape_type;
  const auto* document = static_cast<const dom::document*>(raw_.document);
  const tape_ref start(document, raw_.index);
  if (start.tape_ref_type() != tape_type::START_OBJECT) return 0;
  // The bound comes from the start word's matching brace, so the walk stops at the object's close.
  const std::size_t end = start.matching_brace_index() - 1;
  std::size_t count = 0;
  for (std::size_t i = raw_.index + 1; i < end; ++count) {
    const tape_ref key(document, i);
    const tape_ref value(document, i + 1);
    if (count < capacity) {
      const std::uint32_t size = key.get_string_length();
      const char* data = key.get_c_str();
      // The stored index is the value's tape position, which at() turns back into a JsonValue
      // without another lookup.
      out[count] = JsonKey{keyHead(data, size), data, size, static_cast<std::uint32_t>(i + 1),
                           value.tape_ref_type() == tape_type::NULL_VALUE};
    }
    // A nested object or array value is skipped whole, so i lands on the next key.
    i = value.after_element();
  }
  return count;
}

std::optional<JsonArray> JsonValue::array() const {
  if (element(raw_).type() != dom::element_type::ARRAY) return std::nullopt;
  return JsonArray(raw_);
}

JsonArray::Iterator& JsonArray::Iterator::operator++() {
  // Advances by converting to the parser's iterator and back, so a nested element is stepped over
  // whole.
  auto it = from<dom::array::iterator>(position_);
  ++it;
  position_ = toRaw(it);
  return *this;
}

JsonArray::Iterator JsonArray::begin() const {
  // begin, end and size each rebuild the array from the stored handle; array() builds a JsonArray
  // only after checking the type.
  const dom::array a = element(array_).get_array().value_unsafe();
  return Iterator(toRaw(a.begin()));
}

JsonArray::Iterator JsonArray::end() const {
  const dom::array a = element(array_).get_array().value_unsafe();
  return Iterator(toRaw(a.end()));
}

std::size_t JsonArray::size() const {
  return element(array_).get_array().value_unsafe().size();
}

}  // namespace halvoran::model::json
