// Decoding a page of 50 conversation events into records, against the bare parse of the same
// bytes (the floor).
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/StreamEvent.h"
#include "model/json/Decode.h"

namespace {

std::string eventJson(int id) {
  const std::string n = std::to_string(id);
  char created[32];
  std::snprintf(created, sizeof created, "2024-03-05T14:%02d:00Z", id % 60);
  std::string e = R"({"id": )" + n + R"(, "created_at": ")";
  e.append(created).append(R"(", )");
  e += R"("headline": null, "body": "Message number )" + n +
       R"( about the visit, with a few words of text.", "stream_id": "b3c1f7e2-stream", )";
  e += R"("message_type": ")" + std::string(id % 5 == 0 ? "Encounter" : "Message") + R"(", )";
  e += R"("encounter_id": null, "position": )" + n + R"(, "translate": false, )";
  e += id % 5 == 0 ? R"("metadata": {"action": "video_now", "description": "Join the call", "type": "none"}, )"
                   : R"("metadata": {}, )";
  if (id % 7 == 0) {
    e += R"("attachment": {"size": 2048, "type": "image/jpeg", "url": "https://cdn.example/a.jpg",
           "thumb": {"size": 100, "type": "image/jpeg", "url": "https://cdn.example/t.jpg"},
           "preview": {"size": 500, "type": "image/jpeg", "url": "https://cdn.example/p.jpg"}}, )";
  }
  e += R"("sender": {"id": )" + std::to_string(1000 + id % 3) +
       R"(, "name": "Dr Jane Doe", "type": "Doctor", "profile_image_url": "https://cdn.example/jd.png",
       "initials": "JD", "pronouns": "she/her", "role": "provider"}})";
  return e;
}

const std::string& page() {
  static const std::string text = [] {
    std::string out = "[";
    for (int i = 1; i <= 50; ++i) out += (i > 1 ? "," : "") + eventJson(i);
    return out + "]";
  }();
  return text;
}

void BM_BareParse(benchmark::State& state) {
  simdjson::dom::parser parser;
  const std::string& text = page();
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(text).get(root) != simdjson::SUCCESS) state.SkipWithError("parse");
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_BareParse);

void BM_DecodeEvents(benchmark::State& state) {
  using Events = std::vector<std::shared_ptr<const halvoran::StreamEvent>>;
  const std::string& text = page();
  for (auto _ : state) {
    auto events = halvoran::json::decode<Events>(text);
    if (!events.ok() || events->size() != 50) state.SkipWithError("decode");
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_DecodeEvents);

}  // namespace
