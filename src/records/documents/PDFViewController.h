#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/control/Button.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/pdf/PDFView.h"
#include "platform/ui/view/LayoutConstraint.h"

namespace halvoran::records {

// Told when the document viewer gives up; on the main queue, once the viewer is gone (dismissed,
// by itself or by the patient, or released before its document failed). A viewer released before
// its failure tells nothing once another viewer has opened. Held weakly.
class PDFViewControllerDelegate {
 public:
  virtual ~PDFViewControllerDelegate() = default;
  virtual void pdfViewControllerDidFail() = 0;
};

// A health document full screen on black: a lab requisition or result, or a consent form. It shows
// the cached bytes of its address when they open as a PDF, else downloads them; a document slides
// the Share button in, and no document closes the viewer and tells the delegate. Share writes the
// document into the caches directory for the share sheet, which removes the file when it closes.
class PDFViewController : public ui::ViewController {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kShareInset = 30;
  static constexpr ui::CGFloat kShareOffscreen = 200;

  PDFViewController(Tag, std::string urlToDisplay, std::string fileName, bool showingInNav);
  // `fileName`: the shared file's name without its extension. Inside a navigation controller
  // (`showingInNav`) the viewer has no Close button.
  static std::shared_ptr<PDFViewController> make(std::string urlToDisplay, std::string fileName,
                                                 bool showingInNav);

  std::shared_ptr<PDFViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<PDFViewControllerDelegate>& delegate) {
    delegate_ = delegate;
  }
  const std::string& urlToDisplay() const { return urlToDisplay_; }
  const std::string& fileName() const { return fileName_; }
  bool showingInNav() const { return showingInNav_; }
  const std::shared_ptr<ui::PDFView>& pdfView() const { return pdfView_; }
  // Null inside a navigation controller.
  const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
  const std::shared_ptr<ui::Button>& btnShare() const { return btnShare_; }
  const ui::ConstraintPtr& btnShareTrailingConstraint() const {
    return btnShareTrailingConstraint_;
  }

  void viewDidLoad() override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;
  void close();
  void share();
  // The document at `url`, downloaded, or null when none came or the bytes are no PDF.
  static void downloadPDF(const std::string& url,
                          std::function<void(std::shared_ptr<const ui::PDFDocument>)> completion);

 private:
  std::shared_ptr<PDFViewController> self();
  void setupView();
  void setUpCloseButton();
  void setUpShareButton();
  void showShareButton();
  void load();
  void show(std::shared_ptr<const ui::PDFDocument> document);
  void fail();
  // Tells the delegate, if it is still there, that the document cannot be shown.
  std::function<void()> failureReport() const;
  // Dismisses the viewer and then tells the delegate that the document cannot be shown.
  void dismissReportingFailure();
  void presentShareSheet(const std::filesystem::path& file);

  std::weak_ptr<PDFViewControllerDelegate> delegate_;
  const std::string urlToDisplay_;
  const std::string fileName_;
  const bool showingInNav_;
  const std::shared_ptr<ui::PDFView> pdfView_ = std::make_shared<ui::PDFView>();
  std::shared_ptr<ui::Button> closeButton_;
  const std::shared_ptr<ui::Button> btnShare_ = ui::Button::make(ui::ButtonType::system);
  ui::ConstraintPtr btnShareTrailingConstraint_;
};

// Opens the viewer over `from` as the labs and data-sharing screens do: not in a navigation
// controller, labelled for assistive technology, full screen, `delegate` told when it fails.
std::shared_ptr<PDFViewController> presentDocumentViewer(
    ui::ViewController& from, const std::string& url, const std::string& fileName,
    const std::shared_ptr<PDFViewControllerDelegate>& delegate);

}  // namespace halvoran::records
