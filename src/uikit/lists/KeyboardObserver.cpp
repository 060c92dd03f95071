/*
 * Routes the default notification center's four keyboard notifications to member handlers. Each
 * handler records the keyboard height, runs the handler stored for its phase, and then adjusts the
 * scroll view. Because `this` is the registration token, `stopObserving` removes every route at
 * once, and the destructor calls it.
 */
#include "uikit/lists/KeyboardObserver.h"

#include "platform/ui/app/UiNotifications.h"

namespace halvoran::uikit {

namespace notifications = ui::notifications;

KeyboardObserver::KeyboardObserver()
    : notificationCenter_(ui::NotificationCenter::defaultCenter()) {}

KeyboardObserver::~KeyboardObserver() {
  // The closures capture `this`, so they are removed before the object goes.
  stopObserving();
}

void KeyboardObserver::startObserving() {
  using Member = void (KeyboardObserver::*)(const ui::Notification&);
  const std::pair<const char*, Member> routes[] = {
      {notifications::keyboardWillShow, &KeyboardObserver::keyboardWillShow},
      {notifications::keyboardDidShow, &KeyboardObserver::keyboardDidShow},
      {notifications::keyboardWillHide, &KeyboardObserver::keyboardWillHide},
      {notifications::keyboardDidHide, &KeyboardObserver::keyboardDidHide},
  };
  for (const auto& route : routes) {
    notificationCenter_.addObserver(
        route.first, nullptr,
        [this, member = route.second](const ui::Notification& n) { (this->*member)(n); }, this);
  }
}

void KeyboardObserver::stopObserving() {
  notificationCenter_.removeObservers(this);
}

void KeyboardObserver::setStrategy(Strategy phase, Handler handler) {
  // Built outside the lock. The shared_ptr lets `run` keep calling a handler even after it has
  // been replaced.
  auto stored = std::make_shared<const Handler>(std::move(handler));
  const std::lock_guard lock(mutex_);
  storedStrategies_[phase] = std::move(stored);
}

ui::Rect KeyboardObserver::keyboardFrame(const ui::Notification& notification) {
  const auto* frame = notification.value<ui::Rect>(notifications::keyboardFrameEndKey);
  return frame ? *frame : ui::Rect{};
}

// The handler is taken out under the lock and called after it, so that it may store handlers.
void KeyboardObserver::run(Strategy phase, ui::Rect frame) {
  std::shared_ptr<const Handler> handler;
  {
    const std::lock_guard lock(mutex_);
    const auto it = storedStrategies_.find(phase);
    if (it != storedStrategies_.end()) handler = it->second;
  }
  // A stored empty std::function is skipped as well.
  if (handler && *handler) (*handler)(frame);
}

void KeyboardObserver::flashOnce() {
  // flashed_ is never reset, so this happens once per observer.
  if (flashed_) return;
  flashed_ = true;
  if (const auto view = scrollView()) view->flashScrollIndicators();
}

void KeyboardObserver::raiseInsets(ui::Rect frame) {
  const auto view = scrollView();
  if (!view) return;
  const auto covered = view->convert(frame, nullptr);
  // For example, a bounds maxY of 800 and a keyboard top at 500 give 300; a keyboard below the
  // view gives a negative overlap.
  const auto overlap = view->bounds().maxY() - covered.minY();
  // Insets only rise: a bottom of 300 stays for a keyboard that needs 250. Raising them resets
  // top, left and right to 0.
  if (view->contentInset().bottom >= overlap) return;
  const ui::EdgeInsets insets{.top = 0, .left = 0, .bottom = overlap, .right = 0};
  view->setContentInset(insets);
  view->setScrollIndicatorInsets(insets);
}

void KeyboardObserver::keyboardWillShow(const ui::Notification& notification) {
  const auto frame = keyboardFrame(notification);
  // Set before the handler runs, so the handler reads the new height through keyboardHeight().
  keyboardHeight_ = frame.height();
  run(Strategy::willShow, frame);
  raiseInsets(frame);
}

void KeyboardObserver::keyboardDidShow(const ui::Notification& notification) {
  const auto frame = keyboardFrame(notification);
  keyboardHeight_ = frame.height();
  run(Strategy::didShow, frame);
  flashOnce();
}

void KeyboardObserver::keyboardWillHide(const ui::Notification& notification) {
  keyboardHeight_ = 0;
  run(Strategy::willHide, keyboardFrame(notification));
  if (const auto view = scrollView()) {
    // All edges are zeroed, not only the bottom, and this happens even if no will-show raised
    // them.
    view->setContentInset(ui::EdgeInsets::zero());
    view->setScrollIndicatorInsets(ui::EdgeInsets::zero());
  }
}

void KeyboardObserver::keyboardDidHide(const ui::Notification& notification) {
  keyboardHeight_ = 0;
  run(Strategy::didHide, keyboardFrame(notification));
}

}  // namespace halvoran::uikit
