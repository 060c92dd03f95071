// The document viewer on the manual runtime over a scripted document session, a recording HUD
// and a container holding the document cache.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/storage/DataCache.h"
#include "core/storage/LibraryDirectory.h"
#include "platform/foundation/TestSuite.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/controller/ActivityViewController.h"
#include "platform/ui/controller/PopoverPresentationController.h"
#include "platform/ui/controller/PresentationLog.h"
#include "platform/ui/view/Window.h"
#include "records/documents/DocumentSession.h"
#include "records/documents/PDFViewController.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/FakeURLSession.h"
#include "support/records/TestDocuments.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::records {
namespace {

namespace drive = ui::test_support;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing_net::connectionFailure;
using testing_net::httpAnswer;

// The same string is used as the document cache key and as the requested URL, query included.
constexpr const char* kDocumentUrl = "https://files.example.test/labs/result.pdf?sig=1";

// Turns bytes into chars so a failed comparison prints readable text.
std::string textOf(const Bytes& bytes) {
  return {bytes.begin(), bytes.end()};
}

// The active constraints of `view` for `attribute`, described.
std::vector<std::string> rules(const ui::View& view, ui::LayoutAttribute attribute) {
  std::vector<std::string> out;
  for (const auto& found : drive::constraintsOf(view, attribute)) {
    out.push_back(found->description());
  }
  return out;
}

// Writes down, when the viewer gives up, what the HUD and the presentations had done by then.
class RecordingDelegate final : public PDFViewControllerDelegate {
 public:
  // The HUD is held by reference. The fixture declares hud_ before delegate_, so the HUD outlives
  // the delegate.
  explicit RecordingDelegate(const drive::RecordingHud& hud) : hud_(hud) {}
  // Everything is read at call time: the HUD's last call and whether any dismissal was logged.
  // "didFail after dismiss, dismissed" therefore shows that both the HUD and the viewer were gone
  // before the delegate heard.
  void pdfViewControllerDidFail() override {
    std::string dismissed = "not dismissed";
    for (const auto& entry : ui::PresentationLog::entries()) {
      if (entry.kind == ui::PresentationLog::Kind::dismissed) dismissed = "dismissed";
    }
    calls.push_back("didFail after " + (hud_.calls.empty() ? "" : hud_.calls.back()) + ", " +
                    dismissed);
  }
  std::vector<std::string> calls;

 private:
  const drive::RecordingHud& hud_;
};

class PDFViewerTest : public ::testing::Test {
 protected:
  // The test-suite flag, the theme container and the caches directory are all global. The
  // destructor undoes them in reverse order.
  PDFViewerTest() {
    platform::setRunningTestSuite(true);
    uikit::ThemeConfiguration::useContainer(&container_);
    core::setCachesDirectory(caches_.path() / "Caches");
  }
  ~PDFViewerTest() override {
    core::setCachesDirectory(std::nullopt);
    uikit::ThemeConfiguration::useContainer(nullptr);
    // Puts back the session that installDocumentSession returned when session_ was installed at
    // member initialisation.
    installDocumentSession(previousSession_);
    platform::setRunningTestSuite(false);
  }

  // Opens a viewer as its callers do, lets its load run, and lays it out in the window.
  std::shared_ptr<PDFViewController> open(const std::string& url = kDocumentUrl,
                                          bool showingInNav = false) {
    // Clearing the log first means its entries come only from this open.
    ui::PresentationLog::clear();
    auto viewer = PDFViewController::make(url, "My_lab_results_12-5-2026_3-07", showingInNav);
    viewer->setDelegate(delegate_);
    presenter_->present(viewer, false);
    // Settling runs the load to its end, fetch and share animation included, before layout is
    // checked.
    drive::settle();
    viewer->view()->layoutIfNeeded();
    return viewer;
  }
  bool presented(const std::shared_ptr<PDFViewController>& viewer) const {
    drive::settle();
    return presenter_->presentedViewController() == viewer;
  }
  // Share sits at trailing + 200 off screen and slides to - 30 once a document shows. The inset
  // therefore reads -200 while hidden and 30 while shown.
  static ui::CGFloat shareInset(const PDFViewController& viewer) {
    return -viewer.btnShareTrailingConstraint()->constant();
  }
  // The file Share writes is the viewer's fileName plus ".pdf", inside Caches.
  fs::path sharedFile() const {
    return caches_.path() / "Caches" / "My_lab_results_12-5-2026_3-07.pdf";
  }

