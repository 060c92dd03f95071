// Integration: the document viewer over the real document session against the local test service's
// documents, its CA trusted, on a threaded runtime whose main queue the test pumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/di/DI.h"
#include "core/session/SessionGateway.h"
#include "core/state/MainStore.h"
#include "core/storage/ArchiverStore.h"
#include "core/storage/DataCache.h"
#include "core/storage/LibraryDirectory.h"
#include "net/CurlSession.h"
#include "platform/dispatch/Runtime.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/app/UiThread.h"
#include "platform/ui/controller/ActivityViewController.h"
#include "platform/ui/controller/Transitions.h"
#include "records/documents/DocumentSession.h"
#include "records/documents/PDFViewController.h"
#include "support/Layers.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/TestCaTrust.h"
#include "support/service/LocalService.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::records {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Counts how often the viewer reports a failed load; the error-page test compares `failures` with
// the number of fetches, so each failed opening must call it once.
class CountingDelegate final : public PDFViewControllerDelegate {
 public:
  void pdfViewControllerDidFail() override { ++failures; }
  int failures = 0;
};

// What `pdfinfo` says of `file`, or nothing when it cannot read it.
std::string pdfinfo(const fs::path& file) {
  // Redirecting stderr into the pipe puts pdfinfo's own error text into the output, so an
  // unreadable file shows why in the assertion message.
  const auto command = "/usr/bin/pdfinfo '" + file.string() + "' 2>&1";
  std::string out;
  // When the pipe cannot be opened the result stays empty, and the callers' searches for "Pages:"
  // then fail.
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    // fgets stops at 255 characters or a newline, so a longer line arrives as several pieces that
    // are appended in order.
    std::array<char, 256> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) out += chunk.data();
    ::pclose(pipe);
  }
  return out;
}

// Members initialise in declaration order: `service_` comes first because the document session
// reads its CA file, and the runtime is installed before the store, container and gateway that use
// it.
class DocumentViewerIntegration : public ::testing::Test {
 protected:
  DocumentViewerIntegration() {
    ui::claimUiThread();
    platform::setRunningTestSuite(true);
    ui::Transitions::setAnimationsEnabled(false);
    uikit::ThemeConfiguration::useContainer(&container_);
    core::setCachesDirectory(caches_.path());
    // The gateway is given the container here; the sign-out step of the first test depends on this
    // to purge the cached document.
    gateway_->observeState(container_, {});
  }
  // Undoes the constructor and the installs in reverse. The runtime is stopped only after the
  // previous one is reinstalled.
  ~DocumentViewerIntegration() override {
    core::setCachesDirectory(std::nullopt);
    uikit::ThemeConfiguration::useContainer(nullptr);
    ui::Transitions::reset();
    platform::setRunningTestSuite(false);
    installDocumentSession(previousSession_);
    platform::Runtime::install(previousRuntime_);
    runtime_->stop();
  }

