// Start-up against the local test service: from the configuration call to the first moment the
// channels list the patient's channels, with a fresh container (so a fresh connection) each time.
// Beside it, the round trips of the requests that start-up needs, sent again by the same client on
// the same, now open, connection. The counters give both in milliseconds and their ratio, and the
// same requests as the first ones of a new connection, beside the same request sent by curl's own
// client over a new connection, given only the test CA (its time from its own count, without the
// start of its process).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include "core/di/DI.h"
#include "core/di/LiveServices.h"
#include "core/effects/ProfileEffects.h"
#include "core/storage/ArchiverStore.h"
#include "core/storage/SecStore.h"
#include "facade/Facade.h"
#include "net/HalvoranJWT.h"
#include "net/SDKCredential.h"
#include "platform/dispatch/Runtime.h"
#include "platform/time/DateProvider.h"
#include "support/Layers.h"
#include "support/core/TemporaryDirectory.h"
#include "support/service/LocalService.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace halvoran;
using Clock = std::chrono::steady_clock;

// The service and the pinned CA, made once for the whole run.
struct Service {
  testing_service::LocalService service;
  test_support::TemporaryDirectory resources;
  Service() {
    fs::copy_file(service.caDer(), resources.path() / "local-ca.der");
    core::setHostCertificateDirectory(resources.path());
  }
};

Service& service() {
  static Service s;
  return s;
}

// One library instance on its own runtime and container, as a host process has it.
struct Library {
  test_support::TemporaryDirectory archive;
  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeThreaded(2);
  std::unique_ptr<core::DI> container;
  std::shared_ptr<Facade> facade;

  Library() {
    runtime->runMainOnOwnThread();
    container = std::make_unique<core::DI>(
        core::DI::registrations(),
        core::DI::Context{runtime, std::make_shared<core::ArchiverStore>(archive.path())});
    facade = std::make_shared<Facade>(*container, runtime->mainQueue());
  }
  ~Library() {
    facade->end();
    runtime->stop();
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // From the configuration call until the channels are listed; none on a refusal or after 30 s.
  std::optional<Clock::duration> startUp() {
    const auto start = Clock::now();
    // The completion may be called after the channels are listed, and again later: it owns what
    // it sets.
    auto first = std::make_shared<std::promise<HalvoranResult>>();
    auto heard = first->get_future();
    facade->configureWithToken(service().service.token(), service().service.secret(),
                               [first, once = std::make_shared<std::once_flag>()](auto r) {
                                 std::call_once(*once, [&] { first->set_value(r); });
                               });
    const auto deadline = start + 30s;
    std::optional<HalvoranResult> result;
    while (facade->channels().empty()) {
      if (!result && heard.wait_for(0s) == std::future_status::ready) result = heard.get();
      if (Clock::now() > deadline || (result && *result != HalvoranResult::success)) {
        return std::nullopt;
      }
      std::this_thread::yield();
    }
    return Clock::now() - start;
  }

  // Holds the service's credentials as a configuration does, without signing in.
  bool holdCredentials() {
    auto credential = net::SDKCredential::fromSecret(service().service.secret());
    if (!credential) return false;
    const auto now = container->resolve(core::DI::Name::dateProvider)->now();
    auto jwt = net::HalvoranJWT::make(service().service.token(), credential->x509CertDer, now);
    if (!jwt) return false;
    const auto& sec = container->resolve(core::DI::Name::secStore);
    sec->setCredential(std::make_shared<const net::SDKCredential>(std::move(*credential)));
    sec->setJwt(std::make_shared<const net::HalvoranJWT>(std::move(*jwt)));
    return true;
  }

  // The request that start-up needs (the profile), through the library's client: on the connection
  // that start-up opened, or on a new one when nothing was sent before.
  std::optional<Clock::duration> roundTrips() {
    core::EffectPorts ports;
    ports.mainQueue = runtime->mainQueue();
    auto done = std::make_shared<std::promise<bool>>();
    const auto start = Clock::now();
    core::fetchCurrentUser(*container, ports, [done](bool ok) { done->set_value(ok); });
    if (!done->get_future().get()) return std::nullopt;
    return Clock::now() - start;
  }
};

// The profile request by the curl command on a new connection; none when it failed.
std::optional<double> curlClientMs() {
  const auto& local = service().service;
  const auto credential = net::SDKCredential::fromSecret(local.secret());
  const auto bearer = credential
                          ? net::HalvoranJWT::jwtForRequest(local.token(), credential->sharedSecret,
                                                            platform::SystemDateProvider().now())
                          : std::nullopt;
  if (!bearer) return std::nullopt;
  const auto command =
      "curl -sS -o /dev/null -w '%{http_code} %{time_total}' --cacert '" +
      (local.caDer().parent_path() / "ca.pem").string() + "' -H 'Authorization: Bearer " + *bearer +
      "' https://127.0.0.1:" + std::to_string(local.port()) + "/api/sdk/v2/profile";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  int status = 0;
  double seconds = 0;
  const bool read = std::fscanf(pipe, "%d %lf", &status, &seconds) == 2;
  if (::pclose(pipe) != 0 || !read || status != 200) return std::nullopt;
  return seconds * 1000.0;
}

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void BM_StartUpToChannels(benchmark::State& state) {
  (void)service();
  double startUpTotal = 0;
  double roundTripTotal = 0;
  double coldTotal = 0;
  double curlTotal = 0;
  for (auto _ : state) {
    Library library;
    const auto startUp = library.startUp();
    const auto roundTrips = startUp ? library.roundTrips() : std::nullopt;
    Library cold;
    const auto coldTrips = cold.holdCredentials() ? cold.roundTrips() : std::nullopt;
    const auto curlTrip = curlClientMs();
    if (!startUp || !roundTrips || !coldTrips || !curlTrip) {
      state.SkipWithError("the sign-in against the local service failed");
      break;
    }
    curlTotal += *curlTrip;
    state.SetIterationTime(std::chrono::duration<double>(*startUp).count());
    startUpTotal += ms(*startUp);
    roundTripTotal += ms(*roundTrips);
    coldTotal += ms(*coldTrips);
  }
  const auto runs = static_cast<double>(state.iterations());
  if (runs == 0) return;
  state.counters["startup_ms"] = startUpTotal / runs;
  state.counters["round_trips_ms"] = roundTripTotal / runs;
  state.counters["ratio"] = roundTripTotal > 0 ? startUpTotal / roundTripTotal : 0;
  // The same request as the first on a new connection: what opening it costs is in both.
  state.counters["new_connection_ms"] = coldTotal / runs;
  // The same request by curl's own client on a new connection, and how the library compares.
  state.counters["curl_new_connection_ms"] = curlTotal / runs;
  state.counters["new_connection_vs_curl"] = curlTotal > 0 ? coldTotal / curlTotal : 0;
}
BENCHMARK(BM_StartUpToChannels)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
