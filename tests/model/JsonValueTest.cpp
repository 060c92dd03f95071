/*
 * Exercises the JSON layer from raw text up: JsonDocument::parse turns text into a document whose
 * root() yields JsonValue views, decode<T> and decodeBody<T> read typed values and records from
 * text, and JsonObject wraps a parsed object with per-key accessors. The tests pin which kinds
 * each accessor accepts, the size, depth and list-length limits and the errors they produce, exact
 * key matching with a lookup hint, and that parser buffers reused across parses on one thread
 * never disturb documents or values already handed out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/HIEConsentPatient.h"
#include "model/PatientGoals.h"
#include "model/json/Decode.h"
#include "model/json/JsonDocument.h"
#include "model/json/JsonObject.h"
#include "support/Layers.h"

namespace halvoran::model::json {
namespace {

// One row per input text: the expected kind and, for each accessor, the value it should yield, or
// nullopt where that accessor refuses the value.
struct CoercionCase {
  const char* json;
  JsonKind kind;
  std::optional<std::int64_t> integer;
  std::optional<double> number;
  std::optional<bool> boolean;
  std::optional<std::string> string;
};

TEST(JsonValue, CoercionsAreDecidedOnceForEveryReader) {
  // Integral-valued numbers, including 5.0, 5e0 and -0.0, also read as integers; fractions and
  // values outside the int64 range, such as 9223372036854775808 and 1e300, read only as doubles.
  // Strings, booleans and numbers never cross over, so "5" has no integer and "true" has no
  // boolean.
  const CoercionCase cases[] = {
      {"5", JsonKind::number, 5, 5.0, {}, {}},
      {"5.0", JsonKind::number, 5, 5.0, {}, {}},
      {"5e0", JsonKind::number, 5, 5.0, {}, {}},
      {"-0.0", JsonKind::number, 0, -0.0, {}, {}},
      {"5.5", JsonKind::number, {}, 5.5, {}, {}},
      {"1e300", JsonKind::number, {}, 1e300, {}, {}},
      {"9223372036854775807", JsonKind::number, INT64_MAX, 9223372036854775807.0, {}, {}},
      {"9223372036854775808", JsonKind::number, {}, 9223372036854775808.0, {}, {}},
      {"-9223372036854775808", JsonKind::number, INT64_MIN, -9223372036854775808.0, {}, {}},
      {"1", JsonKind::number, 1, 1.0, {}, {}},
      {"true", JsonKind::boolean, {}, {}, true, {}},
      {"false", JsonKind::boolean, {}, {}, false, {}},
      {"\"5\"", JsonKind::string, {}, {}, {}, "5"},
      {"\"true\"", JsonKind::string, {}, {}, {}, "true"},
      {"\"a\\u00e9\\n\"", JsonKind::string, {}, {}, {}, "a\xC3\xA9\n"},
      {"null", JsonKind::null, {}, {}, {}, {}},
      {"[]", JsonKind::array, {}, {}, {}, {}},
      {"{}", JsonKind::object, {}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto document = JsonDocument::parse(c.json);
    ASSERT_TRUE(document.ok()) << document.error().description();
    const JsonValue v = document->root();
    EXPECT_EQ(v.kind(), c.kind);
    EXPECT_EQ(v.integer(), c.integer);
    EXPECT_EQ(v.number(), c.number);
    EXPECT_EQ(v.boolean(), c.boolean);
    // Presence is compared apart from contents, so a string expected to be absent is never
    // dereferenced.
    EXPECT_EQ(v.string().has_value(), c.string.has_value());
    if (c.string) {
      EXPECT_EQ(*v.string(), *c.string);
    }
  }
}

TEST(JsonValue, NarrowIntegersMustFit) {
  // Narrow targets accept only values inside their range: int32 takes both of its extremes, while
  // 2147483648 for int32 and -1 for uint8 are type mismatches. 255.0 is integral, so it still fits
  // uint8.
  EXPECT_EQ(decode<std::int32_t>("2147483647").value(), 2147483647);
  // The minimum is spelled -2147483647 - 1 because 2147483648 on its own is not an int literal.
  EXPECT_EQ(decode<std::int32_t>("-2147483648").value(), -2147483647 - 1);
  EXPECT_EQ(decode<std::int32_t>("-5").value(), -5);
  EXPECT_EQ(decode<std::int32_t>("2147483648").error().kind, JsonError::Kind::typeMismatch);
  EXPECT_EQ(decode<std::uint8_t>("-1").error().kind, JsonError::Kind::typeMismatch);
  EXPECT_EQ(decode<std::uint8_t>("255.0").value(), 255);
}

TEST(JsonValue, InvalidTextFailsToParse) {
  // Covers empty text, an unclosed object, a member with no value, a trailing comma, a misspelled
  // literal, trailing content after a complete value, and a string holding a byte that is not
  // valid UTF-8. Each is reported as invalidJson rather than as a type error.
  for (const char* text : {"", "{", "{\"a\":}", "[1,]", "nul", "{\"a\":1} x", "\"\xff\""}) {
    SCOPED_TRACE(text);
    auto document = JsonDocument::parse(text);
    ASSERT_FALSE(document.ok());
    EXPECT_EQ(document.error().kind, JsonError::Kind::invalidJson);
  }
  // An empty view without storage behind it (no bytes, null pointer) fails the same way.
  EXPECT_EQ(JsonDocument::parse(std::string_view{}).error().kind, JsonError::Kind::invalidJson);
}

// Text that nests `depth` arrays inside an object member.
std::string nested(std::size_t depth) {
  // The surrounding object adds one level of its own, so nested(d) nests d + 1 containers in all.
  return R"({"data":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// kMaxDepth arrays inside the object are refused while kMaxDepth - 1 are read, so the accepted
// total is kMaxDepth levels, counting the object itself.
TEST(JsonDocument, OversizedOrOverNestedTextsEndInAnError) {
  const std::size_t over = JsonDocument::kMaxTextSize + 1;
  std::string hugeString = "\"" + std::string(over, 'x') + "\"";
  std::string hugeArray = "[0";
  // Grows two bytes at a time until the text reaches the size limit plus one; the closing bracket
  // then pushes it past the limit.
  for (std::size_t i = 0; hugeArray.size() < over; ++i) hugeArray += ",0";
  hugeArray += "]";
  const struct {
    const char* name;
    std::string text;
    std::string detail;
  } cases[] = {
      {"nested past the limit", nested(JsonDocument::kMaxDepth), "too deep"},
      {"nested a hundred thousand deep", nested(100000), "too deep"},
      {"huge string", hugeString, "text larger than 16777216 bytes"},
      {"huge array", hugeArray, "text larger than 16777216 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A real answer with a member that holds the trouble: refused as a whole, not read.
    const auto answer = decodeBody<PatientGoals>(c.text);
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error().kind, JsonError::Kind::invalidJson);
    // The detail names which limit was hit and is checked as a substring of the longer message.
    EXPECT_NE(answer.error().detail.find(c.detail), std::string::npos) << answer.error().detail;
  }
  // The limits themselves are readable: the deepest nesting and a text of the largest size.
  EXPECT_TRUE(JsonDocument::parse(nested(JsonDocument::kMaxDepth - 1)).ok());
  // Trimmed to kMaxTextSize - 1 bytes: the opening quote plus kMaxTextSize - 2 x's. The appended
  // closing quote makes a text of exactly kMaxTextSize bytes, and that is still accepted.
  hugeString.resize(JsonDocument::kMaxTextSize - 1);
  EXPECT_EQ(decode<std::string>(hugeString + "\"").value().size(), JsonDocument::kMaxTextSize - 2);
  // And the thread's parser still reads small texts after the refusals.
  EXPECT_EQ(decode<std::vector<std::int64_t>>("[1,2]").value(), (std::vector<std::int64_t>{1, 2}));
}

TEST(JsonRead, ListsPastTheLongestAreRefusedBeforeTheirItemsAreRead) {
  // A pharmacy search answer of empty objects: each becomes a whole record, so 16 MiB of them
  // took gigabytes before lists had a length limit.
  const auto answer = [](std::size_t count) {
    std::string text = R"({"data":[{})";
    for (std::size_t i = 1; i < count; ++i) text += ",{}";
    return text + "]}";
  };
  // Exactly kMaxListLength items decode. One more is refused as a typeMismatch at the list's own
  // path, data.
  EXPECT_EQ(decode<Pharmacies>(answer(kMaxListLength)).value().pharmacies.size(), kMaxListLength);
  const auto refused = decode<Pharmacies>(answer(kMaxListLength + 1));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind, JsonError::Kind::typeMismatch);
  EXPECT_EQ(refused.error().path, "data");
  EXPECT_EQ(refused.error().detail, "expected array of at most 100000 items, found array");
}

TEST(JsonValue, MembersMatchWholeKeysExactlyInAnyOrder) {
  auto document = JsonDocument::parse(R"({"a":1,"ab":2,"B":3,"b":4,"k\u0065y":5})");
  ASSERT_TRUE(document.ok());
  const JsonValue root = document->root();
  // The same hint variable is passed to every lookup below, so no result may depend on what
  // earlier calls did with it.
  std::size_t hint = 0;
  // Asked in reverse, repeated and interleaved: the hint never loses a key.
  EXPECT_EQ(root.member("key", hint)->integer(), 5);
  EXPECT_EQ(root.member("b", hint)->integer(), 4);
  EXPECT_EQ(root.member("a", hint)->integer(), 1);
  EXPECT_EQ(root.member("a", hint)->integer(), 1);
  EXPECT_EQ(root.member("B", hint)->integer(), 3);
  EXPECT_EQ(root.member("ab", hint)->integer(), 2);
  // Matching is case-sensitive and covers the whole key: no case folding, no prefix match, and no
  // trimming for the empty or padded key.
  EXPECT_FALSE(root.member("A", hint));
  EXPECT_FALSE(root.member("", hint));
  EXPECT_FALSE(root.member("a ", hint));
  EXPECT_EQ(root.members().size(), 5u);
}

TEST(JsonValue, ArraysIterateInOrder) {
  auto document = JsonDocument::parse(R"([1, [2, 3], {"x": 4}, "five"])");
  ASSERT_TRUE(document.ok());
  const auto array = document->root().array();
  ASSERT_TRUE(array);
  EXPECT_EQ(array->size(), 4u);
  std::vector<JsonKind> kinds;
  for (const JsonValue v : *array) kinds.push_back(v.kind());
  EXPECT_EQ(kinds,
            (std::vector{JsonKind::number, JsonKind::array, JsonKind::object, JsonKind::string}));
  // member() on an array yields nothing rather than failing.
  EXPECT_FALSE(document->root().member("x"));
  auto empty = JsonDocument::parse("[]");
  EXPECT_TRUE(empty->root().array()->empty());
}

// name is taken before the document is moved and before another parse runs on the same thread, and
// it must still read its original text.
TEST(JsonValue, ValuesOutliveAMovedDocument) {
  auto parsed = JsonDocument::parse(R"({"name":"Ada"})");
  ASSERT_TRUE(parsed.ok());
  const JsonValue name = *parsed->root().member("name");
  JsonDocument moved = std::move(parsed).value();
  auto other = JsonDocument::parse(R"({"name":"Bob"})");  // reuses the thread's parser
  EXPECT_EQ(*name.string(), "Ada");
  EXPECT_EQ(*other->root().member("name")->string(), "Bob");
}

TEST(JsonDocument, ParsesOneAfterAnotherOfAnySize) {
  // Buffers are reused from one parse to the next on a thread: texts that grow and shrink,
  // one too large to keep, a failure in between, and documents alive side by side.
  const auto arrayOf = [](std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) text += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
    return text + "]";
  };
  const std::size_t sizes[] = {3, 2000, 10, 40000, 5};  // 40000 items: well over 128 KiB
  std::vector<JsonDocument> alive;
  for (const std::size_t count : sizes) {
    SCOPED_TRACE(count);
    auto document = JsonDocument::parse(arrayOf(count));
    ASSERT_TRUE(document.ok());
    // A failing parse between good ones must leave both the live document and later parses intact.
    EXPECT_FALSE(JsonDocument::parse("[1,").ok());
    const auto array = document->root().array();
    ASSERT_EQ(array->size(), count);
    std::size_t i = 0;
    for (const JsonValue item : *array) EXPECT_EQ(*item.string(), std::to_string(i++));
    // Only the ten-item document is kept. It stays alive through the later, larger parse and
    // through the failures.
    if (count == 10) alive.push_back(std::move(document).value());
  }
  // Kept while the others came and went.
  EXPECT_EQ(alive.front().root().array()->size(), 10u);
  EXPECT_EQ(*(*alive.front().root().array()->begin()).string(), "0");
}

// Typed accessors return nullopt whenever the member is missing, null or of another kind. read<T>
// turns those same cases into distinct error kinds, with the key as the path.
TEST(JsonObject, ReadsAFewMembersAndTellsTheirKinds) {
  auto parsed = JsonObject::parse(
      R"({"alg":"RS256","exp":1700000000,"ratio":0.5,"flag":true,"gone":null,"n":"42",
          "nested":{"k":"v"}})");
  ASSERT_TRUE(parsed.ok());
  const JsonObject& o = *parsed;
  EXPECT_EQ(o.string("alg"), "RS256");
  EXPECT_EQ(o.integer("exp"), 1700000000);
  EXPECT_EQ(o.number("ratio"), 0.5);
  // 0.5 has a fractional part, so integer() refuses it.
  EXPECT_EQ(o.integer("ratio"), std::nullopt);
  EXPECT_EQ(o.boolean("flag"), true);
  EXPECT_EQ(o.kind("n"), JsonKind::string);
  EXPECT_EQ(o.kind("exp"), JsonKind::number);
  EXPECT_EQ(o.integer("n"), std::nullopt);   // a numeric text is not a number
  EXPECT_EQ(o.string("exp"), std::nullopt);  // nor a number a text
  EXPECT_TRUE(o.isNull("gone"));
  EXPECT_EQ(o.string("gone"), std::nullopt);
  EXPECT_EQ(o.kind("missing"), JsonKind::absent);
  // keys() counts every top-level member, the null one included, and none of the members inside
  // nested.
  EXPECT_EQ(o.keys().size(), 7u);
  EXPECT_EQ(o.value("nested")->member("k")->string(), "v");

  EXPECT_EQ(o.read<std::string>("alg").value(), "RS256");
  EXPECT_EQ(o.read<std::string>("missing").error().kind, JsonError::Kind::keyNotFound);
  EXPECT_EQ(o.read<std::string>("gone").error().kind, JsonError::Kind::valueNotFound);
  const auto wrong = o.read<std::string>("exp");
  EXPECT_EQ(wrong.error().kind, JsonError::Kind::typeMismatch);
  EXPECT_EQ(wrong.error().path, "exp");
}

// Valid JSON of any other kind is notObject; text that does not parse at all stays invalidJson.
TEST(JsonObject, RejectsTextThatIsNotAnObject) {
  const std::pair<const char*, JsonError::Kind> cases[] = {
      {"[]", JsonError::Kind::notObject},       {"\"x\"", JsonError::Kind::notObject},
      {"null", JsonError::Kind::notObject},     {"12", JsonError::Kind::notObject},
      {"{\"a\"", JsonError::Kind::invalidJson}, {"", JsonError::Kind::invalidJson},
  };
  for (const auto& [text, kind] : cases) {
    SCOPED_TRACE(text);
    auto parsed = JsonObject::parse(text);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().kind, kind);
  }
}

}  // namespace
}  // namespace halvoran::model::json
