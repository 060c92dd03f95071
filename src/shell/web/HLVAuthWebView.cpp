/*
 * Shows a web page of the service inside the host app with the patient's request headers attached.
 * make builds the screen and hooks it up as the web view's navigation delegate; viewDidLoad adds
 * the back arrow, styles the toolbar, pins the web view and starts the first load. Each load
 * rebuilds the headers through pageRequest and raises the HUD. The navigation callbacks lower the
 * HUD and enable back and forward only when the web view has history in that direction. The
 * toolbar is shown from viewWillAppear to viewWillDisappear, and the back arrow observes the store
 * from viewWillAppear until viewDidDisappear cancels its subscriptions.
 */
#include "shell/web/HLVAuthWebView.h"

#include <boost/url/parse.hpp>

#include "core/di/LiveServices.h"
#include "core/effects/EffectPorts.h"
#include "net/HalvoranApiRequest.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/app/UiTimers.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::shell {
namespace {

constexpr std::string_view kAuthorization = "Authorization";
constexpr std::string_view kUserAgent = "User-Agent";
constexpr std::string_view kBackSymbol = "chevron.left";
constexpr std::string_view kForwardSymbol = "chevron.right";

// The patient's request token goes only over TLS; the page's address comes from the patient's
// profile, so any host reached that way may have it.
bool carriesCredentials(const std::string& url) {
  const auto parsed = boost::urls::parse_uri(url);
  return parsed && parsed->scheme_id() == boost::urls::scheme::https && parsed->has_authority() &&
         !parsed->host().empty();
}

void showHud() {
  // Both HUD helpers do nothing when no HUD is installed; this one queues its work with runOnMain,
  // while dismissHud acts on the calling thread and viewDidDisappear wraps its call in runOnMain.
  uikit::runOnMain([] {
    if (const auto hud = uikit::installedHud()) hud->showThemed(true);
  });
}

void dismissHud() {
  if (const auto hud = uikit::installedHud()) hud->dismissThemed();
}

ui::BarButtonItemPtr flexibleSpace() {
  return std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::flexibleSpace);
}

// A plain item showing the system symbol `name`; none when the system lacks it.
ui::BarButtonItemPtr symbolItem(std::string_view name, std::string label) {
  auto image = uikit::Styles::symbolImage(name);
  if (!image) return nullptr;
  auto item = std::make_shared<ui::BarButtonItem>(std::move(*image), ui::BarButtonItemStyle::plain);
  item->setAccessibilityLabel(std::move(label));
  return item;
}

// Opaque, in the colours of the navigation bar (the theme's primary colour and white without
// them), dark, and the same at the scroll edge.
void styleToolbar(ui::NavigationController& navigation) {
  auto& toolbar = *navigation.toolbar();
  const auto& bar = *navigation.navigationBar();
  toolbar.setTranslucent(false);
  toolbar.setBarTintColor(
      bar.barTintColor().value_or(uikit::Styles::color(uikit::Styles::Color::primary)));
  toolbar.setTintColor(bar.explicitTintColor().value_or(ui::Color::white()));
  toolbar.setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  toolbar.setBarStyle(ui::BarStyle::black);
  toolbar.setScrollEdgeAppearance(toolbar.standardAppearance());
}

}  // namespace

HLVAuthWebView::HLVAuthWebView(Tag, std::string url) : url_(std::move(url)) {}

std::shared_ptr<HLVAuthWebView> HLVAuthWebView::make(std::string url) {
  auto screen = std::make_shared<HLVAuthWebView>(Tag{}, std::move(url));
  // Set here rather than in the constructor because the screen must already be held by a
  // shared_ptr to form the weak pointer; weak, so the web view the screen owns does not keep the
  // screen alive.
  screen->webView_->setNavigationDelegate(std::weak_ptr<ui::WebNavigationDelegate>(screen));
  return screen;
}

std::shared_ptr<HLVAuthWebView> HLVAuthWebView::self() {
  return std::static_pointer_cast<HLVAuthWebView>(shared_from_this());
}

void HLVAuthWebView::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  // viewWillAppear and viewDidDisappear dereference backButton_, so this must run before the
  // screen first appears.
  backButton_ = uikit::addBackArrow(self());
  configureToolbar();
  pinWebView();
  // The load comes last, once the web view sits in the view hierarchy.
  loadPage();
}

void HLVAuthWebView::pinWebView() {
  const auto& root = view();
  root->addSubview(webView_);
  webView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      webView_->topAnchor().constraintEqualTo(root->topAnchor()),
      webView_->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      webView_->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      webView_->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
  });
}

