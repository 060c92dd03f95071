// Integration: the real HTTPS session against TLS servers on 127.0.0.1 (Python's ssl with aiohttp)
// and certificates made for each test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>

#include "core/di/LiveServices.h"
#include "model/json/JsonDocument.h"
#include "net/CertPinningHandler.h"
#include "net/CurlSession.h"
#include "net/NetworkApiGateway.h"
#include "net/URLError.h"
#include "platform/dispatch/Runtime.h"
#include "platform/foundation/ResourceBundle.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/core/HeapMeter.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/TlsPeer.h"

namespace halvoran::net {
namespace {

namespace fs = std::filesystem;
using testing_net::HttpPeer;

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

DataResult fetch(NetworkURLSession& session, const std::string& url) {
  URLRequest request;
  request.url = url;
  request.timeoutInterval = std::chrono::duration<double>(20.0);
  auto promise = std::make_shared<std::promise<DataResult>>();
  auto future = promise->get_future();
  session.data(request, [promise](DataResult result) { promise->set_value(std::move(result)); });
  if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    return NSError{"test", -2, {"no answer", std::nullopt}};
  }
  return future.get();
}

std::string describe(const DataResult& result) {
  if (const auto* error = std::get_if<NSError>(&result)) {
    return "error " + std::to_string(error->code);
  }
  const auto& answer = std::get<DataAnswer>(result);
  return std::to_string(answer.response.statusCode.value_or(0)) + " " +
         std::string(answer.body.begin(), answer.body.end());
}

// Stands for the system's roots at the recovery servers: the test CA alone.
class TestCATrust final : public TrustEvaluator {
 public:
  explicit TestCATrust(fs::path caDer) : caDer_(std::move(caDer)) {}
  TrustScreening screen(const ServerTrust& trust, const std::string& host) override {
    const auto text = readText(caDer_);
    std::string error;
    return evaluateTrust(trust, {Bytes(text.begin(), text.end())}, host, error)
               ? TrustScreening::accept
               : TrustScreening::reject;
  }
  void recover(ServerTrust, std::string, std::function<void(bool)> done) override { done(false); }

 private:
  fs::path caDer_;
};

// A count of the requests an HttpPeer received.
std::string countAt(NetworkURLSession& session, const HttpPeer& peer) {
  return describe(fetch(session, peer.url("count")));
}

class PinningIntegration : public ::testing::Test {
 protected:
  PinningIntegration() {
    for (const auto* folder : {"pki", "bundle", "host", "documents", "recovery"}) {
      fs::create_directories(root_.path() / folder);
    }
    testing_net::makeTestPki(pki());
    setRecoveryServer("http://127.0.0.1:1");  // nothing listens: every download fails
  }

  fs::path pki() const { return root_.path() / "pki"; }
  fs::path documents() const { return root_.path() / "documents"; }

  void bundleHolds(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [from, as] : files) fs::copy_file(pki() / from, root_.path() / "bundle" / as);
  }
  void recoveryServes(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [from, as] : files) {
      fs::copy_file(pki() / from, root_.path() / "recovery" / as);
    }
    recoveryPeer_ = std::make_unique<HttpPeer>(root_.path() / "recovery", pki() / "server.pem",
                                               pki() / "server.key");
    setRecoveryServer("https://127.0.0.1:" + std::to_string(recoveryPeer_->port()));
  }
  void setRecoveryServer(const std::string& base) {
    PinningEnvironment env;
    env.isStagingHost = [this] { return staging_; };
    env.documentsDirectory = [dir = documents()] { return std::optional<fs::path>(dir); };
    env.rootRealm = {base + "/mobile.der", base + "/mobile.signature", "mobile.der"};
    env.orvaneRealm = {base + "/orvane/mobile.der", base + "/orvane/mobile.signature",
                       "mobile_orvane.der"};
    env.downloads = downloads_;
    handler_.setEnvironment(std::move(env));
  }

  // The library's bundle and the host's folder of this test.
  PinnedBundles bundles() const {
    return {ResourceBundle{root_.path() / "bundle"}, ResourceBundle{root_.path() / "host"}};
  }
  std::shared_ptr<SessionDelegate> pinning() {
    return std::make_shared<SessionDelegate>(bundles(), handler_);
  }

  // One GET of /json from a server with `serverCert`, through a fresh pinned session.
  DataResult get(const std::string& serverCert, const std::string& host = "127.0.0.1") {
    const HttpPeer server(pki(), pki() / (serverCert + ".pem"), pki() / (serverCert + ".key"));
    CurlSession session(pinning());
    return fetch(session, server.url("json", host));
  }

  test_support::TemporaryDirectory root_;
  bool staging_ = false;
  CertPinningHandler handler_;
  std::shared_ptr<NetworkURLSession> downloads_ =
      CertPinningHandler::makeDownloadSession(std::make_shared<TestCATrust>(pki() / "ca.der"));
  std::unique_ptr<HttpPeer> recoveryPeer_;
};

