// The document fetch against a scripted session on the manual runtime: what it stores, hands over
// and logs, which session it goes through, and the cache folder a shared document is written to.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/session/SessionGateway.h"
#include "core/state/MainStore.h"
#include "core/storage/ArchiverStore.h"
#include "core/storage/DataCache.h"
#include "core/storage/LibraryDirectory.h"
#include "net/CurlSession.h"
#include "platform/dispatch/Runtime.h"
#include "records/documents/DocumentDownload.h"
#include "records/documents/DocumentSession.h"
#include "records/documents/SharedDocument.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/FakeURLSession.h"

namespace halvoran::records {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_net::connectionFailure;
using testing_net::httpAnswer;

constexpr const char* kUrl = "https://files.example.test/labs/result.pdf?X-Sig=a%2Fb&exp=9";

Bytes bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// The manual runtime as the process's, a scripted document session, and a container holding the
// main store and the document cache; the session gateway follows the store as the library's does.
class DocumentDownloadTest : public ::testing::Test {
 protected:
  DocumentDownloadTest() { gateway_->observeState(container_, {}); }
  ~DocumentDownloadTest() override {
    installDocumentSession(previousSession_);
    platform::Runtime::install(previousRuntime_);
  }

  struct Download {
    int completions = 0;
    DataCache::Document document;
  };

  // Downloads `url` and runs every queue until nothing is left.
  Download download(const std::string& url = kUrl) {
    Download result;
    downloadDocument(container_, url, [&](DataCache::Document document) {
      ++result.completions;
      result.document = std::move(document);
    });
    runtime_->runUntilIdle();
    return result;
  }

  std::vector<std::string> errorLines() const {
    return log_.messages(platform::LogSeverity::error);
  }

  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeManual();
  std::shared_ptr<platform::Runtime> previousRuntime_ = platform::Runtime::install(runtime_);
  std::shared_ptr<testing_net::FakeURLSession> session_ =
      std::make_shared<testing_net::FakeURLSession>(runtime_);
  std::shared_ptr<net::NetworkURLSession> previousSession_ = installDocumentSession(session_);
  std::shared_ptr<AppStore> store_ = std::make_shared<AppStore>(
      makeMainReducers(runtime_->dateProvider()), App::State::initial(*runtime_->dateProvider()),
      "halvoran.state.sync", std::vector<MiddlewarePtr>{}, false, runtime_);
  std::shared_ptr<DataCache> documents_ = std::make_shared<DataCache>();
  test_support::TemporaryDirectory folder_;
  std::shared_ptr<ArchiverStore> archive_ = std::make_shared<ArchiverStore>(folder_.path());
  DI container_{{DI::service(DI::Name::mainStore, [s = store_](const auto&) { return s; }),
                 DI::service(DI::Name::pdfCache, [d = documents_](const auto&) { return d; })},
                DI::Context{runtime_, archive_}};
  std::shared_ptr<SessionGateway> gateway_ = std::make_shared<SessionGateway>(runtime_, archive_);
  test_support::CapturedLog log_{HalvoranLogLevel::verbose};
};

// Every non-empty body is stored under the address as given and handed over, whatever its status;
// an empty body and a failed transfer leave the earlier entry and hand over nothing, and only the
// failed transfer writes a line, with its code and text.
TEST_F(DocumentDownloadTest, BodiesAreStoredWhateverTheirStatusAndFailuresLeaveTheCache) {
  const Bytes earlier = bytesOf("earlier bytes");
  struct Case {
    const char* name;
    net::DataResult answer;
    std::optional<std::string> handedOver;  // also what the cache then holds
    std::optional<std::string> line;        // what the one error line holds
  } const cases[] = {
      {"a document", httpAnswer(200, "%PDF-1.4 body"), "%PDF-1.4 body", std::nullopt},
      {"an error page", httpAnswer(404, "<html>Not Found</html>"), "<html>Not Found</html>",
       std::nullopt},
      {"a body without a status", net::DataAnswer{bytesOf("raw"), {}}, "raw", std::nullopt},
      {"an empty body", httpAnswer(200, ""), std::nullopt, std::nullopt},
      {"an empty error page", httpAnswer(500, ""), std::nullopt, std::nullopt},
      {"a failed transfer", connectionFailure(-1009), std::nullopt,
       "downloadDocument failed: offline (-1009)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    documents_->setData(earlier, kUrl);
    log_.clear();
    session_->script(c.answer);
    const auto result = download();
    EXPECT_EQ(result.completions, 1);
    const auto stored = documents_->data(kUrl);
    ASSERT_NE(stored, nullptr);
    if (c.handedOver) {
      ASSERT_NE(result.document, nullptr);
      EXPECT_EQ(*result.document, bytesOf(*c.handedOver));
      EXPECT_EQ(stored, result.document);
    } else {
      EXPECT_EQ(result.document, nullptr);
      EXPECT_EQ(*stored, earlier);
    }
    const auto lines = errorLines();
    ASSERT_EQ(lines.size(), c.line ? 1U : 0U);
    if (c.line) {
      EXPECT_NE(lines[0].find(*c.line), std::string::npos) << lines[0];
    }
  }
}

// One plain GET of the address as given, with a 60 s time-out and no header of the library's own;
// the entry is keyed by the same text, query and escapes included.
TEST_F(DocumentDownloadTest, OnePlainGetOfTheAddressAsGiven) {
  session_->script(httpAnswer(200, "%PDF-"));
  ASSERT_NE(download().document, nullptr);
  const auto requests = session_->requests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].url, kUrl);
  EXPECT_EQ(requests[0].httpMethod, "GET");
  EXPECT_EQ(requests[0].httpBody, std::nullopt);
  EXPECT_TRUE(requests[0].headerFields.empty());
  EXPECT_EQ(requests[0].timeoutInterval.count(), 60.0);
  EXPECT_NE(documents_->data(kUrl), nullptr);
  EXPECT_EQ(documents_->data("https://files.example.test/labs/result.pdf"), nullptr);
}

