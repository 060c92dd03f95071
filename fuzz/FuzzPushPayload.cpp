// A push notification's payload as a host hands it over: the reader either refuses it or gives
// the event type and stream id that a payload written back from them gives again.
#include <boost/json.hpp>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "realtime/push/PushPayload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvoran;
  using namespace halvoran::fuzz;
  noEscape([&] {
    const auto payload = realtime::readPushPayload(text(data, size));
    require(!payload || size <= realtime::PushPayload::kMaxSize, "a payload over the bound read");
    if (!payload) return;
    boost::json::object fields{{"event", payload->eventType}};
    if (!payload->streamId.empty()) fields["stream_id"] = payload->streamId;
    const auto written = boost::json::serialize(boost::json::object{{"data", fields}});
    const auto again = realtime::readPushPayload(written);
    require(written.size() > realtime::PushPayload::kMaxSize || (again && *again == *payload),
            "a payload written back reads differently");
  });
  return 0;
}
