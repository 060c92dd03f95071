/*
 * Keeps a back-forward list of requests with a cursor. `load` truncates entries ahead of the
 * cursor and appends. `goBack`, `goForward` and `reload` move or reuse the cursor without changing
 * the list. Every navigation passes through `start`, which records the request, sets loading and
 * notifies the delegate, and `finishLoading` or `failLoading` then ends it.
 */
#include "platform/ui/view/WebView.h"

namespace halvoran::ui {

void WebView::load(UrlRequest request) {
  // The guard is needed because on an empty history `current_` is 0 and `resize(1)` would insert a
  // blank request; otherwise entries up to and including the current one stay.
  if (!history_.empty()) history_.resize(current_ + 1);
  history_.push_back(request);
  current_ = history_.size() - 1;
  html_.clear();
  start(request);
}

void WebView::loadHTMLString(std::string html, std::string baseUrl) {
  load({std::move(baseUrl), {}, 60});
  // Set after `load` because `load` clears `html_`.
  html_ = std::move(html);
}

void WebView::followLink(std::string url) {
  load({std::move(url), {}, UrlRequest{}.timeoutInterval});
}

std::optional<std::string> WebView::url() const {
  if (history_.empty()) return std::nullopt;
  return history_[current_].url;
}

bool WebView::goBack() {
  if (!canGoBack()) return false;
  start(history_[--current_]);
  return true;
}

bool WebView::goForward() {
  if (!canGoForward()) return false;
  start(history_[++current_]);
  return true;
}

void WebView::reload() {
  if (!history_.empty()) start(history_[current_]);
}

void WebView::start(const UrlRequest& request) {
  loaded_ = request;
  loading_ = true;
  if (const auto d = delegate_.lock()) d->didStartNavigation(*this);
}

bool WebView::finishLoading() {
  if (!loading_) return false;
  loading_ = false;
  if (const auto d = delegate_.lock()) d->didFinishNavigation(*this);
  return true;
}

bool WebView::failLoading(const std::string& error) {
  if (!loading_) return false;
  loading_ = false;
  if (const auto d = delegate_.lock()) d->didFailNavigation(*this, error);
  return true;
}

}  // namespace halvoran::ui