// The gateway's purge, which it starts on the main queue whenever it disconnects, empties what a
// download stored.
TEST_F(DocumentDownloadTest, TheGatewaysPurgeEmptiesWhatADownloadStored) {
  session_->script(httpAnswer(200, "%PDF-1.4 body"));
  ASSERT_NE(download().document, nullptr);
  auto state = App::State::initial(*runtime_->dateProvider());
  state.access = Version<App::Access>(App::Access::unauthenticated);
  gateway_->handle(state);
  EXPECT_NE(documents_->data(kUrl), nullptr);  // not before the main queue runs
  runtime_->runUntilIdle();
  EXPECT_EQ(documents_->data(kUrl), nullptr);
}

// The installed session carries every download; installing none brings back a real session of
// the library's own, which is not the one that was installed.
TEST_F(DocumentDownloadTest, DownloadsGoThroughTheInstalledSessionUntilItIsRemoved) {
  const auto other = std::make_shared<testing_net::FakeURLSession>(runtime_);
  other->script(httpAnswer(200, "%PDF-"));
  EXPECT_EQ(installDocumentSession(other), session_);
  EXPECT_EQ(documentSession(), other);
  EXPECT_NE(download().document, nullptr);
  EXPECT_EQ(other->requests().size(), 1U);
  EXPECT_TRUE(session_->requests().empty());
  EXPECT_EQ(installDocumentSession(nullptr), other);
  const auto real = documentSession();
  EXPECT_NE(std::dynamic_pointer_cast<net::CurlSession>(real), nullptr);
  EXPECT_EQ(documentSession(), real);  // made once, then kept
}

// A shared document goes into the caches directory under its name with the PDF extension, and
// nowhere when there is no caches directory or the name is not a plain file name.
TEST(SharedDocumentPath, TheCachesDirectoryThenTheNameWithThePdfExtension) {
  const test_support::TemporaryDirectory caches;
  setCachesDirectory(caches.path());
  EXPECT_EQ(sharedDocumentPath("My_lab_results_12-5-2026_3-07"),
            caches.path() / "My_lab_results_12-5-2026_3-07.pdf");
  EXPECT_EQ(sharedDocumentPath("HIE_consent_pdf"), caches.path() / "HIE_consent_pdf.pdf");
  EXPECT_EQ(sharedDocumentPath("..name"), caches.path() / "..name.pdf");
  // A name that is not one plain file name would reach past the folder, or name none.
  for (const std::string& name : std::vector<std::string>{
           "../../x/My_lab_results_1", "a/b", "/etc/x", "..", ".", "", std::string("a\0b", 3)}) {
    EXPECT_EQ(sharedDocumentPath(name), std::nullopt) << name;
  }
  setCachesDirectory(std::filesystem::path());
  EXPECT_EQ(sharedDocumentPath("HIE_consent_pdf"), std::nullopt);
  setCachesDirectory(std::nullopt);
}

}  // namespace
}  // namespace halvoran::records
