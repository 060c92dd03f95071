/*
 * Tests ObjectReader, the chained reader that records use in fromJson. Each call reads one key
 * into a field, the first failure is kept and later calls read nothing, and finish() yields either
 * the record or that failure. Leaf and Sample are sample records covering every reading mode. The
 * tests pin the key rules for each mode, error paths through nested records and lists, lookup
 * across object sizes and repeated keys, byte-exact key matching, and the RawValues table behind
 * enumeration fields.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/json/Decode.h"
#include "model/json/ObjectReader.h"
#include "support/Layers.h"

namespace halvoran::model::json {

// unknown has no row in the table, so it has no raw text and serves as the default when nothing is
// read.
enum class Colour { red, green, unknown };
template <>
struct RawValues<Colour> {
  static constexpr std::array table{std::pair{Colour::red, std::string_view("red")},
                                    std::pair{Colour::green, std::string_view("green")}};
};

namespace {

struct Leaf {
  std::int64_t id = 0;
  std::string name;
  static Decoded<Leaf> fromJson(const JsonValue& value) {
    Leaf leaf;
    ObjectReader in(value);
    // id must be present and non-null; name may be absent or null and then stays empty.
    in.required("id", leaf.id).optional("name", leaf.name);
    return in.finish(std::move(leaf));
  }
};

struct Sample {
  std::int64_t id = 0;
  std::string name = "default";
  std::optional<std::string> nickname;
  bool active = false;
  double score = -1;
  Colour colour = Colour::unknown;
  std::vector<Leaf> leaves;
  std::shared_ptr<const Leaf> owner;

  static Decoded<Sample> fromJson(const JsonValue& value) {
    Sample s;
    ObjectReader in(value);
    // As the cases below show, required fails on a missing key, a null or a wrong type. optional
    // keeps the field's default on a missing key or null but fails on a wrong type. lenient also
    // keeps the default on a wrong type. enumeration fails on a non-string but falls back to
    // Colour::red on unrecognised text.
    in.required("id", s.id)
        .optional("name", s.name)
        .optional("nickname", s.nickname)
        .lenient("active", s.active)
        .optional("score", s.score)
        .enumeration("colour", s.colour, Colour::red)
        .optional("leaves", s.leaves)
        .optional("owner", s.owner);
    return in.finish(std::move(s));
  }
  // decodeBody<Sample> on an empty body yields this value, which the test below checks by its
  // name.
  static Sample empty() {
    Sample s;
    s.name = "empty";
    return s;
  }
};

TEST(ObjectReader, AppliesTheKeyRules) {
  struct Case {
    const char* json;
    bool ok;
    JsonError::Kind kind;
    std::string path;
  };
  // Paths join keys with dots and give list positions in brackets, as in leaves[1].id. A root that
  // is not an object fails with an empty path.
  const Case cases[] = {
      {R"({"id":1})", true, {}, ""},
      {R"({"id":1.0,"name":null,"nickname":null,"active":null,"leaves":null})", true, {}, ""},
      {R"({"id":1,"extra":{"deep":[1,2]}})", true, {}, ""},
      {R"({"name":"x"})", false, JsonError::Kind::keyNotFound, "id"},
      {R"({"id":null})", false, JsonError::Kind::valueNotFound, "id"},
      {R"({"id":"1"})", false, JsonError::Kind::typeMismatch, "id"},
      {R"({"id":1.5})", false, JsonError::Kind::typeMismatch, "id"},
      {R"({"id":1,"name":7})", false, JsonError::Kind::typeMismatch, "name"},
      {R"({"id":1,"active":"yes"})", true, {}, ""},  // lenient: wrong type keeps the default
      {R"({"id":1,"colour":5})", false, JsonError::Kind::typeMismatch, "colour"},
      {R"({"id":1,"leaves":[{"id":1},{"name":"no id"}]})", false, JsonError::Kind::keyNotFound,
       "leaves[1].id"},
      {R"({"id":1,"owner":{"id":"x"}})", false, JsonError::Kind::typeMismatch, "owner.id"},
      {R"({"id":1,"leaves":{}})", false, JsonError::Kind::typeMismatch, "leaves"},
      {R"({})", false, JsonError::Kind::keyNotFound, "id"},
      {R"([{"id":1}])", false, JsonError::Kind::notObject, ""},
      {R"([])", false, JsonError::Kind::notObject, ""},
      {R"("id")", false, JsonError::Kind::notObject, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto decoded = decode<Sample>(c.json);
    ASSERT_EQ(decoded.ok(), c.ok) << (decoded.ok() ? "" : decoded.error().description());
    if (!c.ok) {
      EXPECT_EQ(decoded.error().kind, c.kind);
      EXPECT_EQ(decoded.error().path, c.path);
    }
  }
}

TEST(ObjectReader, FillsFieldsAndKeepsDefaults) {
  const auto full = decode<Sample>(
      R"({"id":7,"name":"n","nickname":"nick","active":true,"score":2,"colour":"green",
          "leaves":[{"id":1,"name":"a"},{"id":2}],"owner":{"id":9}})");
  ASSERT_TRUE(full.ok()) << full.error().description();
  EXPECT_EQ(full->id, 7);
  EXPECT_EQ(full->name, "n");
  EXPECT_EQ(full->nickname, "nick");
  EXPECT_TRUE(full->active);
  EXPECT_EQ(full->score, 2.0);
  EXPECT_EQ(full->colour, Colour::green);
  ASSERT_EQ(full->leaves.size(), 2u);
  EXPECT_EQ(full->leaves[1].id, 2);
  EXPECT_EQ(full->owner->id, 9);

  // Enumeration text is matched case-sensitively: Green is not green, so the fallback applies.
  const auto bare = decode<Sample>(R"({"id":7,"name":null,"colour":"Green"})");
  ASSERT_TRUE(bare.ok());
  EXPECT_EQ(bare->name, "default");
  EXPECT_EQ(bare->nickname, std::nullopt);
  EXPECT_EQ(bare->colour, Colour::red);  // unrecognised text: the field's fallback
  EXPECT_EQ(bare->owner, nullptr);
  EXPECT_TRUE(bare->leaves.empty());
}

TEST(ObjectReader, EmptyBodyGivesTheEmptyValueAndOtherBodiesDecode) {
  EXPECT_EQ(decodeBody<Sample>("")->name, "empty");
  EXPECT_EQ(decodeBody<Leaf>("")->id, 0);
  // Only a fully empty body takes the empty value; whitespace alone is parsed and fails as invalid
  // JSON.
  EXPECT_EQ(decodeBody<Sample>(" ").error().kind, JsonError::Kind::invalidJson);
  EXPECT_EQ(decodeBody<Sample>(R"({"id":3})")->id, 3);
  EXPECT_EQ(decodeBody<std::vector<Leaf>>(R"([{"id":3}])")->size(), 1u);
}

TEST(ObjectReader, FirstFailureSticks) {
  auto document = JsonDocument::parse(R"({"a":"x","b":1})");
  ObjectReader in(document->root());
  std::int64_t a = 0, b = 0;
  // a holds a string, so required fails at a. b is then skipped, and value() answers nothing
  // afterwards.
  in.required("a", a).required("b", b);
  EXPECT_EQ(in.error()->path, "a");
  EXPECT_EQ(b, 0);  // nothing is read after the failure
  EXPECT_FALSE(in.value("b"));
}

// Keys of every shape the lookup tells apart by different means: short ones, ones that share
// their first or last eight bytes, and long ones that differ only in the middle.
std::string keyFor(std::size_t i) {
  const std::string n = std::to_string(i);
  // Because i % 5 picks the shape, any five consecutive indexes cover all five shapes. The default
  // case pads with between zero and seven x's.
  switch (i % 5) {
    case 0:
      return "k" + n;
    case 1:
      return "member_name_" + n;
    case 2:
      return n + "_name_member";
    case 3:
      return "prefix__" + n + "__suffix_long_key";
    default:
      return std::string(i % 8, 'x') + n;
  }
}

// An object of `count` members (member i holds i), with keys 0 and count/2 repeated at the end
// holding -1.
std::string objectText(std::size_t count) {
  std::string text = "{";
  const auto add = [&](const std::string& key, long value) {
    if (text.size() > 1) text += ",";
    text += "\"" + key + "\":" + std::to_string(value);
  };
  for (std::size_t i = 0; i < count; ++i) add(keyFor(i), long(i));
  // The repeats at the end hold -1, so reading i instead proves that the first occurrence of a key
  // wins.
  add(keyFor(0), -1);
  add(keyFor(count / 2), -1);
  return text + "}";
}

TEST(ObjectReader, FindsEveryKeyAndTheFirstOfRepeatsWhateverTheSize) {
  // Objects of count + 2 members: 8|9, 24|25 and 32|33 are where the reader changes how it
  // holds and looks up keys.
  for (const std::size_t count : {1u, 3u, 6u, 7u, 13u, 22u, 23u, 30u, 31u, 40u}) {
    SCOPED_TRACE(count);
    auto document = JsonDocument::parse(objectText(count));
    ASSERT_TRUE(document.ok());
    ObjectReader in(document->root());
    // Asked backwards and then forwards, so no order of asking is favoured.
    for (std::size_t pass = 0; pass < 2; ++pass) {
      for (std::size_t j = 0; j < count; ++j) {
        const std::size_t i = pass == 0 ? count - 1 - j : j;
        std::int64_t value = -2;
        in.required(keyFor(i), value);
        EXPECT_EQ(value, std::int64_t(i)) << keyFor(i);
      }
    }
    // Fragments and prefixes of real keys, numbers beyond any count used here, and the empty key:
    // none of them may match.
    for (const std::string_view absent : {"k", "member_name_", "member_name_999",
                                          "prefix__999__suffix_long_key", "_name_member", ""}) {
      EXPECT_FALSE(in.value(absent)) << absent;
    }
    // Misses from value() are not counted as failures.
    EXPECT_TRUE(in.ok());
  }
}

TEST(ObjectReader, MatchesKeysByteForByte) {
  auto document = JsonDocument::parse(
      R"({"":1,"a\u0000":2,"a":3,"\u00e9t\u00e9":4,"abcdefgh":5,"abcdefgi":6,"abcdefghi":7})");
  ASSERT_TRUE(document.ok());
  ObjectReader in(document->root());
  // Keys with embedded NUL bytes are built with explicit lengths, because a plain char pointer
  // would stop at the NUL. The abcdefg keys differ only at or after their eighth byte.
  const std::pair<std::string_view, std::optional<std::int64_t>> cases[] = {
      {std::string_view("", 0), 1},
      {std::string_view("a\0", 2), 2},
      {"a", 3},
      {"\xc3\xa9t\xc3\xa9", 4},
      {"abcdefgh", 5},
      {"abcdefgi", 6},
      {"abcdefghi", 7},
      {std::string_view("a\0\0", 3), std::nullopt},
      {"abcdefg", std::nullopt},
      {"abcdefghj", std::nullopt},
      {"A", std::nullopt},
      {"\xc3\xa9t", std::nullopt},
  };
  for (const auto& [key, expected] : cases) {
    SCOPED_TRACE(std::string(key));
    const auto value = in.value(key);
    ASSERT_EQ(value.has_value(), expected.has_value());
    if (expected) {
      EXPECT_EQ(value->integer(), *expected);
    }
  }
}

TEST(RawEnum, TableWorksBothWays) {
  // Lookup is case-exact in both directions, and a value that has no row in the table maps to
  // empty text.
  EXPECT_EQ(fromRaw<Colour>("green"), Colour::green);
  EXPECT_EQ(fromRaw<Colour>("GREEN"), std::nullopt);
  EXPECT_EQ(rawValue(Colour::red), "red");
  EXPECT_EQ(rawValue(Colour::unknown), "");
}

}  // namespace
}  // namespace halvoran::model::json
