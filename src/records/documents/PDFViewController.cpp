#include "records/documents/PDFViewController.h"

#include <any>
#include <cctype>
#include <cstdint>
#include <system_error>
#include <utility>
#include <vector>

#include "core/di/DI.h"
#include "core/effects/EffectPorts.h"
#include "core/storage/DataCache.h"
#include "logging/Logger.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/controller/ActivityViewController.h"
#include "platform/ui/controller/PopoverPresentationController.h"
#include "platform/ui/controller/PresentationStyle.h"
#include "records/documents/DocumentDownload.h"
#include "records/documents/SharedDocument.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/viewer/ViewerButtons.h"

namespace halvoran::records {
namespace pdf_viewer_detail {

void showHud() {
  if (const auto hud = uikit::installedHud()) hud->showThemed(true);
}

void dismissHud() {
  if (const auto hud = uikit::installedHud()) hud->dismissThemed();
}

// "file://" and the path, each byte outside the unreserved set and "/" percent-encoded.
std::string fileURL(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const unsigned char c : file.string()) {
    const bool plain =
        std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      url.push_back(static_cast<char>(c));
    } else {
      url.append({'%', kHex[c >> 4], kHex[c & 0x0F]});
    }
  }
  return url;
}

// Runs `work` once `presented` (our viewer, or the controller that holds it) has been dismissed.
// A dismissal the toolkit gave up leaves it waiting for the next one.
void afterDismissal(const ui::ViewControllerPtr& presented, std::function<void()> work) {
  auto& center = ui::NotificationCenter::defaultCenter();
  const auto token = std::make_shared<ui::NotificationCenter::Token>();
  *token = center.addObserver(
      ui::notifications::viewControllerDidDismiss, presented.get(),
      [token, watched = std::weak_ptr(presented), work = std::move(work)](const ui::Notification&) {
        ui::NotificationCenter::defaultCenter().removeObserver(*token);
        if (!watched.expired()) work();  // not another controller at a reused address
      });
}

// The number of viewers that have started loading (main thread). A viewer the patient closed ends
// the progress and reports its late failure only while none has started since: a newer one shows
// its own progress and tells its own outcome, and the alert would otherwise come up over it.
std::uint64_t& loadsStarted() {
  static std::uint64_t started = 0;
  return started;
}

}  // namespace pdf_viewer_detail

PDFViewController::PDFViewController(Tag, std::string urlToDisplay, std::string fileName,
                                     bool showingInNav)
    : urlToDisplay_(std::move(urlToDisplay)),
      fileName_(std::move(fileName)),
      showingInNav_(showingInNav) {
  if (!showingInNav_) closeButton_ = ui::Button::make(ui::ButtonType::plain);
}

std::shared_ptr<PDFViewController> PDFViewController::make(std::string urlToDisplay,
                                                           std::string fileName,
                                                           bool showingInNav) {
  auto viewer = std::make_shared<PDFViewController>(Tag{}, std::move(urlToDisplay),
                                                    std::move(fileName), showingInNav);
  viewer->setupView();
  return viewer;
}

std::shared_ptr<PDFViewController> PDFViewController::self() {
  return std::static_pointer_cast<PDFViewController>(shared_from_this());
}

void PDFViewController::setupView() {
  const auto& root = view();
  root->setBackgroundColor(ui::Color::black());
  root->addSubview(pdfView_);
  pdfView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  pdfView_->setAutoScales(true);
  ui::LayoutConstraint::activate({
      pdfView_->topAnchor().constraintEqualTo(root->topAnchor()),
      pdfView_->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      pdfView_->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      pdfView_->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
  });
  if (closeButton_) setUpCloseButton();
  setUpShareButton();
}

void PDFViewController::setUpCloseButton() {
  uikit::setUpViewerCloseButton(*view(), closeButton_);
  closeButton_->addTarget(std::weak_ptr(self()), &PDFViewController::close, ui::touchUpInside);
}

void PDFViewController::setUpShareButton() {
  btnShareTrailingConstraint_ = uikit::setUpViewerShareButton(*view(), btnShare_, kShareOffscreen);
  btnShare_->setImageEdgeInsets({-2, 0, 0, 0});
  btnShare_->addTarget(std::weak_ptr(self()), &PDFViewController::share, ui::touchUpInside);
}

void PDFViewController::showShareButton() {
  ui::View::animate(0.4, 0, 1, 0, ui::animationOptionNone, [this] {
    btnShareTrailingConstraint_->setConstant(-kShareInset);
    view()->layoutIfNeeded();
  });
}

void PDFViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // The load runs as a task of its own on the main queue, holding the viewer weakly.
  platform::Runtime::shared()->mainQueue()->async([weakSelf = std::weak_ptr(self())] {
    if (const auto viewer = weakSelf.lock()) viewer->load();
  });
}

void PDFViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  view()->setNeedsLayout();
}

void PDFViewController::load() {
  const auto loadNumber = ++pdf_viewer_detail::loadsStarted();
  pdf_viewer_detail::showHud();
  const auto& cache = uikit::ThemeConfiguration::container().resolve(core::DI::Name::pdfCache);
  if (auto cached = cache ? ui::PDFDocument::fromData(cache->data(urlToDisplay_)) : nullptr) {
    show(std::move(cached));
    return;
  }
  downloadPDF(urlToDisplay_, [weakSelf = std::weak_ptr(self()), report = failureReport(),
                              loadNumber](auto document) {
    if (const auto viewer = weakSelf.lock()) {
      return document ? viewer->show(std::move(document)) : viewer->fail();
    }
    // Closed and released before its document came: once the patient has opened another viewer,
    // the progress and the outcome on screen are that one's, and nothing of this one is told.
    if (loadNumber != pdf_viewer_detail::loadsStarted()) return;
    pdf_viewer_detail::dismissHud();
    // Else its screen still hears of its failure.
    if (!document) report();
  });
}

void PDFViewController::downloadPDF(
    const std::string& url,
    std::function<void(std::shared_ptr<const ui::PDFDocument>)> completion) {
  downloadDocument(uikit::ThemeConfiguration::container(), url,
                   [completion = std::move(completion)](core::DataCache::Document bytes) {
                     completion(bytes ? ui::PDFDocument::fromData(std::move(bytes)) : nullptr);
                   });
}

void PDFViewController::show(std::shared_ptr<const ui::PDFDocument> document) {
  pdfView_->setDocument(std::move(document));
  pdf_viewer_detail::dismissHud();
  showShareButton();
}

void PDFViewController::fail() {
  pdf_viewer_detail::dismissHud();
  dismissReportingFailure();
}

std::function<void()> PDFViewController::failureReport() const {
  return [delegate = delegate_] {
    if (const auto strong = delegate.lock()) strong->pdfViewControllerDidFail();
  };
}

// The delegate answers with an alert of its own, which its screen can present only once the
// viewer is gone: it hears of the failure when the viewer's dismissal has completed, whoever
// started it (this failure, or the patient's Close already under way), or at once when the viewer
// is no longer presented. The presenter dismisses, so that the viewer goes with whatever it
// presents rather than only that.
void PDFViewController::dismissReportingFailure() {
  const auto presenter = presentingViewController();
  if (!presenter) return failureReport()();
  pdf_viewer_detail::afterDismissal(presenter->presentedViewController(), failureReport());
  presenter->dismiss(uikit::transitionsAnimate());
}

void PDFViewController::close() {
  dismiss(uikit::transitionsAnimate());
}

void PDFViewController::share() {
  const auto file = sharedDocumentPath(fileName_);
  const auto& document = pdfView_->document();
  if (!file || !document) {
    dismiss(uikit::transitionsAnimate());
    return;
  }
  std::string error;
  if (!document->write(*file, error)) {
    logging::Logger::log([] { return std::string("Could not write file nothing to delete"); },
                         logging::LogType::debug, logging::LogCategory::none, "share()");
    dismissReportingFailure();
    return;
  }
  presentShareSheet(*file);
}

void PDFViewController::presentShareSheet(const std::filesystem::path& file) {
  auto sheet = std::make_shared<ui::ActivityViewController>(
      std::vector<std::any>{pdf_viewer_detail::fileURL(file)});
  // Whatever the outcome the file goes; a failed removal is ignored.
  sheet->setCompletionWithItemsHandler([file](auto, bool, auto) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  });
  if (const auto popover = sheet->popoverPresentationController()) {
    popover->setSourceView(btnShare_);
  }
  present(sheet, uikit::transitionsAnimate());
}

std::shared_ptr<PDFViewController> presentDocumentViewer(
    ui::ViewController& from, const std::string& url, const std::string& fileName,
    const std::shared_ptr<PDFViewControllerDelegate>& delegate) {
  auto viewer = PDFViewController::make(url, fileName, false);
  viewer->setAccessibilityLabel(
      texts::localized(texts::PDFStrings::fullScreePDFAccessibilityLabel,
                       "Full screen PDF to display, Tap close to dismiss"));
  viewer->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
  viewer->setDelegate(delegate);
  from.present(viewer, uikit::transitionsAnimate());
  return viewer;
}

}  // namespace halvoran::records
