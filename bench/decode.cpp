// Decoding a page of 50 conversation events into records, against the bare parse of the same
// bytes (the floor).
#include "model/json/Decode.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Floor.h"
#include "model/StreamEvent.h"

namespace {

// Builds one event object whose shape varies with `id`: every fifth id is an encounter-type
// message with action metadata, every seventh adds an attachment with thumb and preview, and the
// sender id cycles through 1000, 1001 and 1002.
std::string eventJson(int id) {
  char head[160];
  // The minute field is `id % 60`, so ids 1 to 50 give distinct minutes 01 to 50.
  std::snprintf(head, sizeof head,
                R"({"id": %d, "created_at": "2024-03-05T14:%02d:00Z", "headline": null, )", id,
                id % 60);
  std::string e(head);
  e.append(R"("body": "Message number )").append(std::to_string(id));
  e.append(R"( about the visit, with a few words of text.", "stream_id": "b3c1f7e2-stream", )");
  e.append(R"("message_type": ")")
      .append(id % 5 == 0 ? "model::Encounter" : "Message")
      .append(R"(", )");
  e.append(R"("encounter_id": null, "position": )").append(std::to_string(id));
  e.append(R"(, "translate": false, )");
  e.append(
      id % 5 == 0
          ? R"("metadata": {"action": "video_now", "description": "Join the call", "type": "none"}, )"
          : R"("metadata": {}, )");
  if (id % 7 == 0) {
    e.append(
        R"("attachment": {"size": 2048, "type": "image/jpeg", "url": "https://cdn.example/a.jpg",
           "thumb": {"size": 100, "type": "image/jpeg", "url": "https://cdn.example/t.jpg"},
           "preview": {"size": 500, "type": "image/jpeg", "url": "https://cdn.example/p.jpg"}}, )");
  }
  e.append(R"("sender": {"id": )").append(std::to_string(1000 + id % 3));
  e.append(
      R"(, "name": "Dr Jane Doe", "type": "Doctor", "profile_image_url": "https://cdn.example/jd.png",
       "initials": "JD", "pronouns": "she/her", "role": "provider"}})");
  return e;
}

const std::string& page() {
  // Built once on the first call and shared by every benchmark, so building the text is never
  // timed.
  static const std::string text = [] {
    std::string out = "[";
    for (int i = 1; i <= 50; ++i) {
      // A comma goes before every event but the first, giving a valid array of 50 objects.
      if (i > 1) out.push_back(',');
      out.append(eventJson(i));
    }
    out.push_back(']');
    return out;
  }();
  return text;
}

// Parses the page into a DOM and returns false on any error; reusing one parser across calls keeps
// its buffers.
bool bareParse(simdjson::dom::parser& parser) {
  simdjson::dom::element root;
  const bool parsed = parser.parse(page()).get(root) == simdjson::SUCCESS;
  benchmark::DoNotOptimize(root);
  return parsed;
}

void BM_BareParse(benchmark::State& state) {
  simdjson::dom::parser parser;
  const std::string& text = page();
  for (auto _ : state) {
    if (!bareParse(parser)) state.SkipWithError("parse");
  }
  // Bytes per iteration are the page length, so this throughput can be compared directly with the
  // decode benchmark.
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_BareParse);

void BM_DecodeEvents(benchmark::State& state) {
  using Events = std::vector<std::shared_ptr<const halvoran::model::StreamEvent>>;
  const std::string& text = page();
  for (auto _ : state) {
    auto events = halvoran::model::json::decode<Events>(text);
    // A failed decode, or any count other than 50, is reported as an error instead of being timed.
    if (!events.ok() || events->size() != 50) state.SkipWithError("decode");
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
  // The floor is measured after the timed loop with its own parser, and reported beside the decode
  // figures.
  simdjson::dom::parser parser;
  halvoran::bench::reportFloor(state, [&] { bareParse(parser); });
}
BENCHMARK(BM_DecodeEvents);

}  // namespace
