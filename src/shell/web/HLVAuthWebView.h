#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/WebView.h"
#include "uikit/controllers/BackArrowViewController.h"

namespace halvoran::shell {

// The library's browser for pages of the service that need the patient's identity: it loads its
// address with the headers of the REST calls, shows the progress HUD while a page loads, and
// offers refresh, back and forward in the navigation controller's toolbar while it is shown. Links
// to other hosts open inside it too. Made with `make`; pushed onto the host's navigation stack.
class HLVAuthWebView : public ui::ViewController, public ui::WebNavigationDelegate {
  struct Tag {};

 public:
  static constexpr double kTimeoutInterval = 60;
  // How long the HUD stays after a page finished loading.
  static constexpr double kHudDismissDelay = 2.0;

  HLVAuthWebView(Tag, std::string url);
  static std::shared_ptr<HLVAuthWebView> make(std::string url);

  const std::string& url() const { return url_; }
  const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
  const std::shared_ptr<uikit::BackArrowViewController>& backButton() const { return backButton_; }
  const ui::BarButtonItemPtr& refresh() const { return refresh_; }
  const ui::BarButtonItemPtr& back() const { return back_; }
  const ui::BarButtonItemPtr& forward() const { return forward_; }

  virtual void backPageInWebView();
  virtual void forwardPageInWebView();
  // Styles the navigation controller's toolbar and sets this screen's toolbar items.
  virtual void configureToolbar();
  // Loads the address again with fresh headers and shows the HUD.
  virtual void loadPage();
  void refreshWebView();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void didFinishNavigation(ui::WebView& view) override;
  void didFailNavigation(ui::WebView& view, const std::string& error) override;

 private:
  std::shared_ptr<HLVAuthWebView> self();
  void pinWebView();
  ui::UrlRequest pageRequest();
  std::vector<ui::BarButtonItemPtr> toolbarItemsWithAvailableSymbols();
  void updateHistoryItems();

  const std::string url_;
  const std::shared_ptr<ui::WebView> webView_ = std::make_shared<ui::WebView>();
  std::shared_ptr<uikit::BackArrowViewController> backButton_;
  ui::BarButtonItemPtr refresh_;
  ui::BarButtonItemPtr back_;
  ui::BarButtonItemPtr forward_;
};

}  // namespace halvoran::shell
