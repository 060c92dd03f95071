// The real-time channel: frames decoded and dispatched per second through the payload handler
// into the main store (the typing throttle included), from the socket to the store's observer
// over a local TLS WebSocket server (python3-websockets, a test CA made at start, the CA pinned),
// and that server's echo round trip on the same socket.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/state/MainStore.h"
#include "net/CertPinningHandler.h"
#include "platform/dispatch/Runtime.h"
#include "realtime/BeastWebSocketTransport.h"
#include "realtime/LiveMonitor.h"
#include "realtime/WebSocketPayloadHandler.h"
#include "support/Layers.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/TlsPeer.h"
#include "support/realtime/WsPeer.h"

namespace {

namespace fs = std::filesystem;
using namespace halvoran;

// Reloads that finish at once.
struct NoEffects final : realtime::RealtimeEffects {
  void fetchEvents(Done done) override { done(); }
  void fetchActiveStream(Done done) override { done(); }
  void fetchStreamEvent(std::int64_t, Done done) override { done(); }
  void fetchEncounter(const std::string&, Done done) override { done(); }
  void fetchEncounterForChannel(const std::string&, const std::string&, Done done) override {
    done();
  }
  void loadStream(Done done) override { done(); }
  void fetchNotificationCount(std::int64_t, Done done) override { done(); }
  bool conversationInFront() override { return false; }
};

std::string frame(const std::string& event, const std::string& data) {
  return R"({"channel":"halvoran:pubsub:stream:s1","event":")" + event + R"(","data":)" + data +
         "}";
}

const std::vector<std::string>& frames() {
  static const std::vector<std::string> all = {
      frame("message:typing", R"({"name":"Dr A","status":true})"),
      frame("message:added", R"({"message_id":42})"),
      frame("encounter:updated", R"({"encounter_id":"e1","meta":{"action":"closed"}})"),
      frame("message:typing", R"({"name":"Dr A","status":false})"),
  };
  return all;
}

void BM_FrameDispatch(benchmark::State& state) {
  const auto runtime = platform::Runtime::makeManual();
  const auto store = core::makeMainStore(runtime).store;
  const auto handler = std::make_shared<realtime::WebSocketPayloadHandler>(
      realtime::storeLink(store), std::make_shared<NoEffects>(), runtime->mainQueue());
  std::size_t frameCount = 0;
  for (auto _ : state) {
    for (const auto& text : frames()) handler->handle(text);
    runtime->runUntilIdle();
    frameCount += frames().size();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(frameCount));
}
BENCHMARK(BM_FrameDispatch);

// The server and certificates, made once for the whole run.
struct Peer {
  test_support::TemporaryDirectory root;
  fs::path pki = root.path() / "pki";
  fs::path bundle = root.path() / "bundle";
  net::CertPinningHandler pinning;
  std::unique_ptr<test_support::WsPeer> server;

  Peer() {
    fs::create_directories(bundle);
    fs::create_directories(pki);
    testing_net::makeTestPki(pki);
    fs::copy_file(pki / "ca.der", bundle / "root.der");
    server = std::make_unique<test_support::WsPeer>(pki / "server.pem", pki / "server.key");
  }
};

Peer& peer() {
  static Peer p;
  return p;
}

// One socket to the server, its events on the runtime's serial queue, pumped by the caller.
struct Socket {
  Socket(std::shared_ptr<platform::Runtime> given, std::function<void(std::string)> onText)
      : runtime(std::move(given)) {
    transport = std::make_shared<realtime::BeastWebSocketTransport>(
        std::make_shared<net::SessionDelegate>(net::ResourceBundle{peer().bundle}, peer().pinning),
        runtime->makeSerialQueue("bench"));
    realtime::SocketEvents events;
    events.opened = [this] { opened = true; };
    events.text = std::move(onText);
    connection = transport->open({peer().server->url(), {}}, std::move(events));
    test_support::pumpUntil([this] { runtime->runUntilIdle(); }, [this] { return opened; });
  }
  ~Socket() { connection->close(1000); }
  // Sends `text` and pumps until `arrived` holds; the microseconds that took.
  template <class Arrived>
  double roundTrip(const std::string& text, Arrived arrived) {
    const auto start = std::chrono::steady_clock::now();
    connection->send(text, nullptr);
    while (!arrived()) runtime->runUntilIdle();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
  }

  std::shared_ptr<platform::Runtime> runtime;
  std::shared_ptr<realtime::BeastWebSocketTransport> transport;
  std::shared_ptr<realtime::WebSocketConnection> connection;
  bool opened = false;
};

double median(const std::vector<double>& values) {
  auto sorted = values;
  std::sort(sorted.begin(), sorted.end());
  return sorted[sorted.size() / 2];
}

// A frame from the server (the echo of one the socket sent) through the payload handler and the
// main store, until the store's observer on the main queue sees the new state.
void BM_ServerFrameToObserver(benchmark::State& state) {
  peer().server->command({{"echo", true}});
  const auto runtime = platform::Runtime::makeManual();
  const auto store = core::makeMainStore(runtime).store;
  const auto handler = std::make_shared<realtime::WebSocketPayloadHandler>(
      realtime::storeLink(store), std::make_shared<NoEffects>(), runtime->mainQueue());
  std::size_t observed = 0;
  const auto subscription =
      store->publisher().receive(runtime->mainQueue()).sink([&observed](const auto&) {
        ++observed;
      });
  Socket socket(runtime, [handler](std::string text) { handler->handle(text); });
  const auto& text = frames()[1];  // "message:added": one action, one new state
  std::vector<double> latencies;
  for (auto _ : state) {
    const auto before = observed;
    latencies.push_back(socket.roundTrip(text, [&] { return observed > before; }));
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["median_us"] = median(latencies);
}
BENCHMARK(BM_ServerFrameToObserver)->UseRealTime();

// The server's echo alone: one text frame there and back over the same kind of socket.
void BM_EchoRoundTrip(benchmark::State& state) {
  peer().server->command({{"echo", true}});
  std::size_t texts = 0;
  Socket socket(platform::Runtime::makeManual(), [&texts](std::string) { ++texts; });
  std::vector<double> latencies;
  for (auto _ : state) {
    const auto before = texts;
    latencies.push_back(socket.roundTrip(frames()[1], [&] { return texts > before; }));
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["median_us"] = median(latencies);
}
BENCHMARK(BM_EchoRoundTrip)->UseRealTime();

}  // namespace
