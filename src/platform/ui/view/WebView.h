#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view/View.h"

namespace halvoran::ui {

class WebView;

// What a web view is asked to load.
struct UrlRequest {
  std::string url;
  std::map<std::string, std::string> headers;
  double timeoutInterval = 60;
  friend bool operator==(const UrlRequest&, const UrlRequest&) = default;
};

// Held weakly.
class WebNavigationDelegate {
 public:
  virtual ~WebNavigationDelegate() = default;
  virtual void didStartNavigation(WebView& view) { (void)view; }
  virtual void didFinishNavigation(WebView& view) { (void)view; }
  virtual void didFailNavigation(WebView& view, const std::string& error) {
    (void)view, (void)error;
  }
};

// A headless web view: it renders nothing and fetches nothing. It records what it was asked to
// load, keeps the history and tells its delegate of each navigation, which tests end with
// finishLoading or failLoading.
class WebView : public View {
 public:
  using View::View;

  void setNavigationDelegate(std::weak_ptr<WebNavigationDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::optional<std::string>& customUserAgent() const { return userAgent_; }
  void setCustomUserAgent(std::optional<std::string> agent) { userAgent_ = std::move(agent); }

  // A new page: the pages ahead are forgotten.
  void load(UrlRequest request);
  void loadHTMLString(std::string html, std::string baseUrl);
  // A navigation the page itself starts, as when the user follows a link (to any host): a new
  // page requested without the headers of the owner's own loads.
  void followLink(std::string url);
  const std::optional<UrlRequest>& loadedRequest() const { return loaded_; }
  const std::string& loadedHtml() const { return html_; }
  std::optional<std::string> url() const;
  bool isLoading() const { return loading_; }
  bool canGoBack() const { return current_ > 0; }
  bool canGoForward() const { return current_ + 1 < history_.size(); }
  bool goBack();
  bool goForward();
  void reload();
  void stopLoading() { loading_ = false; }
  const std::vector<UrlRequest>& history() const { return history_; }

  // The end of the navigation under way, as the network would report it; false when none is.
  bool finishLoading();
  bool failLoading(const std::string& error);

 private:
  void start(const UrlRequest& request);

  std::weak_ptr<WebNavigationDelegate> delegate_;
  std::optional<std::string> userAgent_;
  std::optional<UrlRequest> loaded_;
  std::string html_;
  std::vector<UrlRequest> history_;
  std::size_t current_ = 0;
  bool loading_ = false;
};

}  // namespace halvoran::ui
