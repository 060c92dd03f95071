/*
 * Keeps the process-wide application record behind one mutex: the requested URLs, the schemes that
 * may be opened, an optional host opener, the idle-timer flag, the lifecycle state and the
 * orientation. open() records each URL, checks its scheme, then hands it to the host opener or to
 * the desktop fallback, and reports the outcome through a completion posted to the main queue.
 * State changes go through setApplicationState, which splits a jump into single steps; each step
 * swaps the state under the lock and posts its notifications after releasing it. reset() restores
 * the defaults but keeps the host opener.
 */
#include "platform/ui/app/Application.h"

#include <algorithm>

#include "platform/ui/app/DesktopOpener.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/app/UiTimers.h"
#include "platform/ui/view/Window.h"

namespace halvoran::ui {
namespace {

// Shared by the constructor and reset(), so both start from the same table.
std::set<std::string> defaultSchemes() {
  return {"http", "https", "tel", "mailto", "app-settings"};
}

// Schemes are case-insensitive (ASCII, whatever the locale); the table holds them in lower case.
std::string schemeOf(const std::string& url) {
  const auto colon = url.find(':');
  std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
  // Only A–Z are shifted; every other byte, non-ASCII included, is kept as is.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return scheme;
}

}  // namespace

Application& Application::shared() {
  // A function-local static, built on the first call; C++ makes that first construction
  // thread-safe.
  static Application app;
  return app;
}

Application::Application() : openable_(defaultSchemes()) {}

std::vector<std::shared_ptr<Window>> Application::windows() const {
  return Window::all();
}

std::shared_ptr<Window> Application::keyWindow() const {
  // The first window that reports itself key wins; null when there is none.
  for (auto& w : windows()) {
    if (w->isKeyWindow()) return w;
  }
  return nullptr;
}

void Application::open(const std::string& url, std::function<void(bool)> completion) {
  URLOpener opener;
  {
    // The lock is released before canOpenURL runs, because canOpenURL takes the same non-recursive
    // mutex.
    const std::lock_guard lock(mutex_);
    // Every request is recorded, even one whose scheme is refused or whose opener fails.
    opened_.push_back(url);
    // A copy is taken, so a concurrent setURLOpener does not change the opener this call uses.
    opener = opener_;
  }
  // The opener runs outside the lock: a host's opener may call back into the application.
  const bool ok = canOpenURL(url) && (opener ? opener(url) : openWithDesktop(url));
  // The completion is always deferred to a later main-queue turn, even though `ok` is already
  // known; it never runs inside open().
  if (completion) UiTimers::post([completion = std::move(completion), ok] { completion(ok); });
}

void Application::setURLOpener(URLOpener opener) {
  const std::lock_guard lock(mutex_);
  opener_ = std::move(opener);
}

bool Application::canOpenURL(const std::string& url) const {
  const std::lock_guard lock(mutex_);
  // The stored schemes must be lower case to match: schemeOf lowers the URL's scheme, so a table
  // entry "HTTP" never matches.
  return openable_.count(schemeOf(url)) != 0;
}

std::vector<std::string> Application::openedURLs() const {
  const std::lock_guard lock(mutex_);
  return opened_;
}

void Application::setOpenableSchemes(std::set<std::string> schemes) {
  const std::lock_guard lock(mutex_);
  openable_ = std::move(schemes);
}

bool Application::isIdleTimerDisabled() const {
  const std::lock_guard lock(mutex_);
  return idleTimerDisabled_;
}

void Application::setIdleTimerDisabled(bool disabled) {
  const std::lock_guard lock(mutex_);
  idleTimerDisabled_ = disabled;
}

ApplicationState Application::applicationState() const {
  const std::lock_guard lock(mutex_);
  return state_;
}

void Application::setApplicationState(ApplicationState state) {
  // active <-> inactive <-> background: a jump passes through inactive.
  const auto now = applicationState();
  // Asking for the current state posts nothing.
  if (now == state) return;
  // Example: active to background. Neither end is inactive, so step(inactive) posts
  // willResignActive, then step(background) posts didEnterBackground. From inactive to active is a
  // single step.
  if (now != ApplicationState::inactive && state != ApplicationState::inactive) {
    step(ApplicationState::inactive);
  }
  step(state);
}

// The state is swapped under the lock and the notifications are posted after it is released, so
// observers may call applicationState() and see the new value.
void Application::step(ApplicationState to) {
  ApplicationState from;
  {
    const std::lock_guard lock(mutex_);
    from = state_;
    state_ = to;
  }
  auto& center = NotificationCenter::defaultCenter();
  // The leaving notifications are posted before the entering ones. Background to inactive posts
  // only willEnterForeground.
  if (from == ApplicationState::active)
    center.post(notifications::applicationWillResignActive, this);
  if (from == ApplicationState::background) {
    center.post(notifications::applicationWillEnterForeground, this);
  }
  if (to == ApplicationState::background) {
    center.post(notifications::applicationDidEnterBackground, this);
  }
  if (to == ApplicationState::active) center.post(notifications::applicationDidBecomeActive, this);
}

ContentSizeCategory Application::preferredContentSizeCategory() const {
  // Not stored here: it is read from the main screen's traits on each call, so a
  // Screen::setTraitCollection change shows here at once.
  return Screen::main().traitCollection().preferredContentSizeCategory;
}

InterfaceOrientation Application::interfaceOrientation() const {
  const std::lock_guard lock(mutex_);
  return orientation_;
}

void Application::setInterfaceOrientation(InterfaceOrientation orientation) {
  const std::lock_guard lock(mutex_);
  orientation_ = orientation;
}

// Posts nothing, even when the state was not active, and leaves opener_ in place.
void Application::reset() {
  const std::lock_guard lock(mutex_);
  opened_.clear();
  openable_ = defaultSchemes();
  idleTimerDisabled_ = false;
  state_ = ApplicationState::active;
  orientation_ = InterfaceOrientation::portrait;
}

}  // namespace halvoran::ui
