// The real-time channel's frames: any text the server sends goes through the payload handler
// (decoding and the handler of its event) with the state of a signed-in patient whose open
// conversation is stream "s1". A frame that does not decode starts nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "core/state/app/AppState.h"
#include "core/store/Action.h"
#include "platform/dispatch/Runtime.h"
#include "realtime/WebSocketPayloadHandler.h"

namespace halvoran::fuzz {
namespace {

// Reloads that finish at once, counted.
struct CountingEffects final : realtime::RealtimeEffects {
  void fetchEvents(Done done) override { run(done); }
  void fetchActiveStream(Done done) override { run(done); }
  void fetchStreamEvent(std::int64_t, Done done) override { run(done); }
  void fetchEncounter(const std::string&, Done done) override { run(done); }
  void fetchEncounterForChannel(const std::string&, const std::string&, Done done) override {
    run(done);
  }
  void loadStream(Done done) override { run(done); }
  void fetchNotificationCount(std::int64_t, Done done) override { run(done); }
  bool conversationInFront() override { return false; }
  void run(const Done& done) {
    ++started;
    if (done) done();
  }
  std::size_t started = 0;
};

struct Rig {
  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeManual();
  std::shared_ptr<const core::App::State> state =
      std::make_shared<const core::App::State>(platform::Date{});
  std::size_t dispatched = 0;
  std::shared_ptr<CountingEffects> effects = std::make_shared<CountingEffects>();
  std::shared_ptr<realtime::WebSocketPayloadHandler> handler =
      std::make_shared<realtime::WebSocketPayloadHandler>(
          realtime::StoreLink{[this] { return state; },
                              [this](core::Action action) {
                                require(!action.description().empty(), "an action without text");
                                ++dispatched;
                              }},
          effects, runtime->mainQueue());
};

Rig& rig() {
  static Rig r;
  return r;
}

}  // namespace
}  // namespace halvoran::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvoran::fuzz;
  const auto frame = text(data, size);
  noEscape([&] {
    auto& r = rig();
    const auto dispatched = r.dispatched;
    const auto started = r.effects->started;
    const bool decodes = r.handler->decodePayload(frame).has_value();
    r.handler->handle(frame);
    r.runtime->runUntilIdle();
    require(decodes || (r.dispatched == dispatched && r.effects->started == started),
            "a frame that does not decode acted");
  });
  return 0;
}
