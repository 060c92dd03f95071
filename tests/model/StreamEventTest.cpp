/*
 * Checks how stream events decode from JSON and how the metadata variant is chosen from the
 * message type and payload. It also covers how events compare and describe themselves, and how
 * StreamEventLookup keeps a single entry per event. Each decode gives an event a fresh localId
 * alongside its server id. The lookup tests follow a local event as it is replaced by the
 * service's copy and then by refetches, and check that a copied lookup is untouched when the
 * original changes. Per-stream list order is compared with sortedList, a full rebuild by sorting,
 * after each listed change and over a seeded run of random changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "model/Patient.h"
#include "model/StreamEvent.h"
#include "model/StreamEventLookup.h"
#include "model/json/Decode.h"
#include "support/Layers.h"
#include "support/model/Fixtures.h"
#include "support/model/JsonEdit.h"
#include "support/model/TestDates.h"

namespace halvoran {
namespace {

using namespace testing_support;
using fixtures::kEvent;

// The position comes from the id, not from the JSON. The localId is 36 characters long and differs
// on every decode of the same text.
TEST(StreamEvent, DecodesMessage) {
  const StreamEvent e = decodeOk<StreamEvent>(kEvent);
  EXPECT_EQ(e.id, 42);
  EXPECT_EQ(e.position, 42.0);  // "position" in the JSON is ignored
  EXPECT_EQ(e.createdAt, utc(2024, 3, 5, 14, 7));
  EXPECT_EQ(e.type, StreamEventType::message);
  EXPECT_EQ(e.author.name, "Dr Who");
  EXPECT_EQ(e.author.type, UserType::provider);
  EXPECT_EQ(e.author.role, ProviderRole::provider);
  EXPECT_EQ(e.author.pronouns, std::nullopt);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(e.metadata));
  EXPECT_EQ(e.localId.size(), 36u);
  EXPECT_NE(e.localId, decodeOk<StreamEvent>(kEvent).localId);
}

// Variant indexes are 0 for no content, 1 for an image and 2 for an action. An attachment yields
// image content only for the "Message" type, and the check is case-sensitive, so "message" gives
// none. An action must be known and come with Encounter or Universal.
TEST(StreamEvent, MetadataFollowsTheType) {
  const std::string attachment = R"({"size": 10, "type": "image/png", "url": "own",
      "thumb": {"size": 1, "type": "t", "url": "thumb"}, "large": {"size": 5, "type": "t", "url": "large"}})";
  const std::string videoNow = R"({"action": "video_now", "description": "Join"})";
  struct Case {
    const char* name;
    std::vector<JsonChange> changes;
    int content;  // variant index
  };
  const Case cases[] = {
      {"message with image", {{"attachment", attachment}}, 1},
      {"progress with image", {{"attachment", attachment}, {"message_type", "\"Progress\""}}, 0},
      {"encounter action", {{"message_type", "\"Encounter\""}, {"metadata", videoNow}}, 2},
      {"universal action", {{"message_type", "\"Universal\""}, {"metadata", videoNow}}, 2},
      {"encounter unknown action",
       {{"message_type", "\"Encounter\""}, {"metadata", R"({"action":"dance"})"}},
       0},
      {"lower-case type", {{"message_type", "\"message\""}, {"attachment", attachment}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeOk<StreamEvent>(kEvent, c.changes).metadata.index(), std::size_t(c.content));
  }
  const auto image = decodeOk<StreamEvent>(kEvent, {{"attachment", attachment}});
  // The display URL picks the large rendition over the attachment's own URL and its thumbnail.
  EXPECT_EQ(std::get<ImageAttachmentContent>(image.metadata).attachment->displayURL(), "large");
  const auto action =
      decodeOk<StreamEvent>(kEvent, {{"message_type", "\"Encounter\""}, {"metadata", videoNow}});
  const auto& content = std::get<ActionContent>(action.metadata);
  EXPECT_EQ(content.action, StreamEventAction::videoNow);
  EXPECT_EQ(content.description, "Join");
  EXPECT_EQ(content.actionButton, std::nullopt);
  // An unrecognised message type still decodes, with the type unknown.
  EXPECT_EQ(decodeOk<StreamEvent>(kEvent, {{"message_type", "\"Chat\""}}).type,
            StreamEventType::unknown);
}

// Only the exact lower-case "non-billable" sets the flag.
TEST(StreamEvent, NonBillableButtonsTranslationsAndDates) {
  EXPECT_TRUE(
      decodeOk<StreamEvent>(kEvent, {{"metadata", R"({"type":"non-billable"})"}}).isNonBillable);
  EXPECT_FALSE(
      decodeOk<StreamEvent>(kEvent, {{"metadata", R"({"type":"NON-BILLABLE"})"}}).isNonBillable);
  EXPECT_FALSE(decodeOk<StreamEvent>(kEvent).isNonBillable);

  // A created_at with fractional seconds does not parse, and falls back to a time no earlier than
  // the start of the test.
  const auto before = std::chrono::system_clock::now();
  const auto late = decodeOk<StreamEvent>(kEvent, {{"created_at", "\"2024-03-05T14:07:00.5Z\""}});
  EXPECT_GE(late.createdAt, before);

  // The unknown button action "fly" becomes unknown. The missing expiry falls back to a time at or
  // after the start of the test.
  const auto buttoned = decodeOk<StreamEvent>(
      kEvent,
      {{"message_type", "\"Universal\""},
       {"metadata", R"({"action": "goal", "action_button": {"action": "fly", "label": "Go"}})"}});
  const auto& button = *std::get<ActionContent>(buttoned.metadata).actionButton;
  EXPECT_EQ(button.action, ActionButtonAction::unknown);
  EXPECT_EQ(button.label, "Go");
  ASSERT_TRUE(button.expiresAt);
  EXPECT_GE(*button.expiresAt, before);

  // The translation's unparsable created_at "x" falls back the same way, while updated_at parses
  // normally.
  const auto translated = decodeOk<StreamEvent>(
      kEvent, {{"translated_message", R"({"id": 1, "body": "Hola", "created_at": "x",
                 "language_code": "es", "message_id": 42, "updated_at": "2024-03-05T14:07:00Z"})"},
               {"translate", "true"}});
  EXPECT_EQ(translated.translatedMessage->body, "Hola");
  EXPECT_EQ(translated.translatedMessage->updatedAt, utc(2024, 3, 5, 14, 7));
  EXPECT_GE(translated.translatedMessage->createdAt, before);
  EXPECT_EQ(translated.translate, true);
}

// sender.initials is required inside the nested sender. Nested records report paths such as
// encounter.created_at and attachment.thumb.size.
TEST(StreamEvent, RequiredKeysAndNestedRecords) {
  expectRequired<StreamEvent>(kEvent, {"id", "created_at", "body", "sender", "stream_id",
                                       "message_type", "metadata", "sender.initials"});
  EXPECT_EQ(decodeError<StreamEvent>(kEvent, {{"encounter", R"({"id":"e"})"}}).path,
            "encounter.created_at");
  EXPECT_EQ(decodeError<StreamEvent>(
                kEvent, {{"attachment", R"({"size":1,"type":"t","thumb":{"type":"t"}})"}})
                .path,
            "attachment.thumb.size");
  EXPECT_EQ(decodeError<StreamEvent>(kEvent, {{"body", "5"}}).kind,
            json::JsonError::Kind::typeMismatch);
}

// Each empty event gets its own localId, so two empties compare unequal. Its placeholder author
// has empty pronouns, while a decoded author has none.
TEST(StreamEvent, EmptyValueDescriptionAndIdentity) {
  const StreamEvent a = StreamEvent::empty();
  const StreamEvent b = StreamEvent::empty();
  EXPECT_NE(a.localId, b.localId);
  EXPECT_EQ(a.type, StreamEventType::unknown);
  EXPECT_EQ(a.author.name, "Unknown User");
  EXPECT_EQ(a.author.pronouns, "");
  EXPECT_EQ(a.position, 0.0);
  EXPECT_FALSE(a == b);
  EXPECT_EQ(json::decodeBody<StreamEvent>("")->id, 0);

  // A matching localId makes the decoded event equal to the local one. Two events with the same
  // localId and different server ids are unequal.
  StreamEvent server = decodeOk<StreamEvent>(kEvent);
  server.localId = a.localId;
  EXPECT_EQ(server, a);  // the service's copy of a local event
  StreamEvent other = server;
  other.id = 43;
  EXPECT_FALSE(server == other);  // same localId, different server ids

  // The description starts with "StreamEvent <" and lists position, id, localId and message in
  // that order.
  const std::string text = server.description();
  EXPECT_NE(text.find(">: Pos: 42.0, id: 42, localId: " + a.localId + ", message: Hello"),
            std::string::npos);
  EXPECT_EQ(text.rfind("StreamEvent <", 0), 0u);

  // Positions read as plain decimals, round ids included.
  const std::pair<double, const char*> positions[] = {
      {0.0, "0.0"}, {42.01, "42.01"}, {100000.0, "100000.0"}, {1e16, "1e+16"}};
  // Positions always show a decimal part, such as 0.0 or 100000.0, until they are large enough to
  // be written with an exponent, such as 1e+16.
  for (const auto& [position, written] : positions) {
    server.position = position;
    EXPECT_NE(server.description().find(std::string(">: Pos: ") + written + ", id: "),
              std::string::npos)
        << server.description();
  }
}

// Image contents compare by their attachment URL, and two unset URLs count as equal. Any content
// differs from the empty variant.
TEST(StreamEvent, ContentEqualityIsReflexiveAndImagesCompareByUrl) {
  const ActionContent action{StreamEventAction::dismiss, "d", std::nullopt};
  const EventContent x = action;
  EXPECT_EQ(x, x);
  auto image = [](std::optional<std::string> url) {
    auto a = std::make_shared<ImageAttachment>();
    a->url = std::move(url);
    return EventContent(ImageAttachmentContent{a});
  };
  EXPECT_EQ(image("u"), image("u"));
  EXPECT_EQ(image(std::nullopt), image(std::nullopt));
  EXPECT_FALSE(image("u") == image("v"));
  EXPECT_FALSE(image("u") == EventContent());
}

// hasSameAuthor requires both id and user type to match: id 12 as a provider matches the fixture's
// sender, and id 12 as a patient does not.
TEST(StreamEvent, AuthorsAndRows) {
  Patient patient;
  patient.id = 12;
  patient.type = UserType::provider;
  StreamEvent local = StreamEvent::empty();
  local.author = patient.asAuthor();
  const StreamEvent server = decodeOk<StreamEvent>(kEvent);
  EXPECT_TRUE(local.hasSameAuthor(server));  // same id and type
  patient.type = UserType::patient;
  local.author = patient.asAuthor();
  EXPECT_FALSE(local.hasSameAuthor(server));

  // Rows compare by kind, by event and by their flag.
  const auto shared = std::make_shared<const StreamEvent>(server);
  const StreamEventItem row = StreamEventRow{shared, true};
  EXPECT_EQ(row, (StreamEventItem(StreamEventRow{shared, true})));
  EXPECT_FALSE(row == (StreamEventItem(StreamEventRow{shared, false})));
  EXPECT_FALSE(row == (StreamEventItem(DateSeparatorRow{})));
}

// upsert returns true only when it adds a new event. The service's copy carrying the local event's
// localId replaces the local copy in place, and a later copy of the local event is refused.
TEST(StreamEventLookup, OneEventNeverStandsTwice) {
  StreamEventLookup lookup;
  auto local = std::make_shared<StreamEvent>(StreamEvent::empty());
  EXPECT_TRUE(lookup.upsert(local));
  EXPECT_FALSE(lookup.upsert(local));  // same local event again
  auto server = std::make_shared<StreamEvent>(decodeOk<StreamEvent>(kEvent));
  server->localId = local->localId;
  EXPECT_FALSE(lookup.upsert(server));  // replaces the local copy
  EXPECT_EQ(lookup.size(), 1u);
  EXPECT_EQ(lookup.find(*local), server);
  EXPECT_EQ(lookup.findById(42), server);
  EXPECT_FALSE(lookup.upsert(local));  // a late local copy does not come back
  EXPECT_EQ(lookup.size(), 1u);

  // Every fetch decodes a new localId; the sent message's own localId still names the event, so a
  // late local copy stays out after any number of refetches, and older fetches' localIds go.
  auto refetched = std::make_shared<StreamEvent>(decodeOk<StreamEvent>(kEvent));
  // Each refetch has a new localId. Only the newest fetch's localId and the sent localId keep
  // naming the event.
  EXPECT_FALSE(lookup.upsert(refetched));
  auto again = std::make_shared<StreamEvent>(decodeOk<StreamEvent>(kEvent));
  EXPECT_FALSE(lookup.upsert(again));
  EXPECT_EQ(lookup.size(), 1u);
  EXPECT_EQ(lookup.findById(42), again);
  EXPECT_EQ(lookup.findByLocalId(local->localId), again);
  EXPECT_EQ(lookup.findByLocalId(refetched->localId), nullptr);
  EXPECT_FALSE(lookup.upsert(local));
  EXPECT_EQ(lookup.size(), 1u);

  auto other = std::make_shared<StreamEvent>(decodeOk<StreamEvent>(kEvent, {{"id", "43"}}));
  EXPECT_TRUE(lookup.upsert(other));
  EXPECT_EQ(lookup.events().size(), 2u);
  // remove returns false when the event is already gone.
  EXPECT_TRUE(lookup.remove(*other));
  EXPECT_FALSE(lookup.remove(*other));
  EXPECT_EQ(lookup.size(), 1u);

  // Once the event itself is removed, its localIds name nothing.
  EXPECT_TRUE(lookup.remove(*again));
  EXPECT_EQ(lookup.findByLocalId(local->localId), nullptr);
  EXPECT_EQ(lookup.size(), 0u);
}

// Copies share their storage; a change to one, of any kind, leaves the other as it was.
TEST(StreamEventLookup, ACopyKeepsItsEventsWhenTheOriginalChanges) {
  const auto event = [](std::int64_t id, const std::string& localId) {
    auto made = std::make_shared<StreamEvent>();
    made->id = id;
    made->localId = localId;
    return made;
  };
  StreamEventLookup original;
  // The copy holds 300 numbered events plus one pending event with id 0.
  for (std::int64_t id = 1; id <= 300; ++id) original.upsert(event(id, "l" + std::to_string(id)));
  original.upsert(event(0, "pending"));
  const StreamEventLookup copy = original;

  original.upsert(event(0, "new"));
  original.upsert(event(7, "l7"));
  original.upsert(event(500, "pending"));  // the service's copy of the pending event
  // Removal is given only an id here, with an empty localId.
  original.remove(*event(200, ""));
  original.upsert(event(8, "refetched"));

  EXPECT_EQ(copy.size(), 301u);
  EXPECT_EQ(copy.events().size(), 301u);
  EXPECT_NE(copy.findById(7), original.findById(7));
  EXPECT_EQ(copy.findById(7)->localId, "l7");
  EXPECT_EQ(copy.findById(500), nullptr);
  EXPECT_EQ(copy.findByLocalId("pending")->id, 0);
  EXPECT_EQ(copy.findByLocalId("new"), nullptr);
  EXPECT_EQ(copy.findById(200)->localId, "l200");
  EXPECT_EQ(copy.findByLocalId("l8")->id, 8);
  EXPECT_EQ(copy.findByLocalId("refetched"), nullptr);

  // The count is 301 + 1 ("new") − 1 (id 200) = 301. Ids 7, 8 and 500 replace existing entries
  // rather than adding.
  EXPECT_EQ(original.size(), 301u);
  EXPECT_EQ(original.findByLocalId("pending")->id, 500);
  EXPECT_EQ(original.findById(200), nullptr);
  EXPECT_EQ(original.findByLocalId("refetched")->id, 8);
}

// A stream's list as a full rebuild makes it: its events, largest position first; equal positions
// by larger server id, then larger localId.
std::vector<StreamEventLookup::EventPtr> sortedList(const StreamEventLookup& lookup,
                                                    const std::string& stream) {
  // Keeps only the stream's events, then sorts them descending on the tuple (position, id,
  // localId).
  std::vector<StreamEventLookup::EventPtr> list;
  for (const auto& e : lookup.events()) {
    if (e->streamId == stream) list.push_back(e);
  }
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return std::tie(a->position, a->id, a->localId) > std::tie(b->position, b->id, b->localId);
  });
  return list;
}

// Builds an event carrying only the fields that list order and lookup depend on. The stream
// defaults to "a".
StreamEventLookup::EventPtr listed(std::int64_t id, const std::string& localId, double position,
                                   const std::string& stream = "a") {
  auto made = std::make_shared<StreamEvent>();
  made->id = id;
  made->localId = localId;
  made->position = position;
  made->streamId = stream;
  return made;
}

// The lists kept as events come and go are the lists a full rebuild gives, after every kind of
// change, around and across the places where the kept list is cut; a copy taken before keeps its
// own lists.
TEST(StreamEventLookup, EachStreamsListIsTheFullRebuildsAfterEveryChange) {
  using Change = std::function<void(StreamEventLookup&)>;
  const auto put = [](StreamEventLookup::EventPtr e) {
    return Change([e](StreamEventLookup& l) { l.upsert(e); });
  };
  // Removes through a fresh event carrying only an id and a localId. The tests match the stored
  // event by either of these.
  const auto drop = [](std::int64_t id, const std::string& localId) {
    return Change([=](StreamEventLookup& l) { l.remove(*listed(id, localId, 0)); });
  };
  // Re-upserts new objects with the same ids, localIds and positions, as a second fetch of a page
  // would.
  const auto refetch = [](std::int64_t from, std::int64_t to) {
    return Change([=](StreamEventLookup& l) {
      for (auto id = from; id <= to; ++id) l.upsert(listed(id, "l" + std::to_string(id), id));
    });
  };
  struct Case {
    std::string name;
    std::vector<Change> changes;
  };
  const std::vector<Case> cases = {
      {"a newest event", {put(listed(301, "l301", 301))}},
      {"an oldest event", {put(listed(302, "l302", 0.5))}},
      {"events into the middle",
       {put(listed(2001, "m1", 150.5)), put(listed(2002, "m2", 150.5)), put(listed(0, "m3", 150.5)),
        put(listed(2003, "m4", 77.25))}},
      {"a page fetched again: new copies in the same places", {refetch(101, 240)}},
      {"a copy with another position moves",
       {put(listed(50, "l50", 299.5)), put(listed(299, "l299", 1.5))}},
      {"the service's copy of a pending event takes its place", {put(listed(400, "p1", 300.01))}},
      {"the service's copy of a pending event elsewhere", {put(listed(401, "p3", 401))}},
      {"a late local copy of an answered event stays out",
       {put(listed(400, "p1", 300.01)), put(listed(0, "p1", 300.01))}},
      {"a pending event sent again", {put(listed(0, "p2", 300.01))}},
      {"removed events, pending ones too",
       {drop(1, ""), drop(128, ""), drop(129, ""), drop(300, ""), drop(0, "p2")}},
      {"a run of removed events empties whole parts", {[](StreamEventLookup& l) {
         for (std::int64_t id = 20; id <= 280; ++id) l.remove(*listed(id, "", 0));
       }}},
      {"equal positions",
       {put(listed(3001, "e1", 42)), put(listed(3003, "e3", 42)), put(listed(0, "e0", 42)),
        put(listed(3002, "e2", 42)), put(listed(42, "l42", 42)), drop(3003, "")}},
      {"an event moved to another stream",
       {put(listed(10, "l10", 10, "b")), put(listed(1001, "b1", 1001, "a"))}},
      {"a stream's every event removed", {[](StreamEventLookup& l) {
         for (std::int64_t id = 1001; id <= 1050; ++id) l.remove(*listed(id, "", 0));
       }}},
      {"removing what is not there", {drop(9999, ""), drop(0, "nothing")}},
  };
  // Stream "a" holds ids 1 to 300 at positions equal to their ids. Stream "b" holds ids 1001 to
  // 1050. Three pending events sit above them, with p1 and p2 tied at 300.01, so localId decides
  // their order.
  const auto base = [] {
    StreamEventLookup lookup;
    for (std::int64_t id = 1; id <= 300; ++id)
      lookup.upsert(listed(id, "l" + std::to_string(id), id));
    for (std::int64_t id = 1001; id <= 1050; ++id) {
      lookup.upsert(listed(id, "b" + std::to_string(id - 1000), id, "b"));
    }
    lookup.upsert(listed(0, "p2", 300.01));
    lookup.upsert(listed(0, "p1", 300.01));
    lookup.upsert(listed(0, "p3", 300.02));
    return lookup;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto lookup = base();
    // The copy is taken before any change, to show that changes to the lookup do not reach it.
    const auto copy = lookup;
    const auto copiedList = copy.inListOrder("a");
    for (const auto& change : c.changes) {
      change(lookup);
      // The "" stream has no events and must list nothing.
      for (const std::string stream : {"a", "b", ""}) {
        EXPECT_EQ(lookup.inListOrder(stream), sortedList(lookup, stream)) << stream;
      }
    }
    EXPECT_EQ(copy.inListOrder("a"), copiedList);
    EXPECT_EQ(copy.inListOrder("a"), sortedList(copy, "a"));
    EXPECT_EQ(copy.inListOrder("b"), sortedList(copy, "b"));
  }
}

// The same over long runs of random changes, with few positions and few localIds so that equal
// positions, pending events and their answers meet often.
TEST(StreamEventLookup, ListsStayTheFullRebuildsOverRandomChanges) {
  // The fixed seed keeps every run identical, so a failing step can be reproduced.
  std::mt19937 random(105);
  const auto pick = [&random](int below) {
    return std::uniform_int_distribution<int>(0, below - 1)(random);
  };
  StreamEventLookup lookup;
  StreamEventLookup copy;
  std::vector<StreamEventLookup::EventPtr> copiedList;
  for (int step = 0; step < 2000; ++step) {
    const std::string stream = pick(4) == 0 ? "b" : "a";
    // One id in three is 0, a pending event.
    const std::int64_t id = pick(3) == 0 ? 0 : 1 + pick(400);
    const std::string localId = "l" + std::to_string(pick(60));
    // Half of the positions equal the id. The rest fall among 40 whole values plus 0, 0.01 or
    // 0.02, so ties are common.
    const double position = pick(2) == 0 ? static_cast<double>(id) : pick(40) + 0.01 * pick(3);
    // A quarter of the steps remove instead of inserting. The removing event always names stream
    // "a".
    if (pick(4) == 0) {
      lookup.remove(*listed(id, localId, position));
    } else {
      lookup.upsert(listed(id, localId, position, stream));
    }
    ASSERT_EQ(lookup.inListOrder("a"), sortedList(lookup, "a")) << "step " << step;
    ASSERT_EQ(lookup.inListOrder("b"), sortedList(lookup, "b")) << "step " << step;
    // Every 250 steps, checks that the copy taken at the previous checkpoint still lists what it
    // did then, and takes a new copy. At step 0 both the copy and its list are empty.
    if (step % 250 == 0) {
      ASSERT_EQ(copy.inListOrder("a"), copiedList) << "step " << step;
      copy = lookup;
      copiedList = copy.inListOrder("a");
    }
  }
}

}  // namespace
}  // namespace halvoran