// The handshake's verdicts. A refusal of pinning cancels the request; with pinning switched off
// in a staging host, the system's own roots decide, which do not know the test CA.
// A session whose last owner lets go of it inside one of its own completions (on the session's
// thread) ends there, instead of trying to join its own thread.
TEST(SessionEndIntegration, SessionMayEndInsideItsOwnCompletion) {
  auto owner = std::make_shared<std::shared_ptr<CurlSession>>(std::make_shared<CurlSession>());
  std::weak_ptr<CurlSession> watched = *owner;
  URLRequest request;
  request.url = "http://127.0.0.1:1/";  // nothing listens there: refused at once
  auto done = std::make_shared<std::promise<bool>>();
  (*owner)->data(request, [owner, done](DataResult result) {
    owner->reset();
    done->set_value(std::holds_alternative<NSError>(result));
  });
  auto future = done->get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_TRUE(future.get());
  EXPECT_TRUE(watched.expired());
}

TEST_F(PinningIntegration, HandshakeVerdicts) {
  const std::string ok = "200 {\"ok\": true}";
  const std::string cancelled = "error -999";
  struct Case {
    const char* name;
    std::string serverCert;
    std::string host;
    std::string bundledAs;  // where the test CA lies: in the library's bundle or the host's folder
    bool staging;
    bool pinning;
    std::string expected;
    bool systemTrustsTestCA = false;  // the test CA stands in for the system's roots
    bool invalidate = false;          // invalidateBakedInCerts
  };
  const std::vector<Case> cases = {
      {"pinned root, by address", "server", "127.0.0.1", "bundle/root.der", false, true, ok},
      {"pinned root, by name", "server", "localhost", "bundle/root.cer", false, true, ok},
      {"root in the host's folder", "server", "127.0.0.1", "host/root.crt", false, true, ok},
      {"bundles invalidated in staging", "server", "127.0.0.1", "bundle/root.der", true, true,
       cancelled, false, true},
      {"host's folder invalidated in staging", "server", "127.0.0.1", "host/root.der", true, true,
       cancelled, false, true},
      {"invalidation ignored outside staging", "server", "127.0.0.1", "host/root.der", false, true,
       ok, false, true},
      {"another root", "untrusted", "127.0.0.1", "bundle/root.der", false, true, cancelled},
      {"wrong host name", "wronghost", "127.0.0.1", "bundle/root.der", false, true, cancelled},
      {"expired", "expired", "127.0.0.1", "bundle/root.der", false, true, cancelled},
      {"verification certificate is no anchor", "server", "127.0.0.1",
       "bundle/cert-verification_publickey.der", false, true, cancelled},
      {"switch ignored outside staging", "untrusted", "127.0.0.1", "bundle/root.der", false, false,
       cancelled},
      {"pinning off in staging: system roots", "server", "127.0.0.1", "bundle/root.der", true,
       false, "error -1202"},
      {"pinning off in staging: system-trusted chain", "server", "127.0.0.1", "bundle/root.der",
       true, false, ok, true},
      {"pinning off in staging: wrong host name", "wronghost", "127.0.0.1", "bundle/root.der", true,
       false, "error -1202", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto* folder : {"bundle", "host"}) {
      fs::remove_all(root_.path() / folder);
      fs::create_directories(root_.path() / folder);
    }
    fs::copy_file(pki() / "ca.der", root_.path() / c.bundledAs);
    staging_ = c.staging;
    handler_.setCertPinningEnabled(c.pinning);
    handler_.setInvalidateBakedInCerts(c.invalidate);
    if (c.systemTrustsTestCA) ::setenv("SSL_CERT_FILE", (pki() / "ca.pem").c_str(), 1);
    EXPECT_EQ(describe(get(c.serverCert, c.host)), c.expected);
    ::unsetenv("SSL_CERT_FILE");
  }
}