  // Order matters here. env_ comes first because session_ and container_ use its runtime, and
  // previousSession_ is taken when session_ is installed.
  drive::UiEnvironment env_;
  drive::InstalledRecordingHud hud_;
  std::shared_ptr<testing_net::FakeURLSession> session_ =
      std::make_shared<testing_net::FakeURLSession>(env_.runtime());
  std::shared_ptr<net::NetworkURLSession> previousSession_ = installDocumentSession(session_);
  std::shared_ptr<DataCache> documents_ = std::make_shared<DataCache>();
  // The container serves pdfCache as this same documents_ object, so tests seed and inspect the
  // cache the viewer reads.
  DI container_{{DI::service(DI::Name::pdfCache, [d = documents_](const auto&) { return d; })},
                DI::Context{env_.runtime(), nullptr}};
  test_support::TemporaryDirectory caches_;
  ui::ViewControllerPtr presenter_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window_ = drive::makeKeyWindow(presenter_);
  std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>(*hud_);
  // Captures debug-level lines so the share failure can be checked for its message.
  test_support::CapturedLog log_{HalvoranLogLevel::debug};
};

// Close only outside a navigation controller; Share always, off screen until a document shows.
TEST_F(PDFViewerTest, TheViewsStandWhereTheyBelong) {
  using A = ui::LayoutAttribute;
  using Rules = std::vector<std::string>;
  // The same checks run in both modes. Only the close button depends on being inside a navigation
  // controller.
  for (const bool inNav : {false, true}) {
    SCOPED_TRACE(inNav ? "in a navigation controller" : "on its own");
    const auto viewer = open("https://files.example.test/none.pdf", inNav);
    EXPECT_EQ(viewer->view()->backgroundColor(), ui::Color::black());
    const auto& pdf = *viewer->pdfView();
    EXPECT_TRUE(pdf.autoScales());
    EXPECT_EQ(rules(pdf, A::top), Rules{"PDFView.top == View.top"});
    EXPECT_EQ(rules(pdf, A::bottom), Rules{"PDFView.bottom == View.bottom"});
    EXPECT_EQ(rules(pdf, A::leading), Rules{"PDFView.leading == View.leading"});
    EXPECT_EQ(rules(pdf, A::trailing), Rules{"PDFView.trailing == View.trailing"});
    ASSERT_EQ(viewer->closeButton() != nullptr, !inNav);
    if (const auto& close = viewer->closeButton()) {
      EXPECT_EQ(close->buttonType(), ui::ButtonType::plain);
      EXPECT_EQ(close->currentTitle(), "Close");
      EXPECT_EQ(close->accessibilityLabel(), "Close");
      EXPECT_EQ(close->backgroundColor(), ui::Color::black().withAlphaComponent(0.4));
      EXPECT_EQ(close->layer().cornerRadius, 15);
      EXPECT_EQ(close->layer().cornerCurve, ui::CornerCurve::circular);
      EXPECT_EQ(close->contentEdgeInsets(), (ui::EdgeInsets{5, 10, 5, 10}));
      EXPECT_EQ(rules(*close, A::height), Rules{"Button.height == 30"});
      EXPECT_EQ(rules(*close, A::top), Rules{"Button.top == View.safeArea.top + 2"});
      EXPECT_EQ(rules(*close, A::trailing),
                Rules{"Button.trailing == View.safeArea.trailing - 20"});
    }
    const auto& share = *viewer->btnShare();
    EXPECT_EQ(share.buttonType(), ui::ButtonType::system);
    EXPECT_EQ(share.accessibilityLabel(), "Share");
    EXPECT_EQ(share.currentImage(),
              ui::Image::systemNamed("square.and.arrow.up", {.weight = ui::FontWeight::bold}));
    EXPECT_EQ(share.tintColor(), ui::Color::white());
    EXPECT_EQ(share.backgroundColor(), uikit::Styles::color(uikit::Styles::Color::primary));
    EXPECT_EQ(share.layer().cornerRadius, 30);
    EXPECT_EQ(share.imageEdgeInsets(), (ui::EdgeInsets{-2, 0, 0, 0}));
    EXPECT_EQ(rules(share, A::width), Rules{"Button.width == 60"});
    EXPECT_EQ(rules(share, A::height), Rules{"Button.height == 60"});
    EXPECT_EQ(rules(share, A::bottom), Rules{"Button.bottom == View.safeArea.bottom - 30"});
    // The positive 200 puts Share past the trailing edge, off screen, until a document shows.
    EXPECT_EQ(rules(share, A::trailing), Rules{"Button.trailing == View.safeArea.trailing + 200"});
    presenter_->dismiss(false);
  }
}

// A cached entry that opens shows at once, with no request; anything else is fetched, and a
// document fetched replaces the entry.
TEST_F(PDFViewerTest, ACachedDocumentShowsWithoutARequestAndOtherBytesAreFetched) {
  // A valid cached PDF needs no request. Non-PDF bytes or an empty cache trigger one fetch. In
  // every case the cache ends up holding the PDF.
  const auto& pdf = testing_records::onePagePdf();
  struct Case {
    const char* name;
    std::optional<Bytes> cached;
    std::size_t requests;
  } const cases[] = {
      {"a cached document", pdf, 0},
      {"cached bytes that are no PDF", Bytes{'<', 'h', '>'}, 1},
      {"nothing cached", std::nullopt, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hud_->calls.clear();
    documents_->removeAll();
    if (c.cached) documents_->setData(*c.cached, kDocumentUrl);
    // The count is taken before opening, so earlier cases' requests are not counted.
    const auto before = session_->requests().size();
    // An answer is scripted only when a request is expected.
    if (c.requests > 0) session_->script(net::DataAnswer{pdf, {200}});
    const auto viewer = open();
    EXPECT_EQ(session_->requests().size() - before, c.requests);
    ASSERT_NE(viewer->pdfView()->document(), nullptr);
    EXPECT_EQ(viewer->pdfView()->document()->dataRepresentation(), pdf);
    EXPECT_EQ(*documents_->data(kDocumentUrl), pdf);
    EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss"}));
    // An inset of 30 and a 0.4-second spring with damping 1 show that Share slid in.
    EXPECT_EQ(shareInset(*viewer), 30);
    const auto slide = ui::Animator::records().back();
    EXPECT_EQ(slide.kind, ui::AnimationRecord::Kind::spring);
    EXPECT_EQ(slide.duration, 0.4);
    EXPECT_EQ(slide.damping, 1);
    EXPECT_TRUE(presented(viewer));
    EXPECT_TRUE(delegate_->calls.empty());
    presenter_->dismiss(false);
  }
}

// No document: the HUD goes, the viewer goes, and only then is the delegate told, once. An empty
// body leaves the cache as it was; another body is stored.
TEST_F(PDFViewerTest, WithoutADocumentTheViewerClosesAndThenTellsItsDelegate) {
  // A failed transfer and an empty body leave "earlier" in the cache. A 404 page's body is stored,
  // even though it is no PDF.
  struct Case {
    const char* name;
    net::DataResult answer;
    std::optional<std::string> stored;
  } const cases[] = {
      {"a failed transfer", connectionFailure(), "earlier"},
      {"an empty body", httpAnswer(200, ""), "earlier"},
      {"an error page", httpAnswer(404, "<html>Not Found</html>"), "<html>Not Found</html>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    delegate_->calls.clear();
    hud_->calls.clear();
    // The cache is reseeded each case, so whether this fetch overwrote it can be seen.
    documents_->setData(Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r'}, kDocumentUrl);
    session_->script(c.answer);
    const auto viewer = open();
    EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss"}));
    EXPECT_EQ(delegate_->calls, std::vector<std::string>{"didFail after dismiss, dismissed"});
    EXPECT_FALSE(presented(viewer));
    // With no document, Share stays off screen.
    EXPECT_EQ(shareInset(*viewer), -200);
    EXPECT_EQ(textOf(*documents_->data(kDocumentUrl)), *c.stored);
  }
}

// Keeps each request's completion until the test lets the answer through.
class HeldSession final : public net::NetworkURLSession {
 public:
  // Completions are stored, not called, so the test decides when and with what the fetch answers.
  void data(const net::URLRequest&, net::DataCompletion completion) override {
    held.push_back(std::move(completion));
  }
  std::vector<net::DataCompletion> held;
};

// The load holds the viewer weakly: closed during the fetch, it is released, the HUD still goes,
// the body is still stored, and the delegate still hears that the document failed, once.
TEST_F(PDFViewerTest, AViewerClosedDuringTheFetchIsReleasedAndItsFailureStillTold) {
  const auto held = std::make_shared<HeldSession>();
  installDocumentSession(held);
  // The viewer is made but never presented, so the delegate later reports "not dismissed".
  auto viewer = PDFViewController::make(kDocumentUrl, "name", false);
  viewer->setDelegate(delegate_);
  const std::weak_ptr<PDFViewController> weak = viewer;
  // Pumping only starts the load, leaving the request pending in held.
  drive::pump();  // the load starts and the request goes out
  ASSERT_EQ(held->held.size(), 1U);
  // Dropping the only strong reference frees the viewer while the fetch is pending. The expired
  // weak pointer shows the load does not keep it alive.
  viewer.reset();
  EXPECT_TRUE(weak.expired());
  // The answer arrives after the viewer is gone and must still be stored and reported.
  held->held[0](httpAnswer(200, "<html>late</html>"));
  drive::settle();
  EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss"}));
  EXPECT_EQ(textOf(*documents_->data(kDocumentUrl)), "<html>late</html>");
  EXPECT_EQ(delegate_->calls, std::vector<std::string>{"didFail after dismiss, not dismissed"});
}

// Share writes "<fileName>.pdf" owner-only into the caches directory and offers its file URL;
// however the sheet ends, the file goes.
TEST_F(PDFViewerTest, ShareOffersAnOwnerOnlyFileThatGoesWhenTheSheetCloses) {
  // A cached PDF lets each open show the document without a request.
  documents_->setData(testing_records::onePagePdf(), kDocumentUrl);
  // A completed mail share, a cancel with no activity and a failed print must all remove the file.
  struct Ending {
    std::optional<std::string> activity;
    bool completed;
    std::optional<std::string> error;
  } const endings[] = {{"mail", true, std::nullopt},
                       {std::nullopt, false, std::nullopt},
                       {"print", false, "failed"}};
  for (const auto& e : endings) {
    SCOPED_TRACE(e.activity.value_or("cancelled"));
    const auto viewer = open();
    ASSERT_TRUE(drive::tap(*viewer->btnShare()));
    drive::settle();
    const auto sheet =
        std::dynamic_pointer_cast<ui::ActivityViewController>(viewer->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->activityItems().size(), 1U);
    EXPECT_EQ(std::any_cast<std::string>(sheet->activityItems()[0]),
              "file://" + sharedFile().string());
    // Masking with 0777 keeps only the permission bits. 0600 means the owner may read and write
    // and no one else has any access.
    struct stat info {};
    ASSERT_EQ(::stat(sharedFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    // On the default idiom the sheet has no popover.
    EXPECT_EQ(sheet->popoverPresentationController(), nullptr);
    // Finishing the sheet runs its completion the way the system would, with the case's activity,
    // result and error.
    sheet->finish(e.activity, e.completed, e.error);
    EXPECT_FALSE(fs::exists(sharedFile()));
    EXPECT_TRUE(presented(viewer));
    presenter_->dismiss(false);
  }
}

TEST_F(PDFViewerTest, OnAPadTheSheetPointsAtTheShareButton) {
  // With the pad idiom, the sheet gets a popover anchored at the Share button.
  drive::setIdiom(ui::UserInterfaceIdiom::pad);
  documents_->setData(testing_records::onePagePdf(), kDocumentUrl);
  const auto viewer = open();
  ASSERT_TRUE(drive::tap(*viewer->btnShare()));
  const auto sheet =
      std::dynamic_pointer_cast<ui::ActivityViewController>(viewer->presentedViewController());
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(sheet->popoverPresentationController(), nullptr);
  EXPECT_EQ(sheet->popoverPresentationController()->sourceView(), viewer->btnShare());
}

// Share without a document or without a caches directory closes the viewer and tells no one;
// a file that cannot be written writes the debug line, closes the viewer and tells the delegate.
TEST_F(PDFViewerTest, ShareThatCannotOfferAFileClosesTheViewer) {
  // A regular file here means a caches path beneath it can never be made a directory.
  std::ofstream(caches_.path() / "plain-file") << "x";
  struct Case {
    const char* name;
    bool document;
    std::optional<fs::path> caches;
    std::vector<std::string> delegateCalls;
    std::size_t lines;
  } const cases[] = {
      {"no document", false, caches_.path() / "Caches", {}, 0},
      {"no caches directory", true, fs::path(), {}, 0},
      {"caches under a regular file",
       true,
       caches_.path() / "plain-file" / "Caches",
       {"didFail after dismiss, dismissed"},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    delegate_->calls.clear();
    log_.clear();
    documents_->removeAll();
    if (c.document) documents_->setData(testing_records::onePagePdf(), kDocumentUrl);
    // With nothing cached, an empty answer makes the load fail, so the viewer opens with no
    // document.
    if (!c.document) session_->script(httpAnswer(200, ""));
    const auto viewer = open();
    // The failed load already told the delegate, so that call is dropped and only Share's calls
    // are compared.
    if (!c.document) delegate_->calls.clear();  // the failed load told it already
    core::setCachesDirectory(c.caches);
    // Clearing the log now means only what Share presents or dismisses is logged.
    ui::PresentationLog::clear();
    viewer->share();
    EXPECT_EQ(viewer->presentedViewController(), nullptr);
    EXPECT_EQ(delegate_->calls, c.delegateCalls);
    const auto lines = log_.messages(platform::LogSeverity::debug);
    std::size_t written = 0;
    // Counts lines containing the write-failure text. Only the case with caches under a regular
    // file expects one.
    for (const auto& line : lines) {
      if (line.find("Could not write file nothing to delete") != std::string::npos) ++written;
    }
    EXPECT_EQ(written, c.lines);
    // Restores the working caches directory so the next case starts from it.
    core::setCachesDirectory(caches_.path() / "Caches");
    presenter_->dismiss(false);
  }
}

// A symbolic link planted where the shared file goes is replaced, its target left alone.
TEST_F(PDFViewerTest, ALinkAtTheSharedPathIsReplacedNotFollowed) {
  documents_->setData(testing_records::onePagePdf(), kDocumentUrl);
  fs::create_directories(sharedFile().parent_path());
  const auto target = caches_.path() / "elsewhere.txt";
  std::ofstream(target) << "keep";
  // The link points at a file outside the shared path. After Share, the path is a regular file and
  // the target still reads "keep".
  fs::create_symlink(target, sharedFile());
  const auto viewer = open();
  ASSERT_TRUE(drive::tap(*viewer->btnShare()));
  EXPECT_FALSE(fs::is_symlink(sharedFile()));
  EXPECT_TRUE(fs::is_regular_file(sharedFile()));
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

// The callers' way in: full screen, labelled, the delegate set, not animated under the test suite.
TEST_F(PDFViewerTest, PresentDocumentViewerOpensItAsTheCallersDo) {
  // Scripted once, before the loop. An empty body leaves the viewer without a document; this test
  // only checks how it was presented.
  session_->script(httpAnswer(200, ""));
  // Runs with the flag both on and off. The fixture's destructor sets it back to false afterwards.
  for (const bool testSuite : {true, false}) {
    platform::setRunningTestSuite(testSuite);
    ui::PresentationLog::clear();
    const auto viewer =
        presentDocumentViewer(*presenter_, kDocumentUrl, "HIE_consent_pdf", delegate_);
    EXPECT_EQ(presenter_->presentedViewController(), viewer);
    EXPECT_EQ(viewer->modalPresentationStyle(), ui::ModalPresentationStyle::fullScreen);
    EXPECT_EQ(viewer->accessibilityLabel(), "Full screen PDF to display, Tap close to dismiss");
    EXPECT_EQ(viewer->delegate(), delegate_);
    EXPECT_EQ(viewer->fileName(), "HIE_consent_pdf");
    EXPECT_FALSE(viewer->showingInNav());
    const auto log = ui::PresentationLog::entries();
    ASSERT_FALSE(log.empty());
    // The first log entry is this presentation. It is animated only when the test-suite flag is
    // off.
    EXPECT_EQ(log[0].animated, !testSuite);
    drive::settle();
    presenter_->dismiss(false);
    drive::settle();
  }
}

}  // namespace
}  // namespace halvoran::records