  // Runs the main queue here until `done` or 30 s.
  template <class Done>
  bool pumpUntil(Done done) {
    // Between pumps, the 5 ms sleep lets the runtime's two worker threads finish the network work.
    // The final `done()` call counts a condition that became true on the last pump.
    const auto limit = Clock::now() + std::chrono::seconds(30);
    while (!done() && Clock::now() < limit) {
      runtime_->pumpMain();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }

  // Opens `name` as the callers do and waits until its load has ended.
  std::shared_ptr<PDFViewController> open(const std::string& name) {
    // A load ends when the HUD dismisses its indicator. This happens on success and on an error
    // page alike, so counting dismissals before and after detects both.
    const auto dismissals = dismissed();
    auto viewer =
        presentDocumentViewer(*presenter_, service_.documentURL(name), "Lab_result", delegate_);
    EXPECT_TRUE(pumpUntil([&] { return dismissed() > dismissals; })) << name;
    // One more pump runs main-queue work that was posted together with the dismissal, before the
    // caller inspects the viewer.
    runtime_->pumpMain();
    return viewer;
  }
  long dismissed() const {
    return std::count(hud_->calls.begin(), hud_->calls.end(), std::string("dismiss"));
  }
  std::size_t requests(const std::string& name) const {
    // Only paths for this document are counted, so fetches of other documents leave the figure
    // unchanged.
    std::size_t count = 0;
    for (const auto& request : service_.received()) {
      if (request.path == "/documents/" + name) ++count;
    }
    return count;
  }
  void close() {
    // Dismissing without animation and then pumping finishes the dismissal, so the next `open` can
    // present again.
    presenter_->dismiss(false);
    runtime_->pumpMain();
  }

  testing_service::LocalService service_;
  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeThreaded(2);
  std::shared_ptr<platform::Runtime> previousRuntime_ = platform::Runtime::install(runtime_);
  std::shared_ptr<net::NetworkURLSession> previousSession_ = installDocumentSession(
      makeDocumentSession(testing_net::TestCaTrust::fromFile(service_.caDer())));
  ui::test_support::InstalledRecordingHud hud_;
  std::shared_ptr<AppStore> store_ = std::make_shared<AppStore>(
      makeMainReducers(runtime_->dateProvider()), App::State::initial(*runtime_->dateProvider()),
      "halvoran.state.sync", std::vector<MiddlewarePtr>{}, false, runtime_);
  std::shared_ptr<DataCache> documents_ = std::make_shared<DataCache>();
  test_support::TemporaryDirectory caches_;
  std::shared_ptr<ArchiverStore> archive_ = std::make_shared<ArchiverStore>(caches_.path() / "a");
  DI container_{{DI::service(DI::Name::mainStore, [s = store_](const auto&) { return s; }),
                 DI::service(DI::Name::pdfCache, [d = documents_](const auto&) { return d; })},
                DI::Context{runtime_, archive_}};
  std::shared_ptr<SessionGateway> gateway_ = std::make_shared<SessionGateway>(runtime_, archive_);
  ui::ViewControllerPtr presenter_ = std::make_shared<ui::ViewController>();
  // The presenter sits in a key window so it can present the viewer and the share sheet.
  std::shared_ptr<ui::Window> window_ = ui::test_support::makeKeyWindow(presenter_);
  std::shared_ptr<CountingDelegate> delegate_ = std::make_shared<CountingDelegate>();
};

// A document is fetched once and then shown from the cache until the gateway purges it; an error
// page closes the viewer, tells the delegate and is fetched again at the next opening.
TEST_F(DocumentViewerIntegration, DocumentsComeOnceUntilThePurgeAndErrorPagesEveryTime) {
  // The second opening still shows one request, because the document now comes from `documents_`.
  for (const std::size_t expected : {1U, 1U}) {
    const auto viewer = open("one-page.pdf");
    EXPECT_EQ(requests("one-page.pdf"), expected);
    ASSERT_NE(viewer->pdfView()->document(), nullptr);
    EXPECT_EQ(viewer->pdfView()->document()->pageCount(), 1U);
    EXPECT_EQ(viewer->btnShareTrailingConstraint()->constant(), -30);
    EXPECT_EQ(presenter_->presentedViewController(), viewer);
    close();
  }
  // Error pages are never cached: each opening fetches again (1, then 2), presents nothing and
  // adds one delegate failure.
  for (const std::size_t expected : {1U, 2U}) {
    const auto viewer = open("missing.pdf");
    EXPECT_EQ(requests("missing.pdf"), expected);
    EXPECT_EQ(presenter_->presentedViewController(), nullptr);
    EXPECT_EQ(delegate_->failures, static_cast<int>(expected));
  }
  // An unauthenticated state handed to the gateway triggers the purge. The wait ends once the
  // cache no longer holds the document.
  auto signedOut = App::State::initial(*runtime_->dateProvider());
  signedOut.access = Version<App::Access>(App::Access::unauthenticated);
  gateway_->handle(signedOut);
  ASSERT_TRUE(
      pumpUntil([&] { return documents_->data(service_.documentURL("one-page.pdf")) == nullptr; }));
  open("one-page.pdf");
  // After the purge the document is fetched a second time.
  EXPECT_EQ(requests("one-page.pdf"), 2U);
}

// The shared file is a PDF another reader opens, and it is gone once the sheet completes.
TEST_F(DocumentViewerIntegration, TheSharedFileIsAOnePagePdfUntilTheSheetCompletes) {
  const auto viewer = open("one-page.pdf");
  ASSERT_NE(viewer->pdfView()->document(), nullptr);
  viewer->share();
  runtime_->pumpMain();
  const auto sheet =
      std::dynamic_pointer_cast<ui::ActivityViewController>(viewer->presentedViewController());
  ASSERT_NE(sheet, nullptr);
  // The shared file is named after the title passed to `presentDocumentViewer` and is written into
  // the caches directory set in the constructor.
  const auto file = caches_.path() / "Lab_result.pdf";
  const auto info = pdfinfo(file);
  // The first check tells an unreadable file apart from a wrong page count. The second matches
  // pdfinfo's padded "Pages:" line for exactly one page.
  EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  // No pump runs before the check, so the file must already be removed by the time `finish`
  // returns.
  sheet->finish("com.apple.UIKit.activity.Mail", true);
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace halvoran::records