// Recovery: only a certificate whose signature checks out is stored (atomically, owner-only), and
// from then on it is pinned.
TEST_F(PinningIntegration, RecoveryStoresOnlyTheGoodPair) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> served;
    std::optional<std::string> stored;  // the file that must hold the CA afterwards
  };
  const std::vector<Case> cases = {
      {"good pair",
       {{"ca.der", "mobile.der"}, {"good.signature", "mobile.signature"}},
       "mobile.der"},
      {"bad signature", {{"ca.der", "mobile.der"}, {"bad.signature", "mobile.signature"}}, {}},
      {"404 page", {}, {}},
      {"PEM in place of DER",
       {{"ca.pem", "mobile.der"}, {"pem.signature", "mobile.signature"}},
       {}},
      {"second realm",
       {{"ca.der", "orvane_mobile.der"}, {"good.signature", "orvane_mobile.signature"}},
       "mobile_orvane.der"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_.path() / "recovery");
    fs::remove_all(documents());
    fs::create_directories(root_.path() / "recovery");
    fs::create_directories(documents());
    if (fs::is_empty(root_.path() / "bundle")) {
      bundleHolds({{"other.der", "other.der"},
                   {"cert-verification_publickey.der", "cert-verification_publickey.der"}});
    }
    recoveryServes(c.served);
    const auto result = get("server");
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(documents())) {
      kept.push_back(entry.path().filename().string());
    }
    if (!c.stored) {
      EXPECT_EQ(describe(result), "error -999");
      EXPECT_TRUE(kept.empty());
      continue;
    }
    EXPECT_EQ(describe(result), "200 {\"ok\": true}");
    EXPECT_EQ(kept, std::vector<std::string>{*c.stored});
    EXPECT_EQ(readText(documents() / *c.stored), readText(pki() / "ca.der"));
    EXPECT_EQ(fs::status(documents() / *c.stored).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    recoveryPeer_.reset();
    setRecoveryServer("http://127.0.0.1:1");
    EXPECT_EQ(describe(get("server")), "200 {\"ok\": true}") << "trusted without a download";
  }
}

