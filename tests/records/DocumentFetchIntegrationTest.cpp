// Integration: the real document session over HTTPS against an aiohttp server on 127.0.0.1 whose
// certificate comes from a CA made for the test, and against the local test service's documents.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/di/DI.h"
#include "core/storage/DataCache.h"
#include "net/CurlSession.h"
#include "platform/dispatch/Runtime.h"
#include "records/documents/DocumentDownload.h"
#include "records/documents/DocumentSession.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/core/HeapMeter.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/TestCaTrust.h"
#include "support/net/TlsPeer.h"
#include "support/records/TestDocuments.h"
#include "support/service/LocalService.h"

namespace halvoran::records {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

Bytes readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A threaded runtime as the process's, whose main queue the test pumps; the real document session
// trusting `trust` installed; a container with a document cache.
class DocumentRig {
 public:
  explicit DocumentRig(std::shared_ptr<net::TrustEvaluator> trust)
      : previousSession_(installDocumentSession(makeDocumentSession(std::move(trust)))) {}
  ~DocumentRig() {
    installDocumentSession(previousSession_);
    platform::Runtime::install(previousRuntime_);
    runtime_->stop();
  }
  DocumentRig(const DocumentRig&) = delete;
  DocumentRig& operator=(const DocumentRig&) = delete;

  struct Download {
    bool finished = false;
    bool onMainQueue = false;
    DataCache::Document document;
  };

  // Downloads `url`, pumping the main queue here until it finished or 30 s passed.
  Download download(const std::string& url) {
    Download result;
    downloadDocument(container_, url, [&](DataCache::Document document) {
      result.finished = true;
      result.onMainQueue = runtime_->mainQueue()->isCurrent();
      result.document = std::move(document);
    });
    const auto limit = Clock::now() + std::chrono::seconds(30);
    while (!result.finished && Clock::now() < limit) {
      runtime_->pumpMain();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(result.finished) << url;
    EXPECT_TRUE(result.onMainQueue) << url;
    return result;
  }

  const std::shared_ptr<DataCache>& documents() const { return documents_; }

 private:
  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeThreaded(2);
  std::shared_ptr<platform::Runtime> previousRuntime_ = platform::Runtime::install(runtime_);
  std::shared_ptr<net::NetworkURLSession> previousSession_;
  std::shared_ptr<DataCache> documents_ = std::make_shared<DataCache>();
  DI container_{{DI::service(DI::Name::pdfCache, [d = documents_](const auto&) { return d; })},
                DI::Context{runtime_, nullptr}};
};

// The test's certificates and documents, made before its peer starts.
struct PeerFiles {
  PeerFiles() {
    fs::create_directories(pki());
    testing_net::makeTestPki(pki());
    testing_records::makeTestDocuments(files());
  }
  fs::path pki() const { return root.path() / "pki"; }
  fs::path files() const { return root.path() / "files"; }

  test_support::TemporaryDirectory root;
};

class DocumentFetchIntegration : public ::testing::Test {
 protected:
  fs::path pki() const { return files_.pki(); }
  fs::path files() const { return files_.files(); }
  int requests() { return testing_net::countedRequests(peer_, trust_); }

  std::vector<std::string> errorLines() const {
    return log_.messages(platform::LogSeverity::error);
  }

