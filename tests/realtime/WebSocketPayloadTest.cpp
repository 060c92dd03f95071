/*
 * Tests how realtime frames decode into WebSocketPayload and what layout outgoing frames have.
 * fromText parses JSON text into a shared document and passes the root's channel, event and data
 * members to WebSocketPayload::make. The table tests then check which frames yield a payload, and
 * what action and message id each carries. Event and action texts are checked in both directions,
 * from text to enum and from enum back to text. Outgoing typing, publish and subscribe frames are
 * parsed back with boost::json so their keys and values can be compared.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "model/json/JsonDocument.h"
#include "realtime/WebSocketPayload.h"
#include "support/Layers.h"

namespace halvoran::test_support {
namespace {

// Unparsable text gives nullopt here; otherwise make decides, and it also receives members that
// are absent from the root.
std::optional<WebSocketPayload> fromText(std::string_view text) {
  auto parsed = json::JsonDocument::parse(text);
  if (!parsed) return std::nullopt;
  // make gets the owning document along with the three members read from its root.
  auto document = std::make_shared<const json::JsonDocument>(std::move(parsed).value());
  const auto root = document->root();
  return WebSocketPayload::make(document, root.member("channel"), root.member("event"),
                                root.member("data"));
}

using Event = WebSocketPayload::Event;
using Action = WebSocketPayload::Action;

TEST(WebSocketPayloadTest, EventTextsMapExactly) {
  // Matching is exact and case-sensitive, so "Message:Added" and the empty text both give unknown.
  const std::pair<const char*, Event> cases[] = {
      {"message:added", Event::messageAdded},
      {"encounter:updated", Event::encounterUpdated},
      {"encounter:destroyed", Event::encounterDestroyed},
      {"message:typing", Event::messageTyping},
      {"video:now", Event::videoNow},
      {"benefits:updated", Event::benefitsUpdated},
      {"benefits:rte-failure", Event::benefitsRTEFailure},
      {"plan:started", Event::planStarted},
      {"in_app_notification", Event::inAppNotification},
      {"unknown", Event::unknown},
      {"Message:Added", Event::unknown},
      {"", Event::unknown},
  };
  for (const auto& [text, event] : cases) {
    EXPECT_EQ(WebSocketPayload::eventOf(text), event) << text;
    // Only known events are checked back to their wire text, because several texts map to unknown.
    if (event != Event::unknown) {
      EXPECT_EQ(WebSocketPayload::wireText(event), text);
    }
  }
  // actionOf is case-sensitive too, and text() gives the enum's name rather than the wire phrase.
  EXPECT_EQ(WebSocketPayload::actionOf("provider delete message"), Action::providerDeletedMessage);
  EXPECT_EQ(WebSocketPayload::actionOf("Provider delete message"), Action::unknown);
  EXPECT_EQ(WebSocketPayload::text(Action::providerDeletedMessage), "providerDeletedMessage");
}

// Each frame: whether it makes a payload, and then its action and message id.
TEST(WebSocketPayloadTest, FramesDecodeFieldByField) {
  struct Case {
    const char* frame;
    bool payload;
    std::optional<Action> action;
    std::optional<std::int64_t> messageId;
  };
  // A payload needs a string channel, a string event and object data, though any event text such
  // as "x" still counts; action comes from a string data.meta.action, and an integer message_id is
  // read only beside such an action.
  const Case cases[] = {
      {R"({"channel":"c","event":"video:now","data":{}})", true, {}, {}},
      {R"({"channel":"c","event":"video:now"})", false, {}, {}},
      {R"({"channel":"c","event":"video:now","data":[]})", false, {}, {}},
      {R"({"channel":"c","event":7,"data":{}})", false, {}, {}},
      {R"({"channel":1,"event":"video:now","data":{}})", false, {}, {}},
      {R"({"event":"video:now","data":{}})", false, {}, {}},
      {R"({"channel":"c","event":"x","data":{"meta":{"action":"provider delete message"}}})",
       true,
       Action::providerDeletedMessage,
       {}},
      {R"({"channel":"c","event":"x","data":{"meta":{"message_id":7}}})", true, {}, {}},
      {R"({"channel":"c","event":"x","data":{"meta":{"action":"other","message_id":7}}})", true,
       Action::unknown, 7},
      {R"({"channel":"c","event":"x","data":{"meta":{"action":1,"message_id":7}}})", true, {}, {}},
      {R"({"channel":"c","event":"x","data":{"meta":{"action":"other","message_id":"7"}}})",
       true,
       Action::unknown,
       {}},
      {R"({"channel":"c","event":"x","data":{"meta":"provider delete message"}})", true, {}, {}},
  };
  for (const auto& c : cases) {
    const auto payload = fromText(c.frame);
    ASSERT_EQ(payload.has_value(), c.payload) << c.frame;
    // With no payload there are no fields to compare.
    if (!payload) continue;
    EXPECT_EQ(payload->action, c.action) << c.frame;
    EXPECT_EQ(payload->messageId, c.messageId) << c.frame;
  }
}

TEST(WebSocketPayloadTest, OutgoingFramesHaveTheirLayout) {
  // Quotes in the name check that the name is escaped inside the data object.
  const auto typing = typingPayload("s1", "Ann \"A\"");
  ASSERT_TRUE(typing);
  const auto first = boost::json::parse(*publishFrame(*typing)).as_object();
  // A second frame from the same payload is used to compare ids.
  const auto second = boost::json::parse(*publishFrame(*typing)).as_object();
  ASSERT_EQ(first.size(), 1u);
  const auto& list = first.at("publish").as_array();
  ASSERT_EQ(list.size(), 1u);
  const auto& dictionary = list[0].as_object();
  // Exactly channel, event, data and id, with the stream id prefixed by "stream:".
  EXPECT_EQ(dictionary.size(), 4u);
  EXPECT_EQ(dictionary.at("channel"), "stream:s1");
  EXPECT_EQ(dictionary.at("event"), "message:typing");
  EXPECT_EQ(dictionary.at("data"), (boost::json::object{{"name", "Ann \"A\""}}));
  const auto& id = dictionary.at("id").as_string();
  // The id has 36 characters and none of the lowercase letters a–f.
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(std::string(id).find_first_of("abcdef"), std::string::npos);
  // Each publishFrame call makes a fresh id.
  EXPECT_NE(id, second.at("publish").as_array()[0].as_object().at("id").as_string());

  // Subscribe is one object whose "subscribe" key lists the channels in the given order.
  const auto subscribe = boost::json::parse(*subscribeFrame({"stream:a", "stream:b"}));
  EXPECT_EQ(subscribe, (boost::json::object{{"subscribe", {"stream:a", "stream:b"}}}));
}

}  // namespace
}  // namespace halvoran::test_support