TEST_F(PinningIntegration, RecoveryLogsEachStep) {
  bundleHolds({{"other.der", "other.der"},
               {"cert-verification_publickey.der", "cert-verification_publickey.der"}});
  recoveryServes({});
  const test_support::CapturedLog log(HalvoranLogLevel::info);
  EXPECT_EQ(describe(get("server")), "error -999");
  const auto has = [&](const std::string& text) {
    for (const auto& m : log.messages()) {
      if (m.find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("Certificate pinning failed. Attempting to fetch recovery certificates."));
  EXPECT_TRUE(has("Failed to verify recovery certificate.\nError: "));
  EXPECT_TRUE(
      has("Halvoran root Certificate pinning recovery certificate failed to resolve the "
          "failure. Fetching Orvane recovery root certificate"));
  EXPECT_TRUE(
      has("Orvane Certificate pinning recovery certificate failed to resolve the failure."));
}

// A connection's chain is judged at every connection, under the settings of that moment: a TLS
// session accepted before is not resumed past a pinned set that no longer trusts it.
TEST_F(PinningIntegration, EveryConnectionIsJudgedAfresh) {
  bundleHolds({{"ca.der", "root.der"}});
  const HttpPeer server(pki(), pki() / "server.pem", pki() / "server.key");
  CurlSession session(pinning());
  EXPECT_EQ(describe(fetch(session, server.url("close/json"))), "200 {\"ok\": true}");
  fs::remove(root_.path() / "bundle" / "root.der");
  EXPECT_EQ(describe(fetch(session, server.url("close/json"))), "error -999");
}

// Recovery downloads go over https only and stop at the JSON bound: a longer certificate is not
// taken, with or without its length announced, and an http server is never asked.
TEST_F(PinningIntegration, RecoveryDownloadsAreBounded) {
  bundleHolds({{"other.der", "other.der"},
               {"cert-verification_publickey.der", "cert-verification_publickey.der"}});
  const HttpPeer tls(pki(), pki() / "server.pem", pki() / "server.key");
  const HttpPeer plain(pki(), std::nullopt, std::nullopt);
  struct Case {
    const char* name;
    std::string certificateURL;
  };
  const std::vector<Case> cases = {
      {"17 MiB, length announced", tls.url("sized/17")},
      {"17 MiB, chunked", tls.url("stream/17")},
      {"plain http", plain.url("ca.der")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PinningEnvironment env = handler_.environment();
    env.rootRealm = {c.certificateURL, tls.url("good.signature"), "mobile.der"};
    env.orvaneRealm = env.rootRealm;
    handler_.setEnvironment(std::move(env));
    const test_support::CapturedLog log(HalvoranLogLevel::info);
    EXPECT_EQ(describe(get("server")), "error -999");
    std::size_t failedFetches = 0;
    for (const auto& m : log.messages()) {
      if (m.find("Fetching recovery certificate failed.") != std::string::npos) ++failedFetches;
    }
    EXPECT_EQ(failedFetches, 2U) << "both realms";
    EXPECT_TRUE(fs::is_empty(documents()));
  }
  CurlSession plainSession;
  EXPECT_EQ(countAt(plainSession, plain), "200 {\"count\": 0}");
}

class TransportIntegration : public PinningIntegration {
 protected:
  std::shared_ptr<CurlSession> restSession(CurlSession::Limits limits = httpsJsonLimits()) {
    return std::make_shared<CurlSession>(pinning(), "rest", limits);
  }
};

// The library's own pinning pins the certificate files of its resource bundle, wherever that is
// found, and those of the folder the host names, each read at every new connection.
TEST_F(TransportIntegration, LivePinningReadsTheLibrarysBundleAndTheHostsFolder) {
  const HttpPeer server(pki(), pki() / "server.pem", pki() / "server.key");
  struct Case {
    const char* name;
    std::string caAt;
  };
  const std::vector<Case> cases = {
      {"the library's bundle", "bundle/root.der"},
      {"the host's folder", "host/root.cer"},
  };
  platform::ResourceBundle::setPath(root_.path() / "bundle");
  core::setHostCertificateDirectory(root_.path() / "host");
  const auto session = std::make_shared<CurlSession>(core::livePinning());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto* folder : {"bundle", "host"}) {
      fs::remove_all(root_.path() / folder);
      fs::create_directories(root_.path() / folder);
    }
    fs::copy_file(pki() / "ca.der", root_.path() / c.caAt);
    const auto pinned =
        CertPinningHandler::shared().pinnedCertificatePaths(core::livePinning()->bundles());
    EXPECT_EQ(pinned.count((root_.path() / c.caAt).string()), 1U);
    EXPECT_EQ(describe(fetch(*session, server.url("close/json"))), "200 {\"ok\": true}");
  }
  core::setHostCertificateDirectory({});
  platform::ResourceBundle::setPath(std::nullopt);
}

// REST answers stop at the JSON bound, with the transport's size error, also when a small
// compressed answer decodes past it (the heap never holds much more than the bound); a redirect
// to plain http is not followed.
TEST_F(TransportIntegration, AnswersStopAtTheJsonBound) {
  bundleHolds({{"ca.der", "root.der"}});
  const HttpPeer server(pki(), pki() / "server.pem", pki() / "server.key");
  const auto session = restSession();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"json", "200 {\"ok\": true}"},   {"sized/17", "error -1103"},
      {"stream/17", "error -1103"},     {"gzip/64", "error -1103"},
      {"plainhop/json", "error -1002"},  // no redirect to plain http
  };
  for (const auto& [path, expected] : cases) {
    SCOPED_TRACE(path);
    const test_support::HeapPeak heap;
    EXPECT_EQ(describe(fetch(*session, server.url(path))), expected);
    if (test_support::HeapPeak::available()) {
      EXPECT_LT(heap.bytes(), 2 * model::json::JsonDocument::kMaxTextSize);
    }
  }
}

// A session made without limits of its own still bounds what a compressed answer decodes to.
TEST_F(TransportIntegration, EverySessionBoundsTheDecodedBody) {
  bundleHolds({{"ca.der", "root.der"}});
  const HttpPeer server(pki(), pki() / "server.pem", pki() / "server.key");
  CurlSession session(pinning());
  const auto bound = CurlSession::Limits::kDefaultMaxBodySize;
  const test_support::HeapPeak heap;
  EXPECT_EQ(describe(fetch(session, server.url("gzip/" + std::to_string(4 * (bound >> 20))))),
            "error -1103");
  if (test_support::HeapPeak::available()) {
    EXPECT_LT(heap.bytes(), 2 * bound);
  }
}

