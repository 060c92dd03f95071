// GET requests over one kept-alive HTTPS connection to a local server (Python's aiohttp, a test CA
// made at start), through the library's pinned session, against curl's command-line client
// fetching the same URL many times in one run (which also keeps its connection).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "net/CertPinningHandler.h"
#include "net/CurlSession.h"
#include "support/Layers.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/TlsPeer.h"

namespace {

namespace fs = std::filesystem;
using namespace halvoran;

// The server and certificates, made once for the whole run.
struct Peer {
  test_support::TemporaryDirectory root;
  fs::path pki = root.path() / "pki";
  fs::path bundle = root.path() / "bundle";
  std::unique_ptr<testing_net::HttpPeer> server;

  Peer() {
    fs::create_directories(bundle);
    fs::create_directories(pki);
    testing_net::makeTestPki(pki);
    fs::copy_file(pki / "ca.der", bundle / "root.der");
    server = std::make_unique<testing_net::HttpPeer>(pki, pki / "server.pem", pki / "server.key");
  }
  std::string url() const { return server->url("json"); }
};

Peer& peer() {
  static Peer p;
  return p;
}

bool get(net::CurlSession& session, const std::string& url) {
  net::URLRequest request;
  request.url = url;
  request.timeoutInterval = std::chrono::duration<double>(20.0);
  std::promise<bool> done;
  session.data(request, [&done](net::DataResult result) {
    const auto* answer = std::get_if<net::DataAnswer>(&result);
    done.set_value(answer && answer->response.statusCode == 200);
  });
  return done.get_future().get();
}

void BM_PinnedSessionKeptAlive(benchmark::State& state) {
  auto& p = peer();
  net::CertPinningHandler pinning;
  auto environment = pinning.environment();
  environment.isStagingHost = [] { return false; };
  environment.documentsDirectory = [dir = p.root.path()] { return std::optional<fs::path>(dir); };
  pinning.setEnvironment(std::move(environment));
  net::CurlSession session(
      std::make_shared<net::SessionDelegate>(net::ResourceBundle{p.bundle}, pinning));
  const auto url = p.url();
  if (!get(session, url)) {  // the handshake, once, outside the timing
    state.SkipWithError("the pinned session was refused");
    return;
  }
  for (auto _ : state) {
    if (!get(session, url)) {
      state.SkipWithError("a request failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PinnedSessionKeptAlive)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One curl process per iteration fetching the URL `range(0)` times on one connection; the time of
// one request is the iteration's time divided by that count.
void BM_CurlCommandLineKeptAlive(benchmark::State& state) {
  auto& p = peer();
  const auto count = state.range(0);
  std::string command = "curl -s --fail --cacert '" + (p.pki / "ca.pem").string() + "'";
  for (std::int64_t i = 0; i < count; ++i) command += " -o /dev/null '" + p.url() + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("curl failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CurlCommandLineKeptAlive)
    ->Arg(1)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