  PeerFiles files_;
  testing_net::HttpPeer peer_{files(), pki() / "server.pem", pki() / "server.key"};
  std::shared_ptr<testing_net::TestCaTrust> trust_ =
      testing_net::TestCaTrust::fromFile(pki() / "ca.der");
  DocumentRig rig_{trust_};
  test_support::CapturedLog log_{HalvoranLogLevel::verbose};
};

// Each answer of the peer, and each address that is not https: what is handed over and stored
// under the address as given, how many requests reach the peer, and the one line of a failure.
TEST_F(DocumentFetchIntegration, HttpsBodiesAreStoredAndOtherAddressesFailBeforeAnyRequest) {
  const auto document = readBytes(files() / "one-page.pdf");
  const auto port = std::to_string(peer_.port());
  const auto notFound = std::string("<html><body>Not Found</body></html>");
  struct Case {
    std::string url;
    std::optional<Bytes> handedOver;  // also what the cache then holds under the address
    int requests;
    std::optional<std::string> error;  // the code in the one error line
  } const cases[] = {
      {peer_.url("one-page.pdf?sig=a%2Fb&exp=20"), document, 1, std::nullopt},
      {peer_.url("empty.pdf"), std::nullopt, 1, std::nullopt},
      {peer_.url("unknown.pdf"), Bytes(notFound.begin(), notFound.end()), 1, std::nullopt},
      {peer_.url("hop/3/one-page.pdf"), document, 5, std::nullopt},
      {peer_.url("plainhop/one-page.pdf"), std::nullopt, 1, "(-1002)"},
      {"http://127.0.0.1:" + port + "/one-page.pdf", std::nullopt, 0, "(-1002)"},
      {"ftp://127.0.0.1:" + port + "/one-page.pdf", std::nullopt, 0, "(-1002)"},
      {"file://" + (files() / "one-page.pdf").string(), std::nullopt, 0, "(-1002)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    log_.clear();
    const int before = requests();
    const auto result = rig_.download(c.url);
    EXPECT_EQ(requests() - before, c.requests);
    const auto stored = rig_.documents()->data(c.url);
    if (c.handedOver) {
      ASSERT_NE(result.document, nullptr);
      EXPECT_EQ(*result.document, *c.handedOver);
      EXPECT_EQ(stored, result.document);
    } else {
      EXPECT_EQ(result.document, nullptr);
      EXPECT_EQ(stored, nullptr);
    }
    const auto lines = errorLines();
    ASSERT_EQ(lines.size(), c.error ? 1U : 0U);
    if (c.error) {
      EXPECT_NE(lines[0].find("downloadDocument"), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find(*c.error), std::string::npos) << lines[0];
    }
  }
}

// A small compressed answer that decodes past the bound is refused with the size error while it
// arrives: nothing is handed over or stored, and the heap never holds much more than the bound.
TEST_F(DocumentFetchIntegration, ADocumentDecodingPastTheBoundIsRefused) {
  const auto url = peer_.url("gzip/" + std::to_string(4 * (kMaxDocumentSize >> 20)));
  DocumentRig::Download result;
  std::size_t peak = 0;
  {
    const test_support::HeapPeak heap;
    result = rig_.download(url);
    peak = heap.bytes();
  }
  EXPECT_EQ(result.document, nullptr);
  EXPECT_EQ(rig_.documents()->data(url), nullptr);
  const auto lines = errorLines();
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_NE(lines[0].find("(-1103)"), std::string::npos) << lines[0];
  if (test_support::HeapPeak::available()) {
    EXPECT_LT(peak, 2 * kMaxDocumentSize);
  }
}

// A server whose certificate another CA signed is refused: one line, nothing stored.
TEST_F(DocumentFetchIntegration, AServerOfAnotherCaIsRefused) {
  const testing_net::HttpPeer untrusted(files(), pki() / "untrusted.pem", pki() / "untrusted.key");
  const auto url = untrusted.url("one-page.pdf");
  const auto result = rig_.download(url);
  EXPECT_EQ(result.document, nullptr);
  EXPECT_EQ(rig_.documents()->data(url), nullptr);
  const auto lines = errorLines();
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_NE(lines[0].find("downloadDocument"), std::string::npos) << lines[0];
}

// The local test service serves its documents without a token, and the library fetches them with
// none of the headers of its REST calls.
class DocumentServerIntegration : public ::testing::Test {
 protected:
  testing_service::LocalService service_;
  std::shared_ptr<testing_net::TestCaTrust> trust_ =
      testing_net::TestCaTrust::fromFile(service_.caDer());
};

TEST_F(DocumentServerIntegration, ServesTheTestDocumentsWithoutAToken) {
  const test_support::TemporaryDirectory expected;
  testing_records::makeTestDocuments(expected.path());
  EXPECT_EQ(service_.documentURL("x.pdf"),
            "https://127.0.0.1:" + std::to_string(service_.port()) + "/documents/x.pdf");
  const auto session = std::make_shared<net::CurlSession>(trust_);
  struct Case {
    std::string name;
    std::int64_t status;
  } const cases[] = {{"one-page.pdf", 200}, {"empty.pdf", 200}, {"x.pdf", 404}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    net::URLRequest request;
    request.url = service_.documentURL(c.name);
    std::promise<net::DataResult> answer;
    session->data(request, [&](net::DataResult result) { answer.set_value(std::move(result)); });
    const auto result = answer.get_future().get();
    const auto* got = std::get_if<net::DataAnswer>(&result);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->response.statusCode, c.status);
    if (c.status == 200) {
      EXPECT_EQ(got->body, readBytes(expected.path() / c.name));
    }
  }
  const auto pdf = readBytes(expected.path() / "one-page.pdf");
  EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
}

TEST_F(DocumentServerIntegration, TheFetchSendsNoneOfTheRestHeaders) {
  DocumentRig rig(trust_);
  const auto url = service_.documentURL("one-page.pdf");
  ASSERT_NE(rig.download(url).document, nullptr);
  const auto received = service_.received();
  ASSERT_EQ(received.size(), 1U);
  EXPECT_EQ(received[0].method, "GET");
  EXPECT_EQ(received[0].path, "/documents/one-page.pdf");
  for (const auto* name :
       {"Authorization", "X-IOS-BUILD-NUMBER", "Accept-Language", "Content-Type", "User-Agent"}) {
    EXPECT_EQ(received[0].header(name), std::nullopt) << name;
  }
  EXPECT_NE(received[0].header("Accept"), "application/json");
  EXPECT_NE(received[0].header("Accept-Encoding"), "gzip;q=1.0, compress;q=0.5");
}

}  // namespace
}  // namespace halvoran::records