// Without its trust check (a libcurl without OpenSSL) a pinned session sends nothing.
TEST_F(TransportIntegration, NoTrustCheckNothingSent) {
  bundleHolds({{"ca.der", "root.der"}});
  const HttpPeer server(pki(), pki() / "server.pem", pki() / "server.key");
  auto limits = httpsJsonLimits();
  limits.withoutTlsHook = true;
  EXPECT_EQ(describe(fetch(*restSession(limits), server.url("json"))), "error -1200");
  EXPECT_EQ(countAt(*restSession(), server), "200 {\"count\": 0}");
}

// When a reused connection dies under a request, libcurl does not send it again: the call fails
// with the lost connection, so a POST reaches the service once.
TEST_F(TransportIntegration, RequestLostOnReusedConnectionIsNotResent) {
  bundleHolds({{"ca.der", "root.der"}});
  const HttpPeer server(pki(), pki() / "server.pem", pki() / "server.key");
  const auto session = restSession();
  EXPECT_EQ(describe(fetch(*session, server.url("json"))), "200 {\"ok\": true}");
  URLRequest post;
  post.url = server.url("drop/messages");
  post.httpMethod = "POST";
  post.httpBody = Bytes{'{', '}'};
  post.timeoutInterval = std::chrono::duration<double>(20.0);
  std::promise<DataResult> answer;
  session->data(post, [&answer](DataResult result) { answer.set_value(std::move(result)); });
  EXPECT_EQ(describe(answer.get_future().get()), "error -1005");
  EXPECT_EQ(countAt(*session, server), "200 {\"count\": 2}");
}

// The gateway's four attempts are the only sends of a request whose every answer is dropped.
TEST_F(TransportIntegration, GatewaySendsADroppedRequestFourTimes) {
  bundleHolds({{"ca.der", "root.der"}});
  const HttpPeer server(pki(), pki() / "server.pem", pki() / "server.key");
  const auto session = restSession();
  EXPECT_EQ(describe(fetch(*session, server.url("json"))), "200 {\"ok\": true}");
  auto runtime = platform::Runtime::makeThreaded(2);
  const auto waits = std::make_shared<platform::ManualScheduler>();
  const NetworkApiGateway gateway(session, waits, runtime->globalQueue());
  std::promise<BodyResult> promise;
  gateway.fetch(
      [url = server.url("drop/profile")] {
        URLRequest request;
        request.url = url;
        request.timeoutInterval = std::chrono::duration<double>(20.0);
        return URLRequestResult(request);
      },
      [&promise](BodyResult result) { promise.set_value(std::move(result)); });
  auto future = promise.get_future();
  while (future.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    if (waits->pendingTimers() > 0) waits->advance(std::chrono::seconds(5));
  }
  const auto result = future.get();
  ASSERT_TRUE(std::holds_alternative<NSError>(result));
  EXPECT_EQ(std::get<NSError>(result).code, 1);
  EXPECT_EQ(countAt(*session, server), "200 {\"count\": 5}") << "one answered, four dropped";
}

// Through the gateway over the pinned session: a compressed answer is decoded, a 404 is an HTTP
// error with the page as its text.
TEST_F(TransportIntegration, GatewayOverThePinnedSession) {
  bundleHolds({{"ca.der", "root.der"}});
  const HttpPeer server(pki(), pki() / "server.pem", pki() / "server.key");
  auto runtime = platform::Runtime::makeThreaded(2);
  const NetworkApiGateway gateway(std::make_shared<CurlSession>(std::make_shared<SessionDelegate>(
                                      ResourceBundle{root_.path() / "bundle"}, handler_)),
                                  runtime->scheduler(), runtime->globalQueue());
  const auto call = [&](const std::string& path) {
    std::promise<BodyResult> promise;
    gateway.fetch(
        [url = server.url(path)] {
          URLRequest request;
          request.url = url;
          request.setValue("gzip", "Accept-Encoding");
          return URLRequestResult(request);
        },
        [&promise](BodyResult result) { promise.set_value(std::move(result)); });
    return promise.get_future().get();
  };
  const auto gzip = call("gzip");
  ASSERT_TRUE(std::holds_alternative<Bytes>(gzip));
  EXPECT_EQ(std::string(std::get<Bytes>(gzip).begin(), std::get<Bytes>(gzip).end()),
            "{\"ok\": true}");
  const auto missing = call("missing");
  ASSERT_TRUE(std::holds_alternative<NSError>(missing));
  EXPECT_EQ(std::get<NSError>(missing).code, 404);
  EXPECT_EQ(std::get<NSError>(missing).localizedRecoverySuggestion(),
            "<html><body>Not Found</body></html>");
}

}  // namespace
}  // namespace halvoran::net
