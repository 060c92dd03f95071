// Integration: the real HTTPS session against TLS servers on 127.0.0.1 (Python's ssl with aiohttp)
// and certificates made for each test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <future>
#include <iterator>

#include "net/CertPinningHandler.h"
#include "net/CurlSession.h"
#include "net/NetworkApiGateway.h"
#include "net/URLError.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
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

class PinningIntegration : public ::testing::Test {
 protected:
  PinningIntegration() {
    for (const auto* folder : {"pki", "bundle", "documents", "recovery"}) {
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
    recoveryPeer_ =
        std::make_unique<HttpPeer>(root_.path() / "recovery", std::nullopt, std::nullopt);
    setRecoveryServer("http://127.0.0.1:" + std::to_string(recoveryPeer_->port()));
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

  // One GET of /json from a server with `serverCert`, through a fresh pinned session.
  DataResult get(const std::string& serverCert, const std::string& host = "127.0.0.1") {
    const HttpPeer server(pki(), pki() / (serverCert + ".pem"), pki() / (serverCert + ".key"));
    CurlSession session(
        std::make_shared<SessionDelegate>(ResourceBundle{root_.path() / "bundle"}, handler_));
    return fetch(session, server.url("json", host));
  }

  test_support::TemporaryDirectory root_;
  bool staging_ = false;
  CertPinningHandler handler_;
  std::shared_ptr<CurlSession> downloads_ = std::make_shared<CurlSession>();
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
    std::string bundledAs;  // the name the test CA has in the bundle
    bool staging;
    bool pinning;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"pinned root, by address", "server", "127.0.0.1", "root.der", false, true, ok},
      {"pinned root, by name", "server", "localhost", "root.cer", false, true, ok},
      {"another root", "untrusted", "127.0.0.1", "root.der", false, true, cancelled},
      {"wrong host name", "wronghost", "127.0.0.1", "root.der", false, true, cancelled},
      {"expired", "expired", "127.0.0.1", "root.der", false, true, cancelled},
      {"verification certificate is no anchor", "server", "127.0.0.1",
       "cert-verification_publickey.der", false, true, cancelled},
      {"switch ignored outside staging", "untrusted", "127.0.0.1", "root.der", false, false,
       cancelled},
      {"pinning off in staging: system roots", "server", "127.0.0.1", "root.der", true, false,
       "error -1202"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_.path() / "bundle");
    fs::create_directories(root_.path() / "bundle");
    bundleHolds({{"ca.der", c.bundledAs}});
    staging_ = c.staging;
    handler_.setCertPinningEnabled(c.pinning);
    EXPECT_EQ(describe(get(c.serverCert, c.host)), c.expected);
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

class TransportIntegration : public PinningIntegration {};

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