// ---- loading

void HLVAuthWebView::loadPage() {
  auto request = pageRequest();
  webView_->load(std::move(request));
  showHud();
}

// The address with the headers a REST call made now carries; the page's own requests carry the
// same User-Agent through the web view.
ui::UrlRequest HLVAuthWebView::pageRequest() {
  // Built on each call, so a refresh sends the headers as they stand at that moment rather than
  // those of the first load.
  const auto environment = core::liveRequestEnvironment(uikit::ThemeConfiguration::container());
  const auto headers = net::defaultRequestHeaders(std::nullopt, environment);
  ui::UrlRequest request{url_, {}, kTimeoutInterval};
  const bool secure = carriesCredentials(url_);
  for (const auto& [name, value] : headers.entries()) {
    if (name == kAuthorization && !secure) continue;
    request.headers[name] = value;
  }
  if (const auto* agent = headers.find(kUserAgent)) webView_->setCustomUserAgent(*agent);
  return request;
}

void HLVAuthWebView::refreshWebView() {
  loadPage();
}

void HLVAuthWebView::backPageInWebView() {
  webView_->goBack();
}

void HLVAuthWebView::forwardPageInWebView() {
  webView_->goForward();
}

void HLVAuthWebView::didFinishNavigation(ui::WebView&) {
  // The timer captures nothing from the screen, so it lowers the HUD after kHudDismissDelay (2
  // seconds) even if the screen is gone by then.
  ui::UiTimers::after(ui::UiTimers::Seconds{kHudDismissDelay}, [] { dismissHud(); });
  updateHistoryItems();
}

// The web view shows the failure itself; the HUD must not stay over it.
void HLVAuthWebView::didFailNavigation(ui::WebView&, const std::string&) {
  dismissHud();
  updateHistoryItems();
}

// ---- toolbar

void HLVAuthWebView::configureToolbar() {
  // Without a navigation controller the items are still set, but no toolbar is styled.
  if (const auto navigation = navigationController()) styleToolbar(*navigation);
  setToolbarItems(toolbarItemsWithAvailableSymbols());
  updateHistoryItems();
}

// Refresh, back and forward between flexible spaces; an item whose symbol the system lacks is
// left out with the space after it.
std::vector<ui::BarButtonItemPtr> HLVAuthWebView::toolbarItemsWithAvailableSymbols() {
  // The bar items hold the screen weakly, so the toolbar does not keep it alive.
  const auto weak = std::weak_ptr<HLVAuthWebView>(self());
  refresh_ = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::refresh);
  refresh_->setAccessibilityLabel(
      texts::localized(texts::SharedStrings::refreshButtonTitle, "Refresh Page"));
  refresh_->setAction(weak, &HLVAuthWebView::refreshWebView);
  back_ =
      symbolItem(kBackSymbol, texts::localized(texts::SharedStrings::goBackButtonTitle, "Go Back"));
  if (back_) back_->setAction(weak, &HLVAuthWebView::backPageInWebView);
  forward_ = symbolItem(kForwardSymbol,
                        texts::localized(texts::SharedStrings::goForwardButtonTitle, "Go Forward"));
  if (forward_) forward_->setAction(weak, &HLVAuthWebView::forwardPageInWebView);
  // With all three symbols the row is space, refresh, space, back, space, forward, space; without
  // the back symbol it has five items. refresh_ is a system item and is never left out.
  std::vector<ui::BarButtonItemPtr> items{flexibleSpace()};
  for (const auto& item : {refresh_, back_, forward_}) {
    if (!item) continue;
    items.push_back(item);
    items.push_back(flexibleSpace());
  }
  return items;
}

void HLVAuthWebView::updateHistoryItems() {
  // Items left out for a missing symbol are null and skipped.
  if (back_) back_->setEnabled(webView_->canGoBack());
  if (forward_) forward_->setEnabled(webView_->canGoForward());
}

// ---- appearance

void HLVAuthWebView::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  backButton_->observeStore();
  if (const auto navigation = navigationController()) {
    // Hidden again in viewWillDisappear, so the screens around it in the stack do not keep the
    // toolbar.
    navigation->setToolbarHidden(false, uikit::transitionsAnimate());
  }
}

void HLVAuthWebView::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  if (const auto navigation = navigationController()) {
    navigation->setToolbarHidden(true, uikit::transitionsAnimate());
  }
}

void HLVAuthWebView::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  backButton_->cancellables().cancelAll();
  // Lowers the HUD in case a load is still running when the screen leaves.
  uikit::runOnMain([] { dismissHud(); });
}

}  // namespace halvoran::shell
