/*
 * Tests decoding of the API response envelopes: message and encounter pages with data and links,
 * the links value that is a whole number or a text, the profile answer that is itself a patient,
 * and the empty response. Shared JSON fixtures for a patient, an event and an encounter are put
 * together by page() into bodies. Each test decodes through json::decodeBody, where an empty body
 * decodes to the type's empty value rather than failing.
 */
#include <gtest/gtest.h>

#include "model/json/Decode.h"
#include "net/EmptyApiResponse.h"
#include "net/GetEncountersApiResponse.h"
#include "net/GetMessagesApiResponse.h"
#include "net/GetProfileApiResponse.h"
#include "support/Layers.h"

namespace halvoran {
namespace {

const std::string kPatient =
    R"({"id":7,"credential_id":70,"first_name":"Ada","last_name":"Lee","name":"Ada Lee",)"
    R"("type":"patient","profile_image_url":"","dob":"1990-01-01","gender":"female"})";
const std::string kEvent =
    R"({"id":5,"created_at":"2024-03-05T14:07:00Z","body":"hi","stream_id":"s1",)"
    R"("message_type":"message","metadata":{},"sender":{"id":1,"name":"Dr","type":"provider",)"
    R"("profile_image_url":"","initials":"D"}})";
const std::string kEncounter =
    R"({"id":"e1","created_at":"2024-03-05T14:07:00Z","last_updated_at":"2024-03-05T14:07:00Z",)"
    R"("state":"active","stream_id":"s1","patient":)" +
    kPatient + "}";

// Builds a page object, leaving out data or links when the text is empty. For example, page("",
// R"({"next":2})") gives {"links":{"next":2}}.
std::string page(const std::string& data, const std::string& links) {
  std::string out = "{";
  if (!data.empty()) out += R"("data":)" + data;
  if (!data.empty() && !links.empty()) out += ",";
  if (!links.empty()) out += R"("links":)" + links;
  return out + "}";
}

TEST(GetMessagesApiResponse, PagesDecodeByTheirLinks) {
  struct Case {
    std::string body;
    bool decodes;
    std::optional<std::size_t> events;
    std::optional<std::int64_t> nextPage;
  };
  const Case cases[] = {
      {page("[" + kEvent + "]", R"({"next":3})"), true, 1, 3},
      {page("[" + kEvent + "," + kEvent + "]", R"({"next":"3"})"), true, 2, std::nullopt},
      {page("[]", "{}"), true, 0, std::nullopt},
      {page("[]", R"({"next":null})"), true, 0, std::nullopt},
      {page("[]", R"({"next":2.5})"), true, 0, std::nullopt},
      {page("[]", R"({"next":4.0,"prev":{"x":[1]},"self":"/p/1"})"), true, 0, 4},
      {page("", R"({"next":2})"), true, std::nullopt, 2},
      {page("null", R"({"next":2})"), true, std::nullopt, 2},
      {page("[" + kEvent + "]", ""), false, {}, {}},
      {page("[]", "[]"), false, {}, {}},
      {page("[" + kEvent + R"(,{"id":"x"}])", "{}"), false, {}, {}},
      {"[]", false, {}, {}},
      {"not json", false, {}, {}},
  };
  for (const auto& c : cases) {
    const auto decoded = json::decodeBody<GetMessagesApiResponse>(c.body);
    ASSERT_EQ(decoded.ok(), c.decodes) << c.body;
    if (!decoded) continue;
    EXPECT_EQ(decoded->events.has_value(), c.events.has_value()) << c.body;
    if (decoded->events && c.events) {
      EXPECT_EQ(decoded->events->size(), *c.events) << c.body;
    }
    EXPECT_EQ(decoded->nextPage, c.nextPage) << c.body;
  }
  // An empty body decodes to a page with no events and no next page.
  const auto empty = json::decodeBody<GetMessagesApiResponse>("");
  ASSERT_TRUE(empty.ok());
  EXPECT_FALSE(empty->events.has_value());
  EXPECT_FALSE(empty->nextPage.has_value());
}

TEST(GetEncountersApiResponse, DataAndLinksAreRequired) {
  const std::pair<std::string, bool> cases[] = {
      {page("[" + kEncounter + "]", R"({"next":9})"), true},
      {page("", R"({"next":9})"), false},
      {page("null", "{}"), false},
      {page("[]", ""), false},
  };
  for (const auto& [body, decodes] : cases) {
    EXPECT_EQ(json::decodeBody<GetEncountersApiResponse>(body).ok(), decodes) << body;
  }
  const auto full = json::decodeBody<GetEncountersApiResponse>(cases[0].first);
  ASSERT_TRUE(full.ok());
  ASSERT_EQ(full->encounters.size(), 1U);
  EXPECT_EQ(full->nextPage, 9);
  // An empty body still decodes, with an empty encounter list.
  EXPECT_TRUE(json::decodeBody<GetEncountersApiResponse>("")->encounters.empty());
}

TEST(LinksValue, WholeNumbersOrTexts) {
  const std::pair<std::string, LinksValue> cases[] = {
      {"3", {3, std::nullopt}},
      {"3.0", {3, std::nullopt}},
      {R"("3")", {std::nullopt, "3"}},
      {"2.5", {}},
      {"null", {}},
      {"true", {}},
      {"[1]", {}},
      {R"({"a":1})", {}},
  };
  for (const auto& [text, expected] : cases) {
    const auto decoded = json::decode<LinksValue>(text);
    ASSERT_TRUE(decoded.ok()) << text;
    EXPECT_EQ(*decoded, expected) << text;
  }
}

TEST(GetProfileApiResponse, TheWholeAnswerIsThePatient) {
  std::string dependentType = kPatient;
  // 16 is the length of "type":"patient", so only that pair is replaced and the rest of the
  // patient stays intact.
  dependentType.replace(dependentType.find(R"("type":"patient")"), 16, R"("type":"dependent")");
  const auto decoded = json::decodeBody<GetProfileApiResponse>(dependentType);
  ASSERT_TRUE(decoded.ok()) << decoded.error().description();
  EXPECT_EQ(decoded->type, "dependent");
  ASSERT_TRUE(decoded->currentUser);
  EXPECT_EQ(decoded->currentUser->id, 7);
  EXPECT_EQ(decoded->currentUser->name, "Ada Lee");

  std::string untyped = kPatient;
  // 17 also takes the trailing comma, so removing the type still leaves valid JSON.
  untyped.replace(untyped.find(R"("type":"patient",)"), 17, "");
  EXPECT_FALSE(json::decodeBody<GetProfileApiResponse>(untyped).ok());
  // A type alone is not enough: the same object must decode as a full patient. A type that is not
  // a string fails too.
  EXPECT_FALSE(json::decodeBody<GetProfileApiResponse>(R"({"type":"patient"})").ok());
  EXPECT_FALSE(json::decodeBody<GetProfileApiResponse>(R"({"type":1})").ok());
  const auto empty = json::decodeBody<GetProfileApiResponse>("");
  ASSERT_TRUE(empty.ok());
  EXPECT_FALSE(empty->currentUser);
  // An empty body gives no user and an empty type.
  EXPECT_EQ(empty->type, "");
}

TEST(EmptyApiResponse, AnyJsonDocumentWillDo) {
  for (const char* body : {"{}", "[]", "null", R"({"a":[1,2]})", ""}) {
    EXPECT_TRUE(json::decodeBody<EmptyApiResponse>(body).ok()) << body;
  }
  // Any JSON value or an empty body is accepted; only text that is not JSON fails.
  EXPECT_FALSE(json::decodeBody<EmptyApiResponse>("<html>").ok());
}

}  // namespace
}  // namespace halvoran
