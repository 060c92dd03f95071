#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/ui/app/Notification.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/view/ScrollView.h"

namespace halvoran::uikit {

// Keeps one scroll view's content reachable while the keyboard covers part of it, and lets the
// owning screen react to each keyboard phase. While observing, a will-show raises the scroll
// view's bottom insets to the part the keyboard covers (never lowering them), a will-hide zeroes
// them, and the first did-show flashes the scroll indicators. Notifications arrive on the main
// thread; the stored handlers are guarded, so they may be stored from any thread.
class KeyboardObserver {
 public:
  enum class Strategy { willShow, didShow, willHide, didHide };
  using Handler = std::function<void(ui::Rect keyboardFrame)>;

  KeyboardObserver();
  ~KeyboardObserver();
  KeyboardObserver(const KeyboardObserver&) = delete;
  KeyboardObserver& operator=(const KeyboardObserver&) = delete;

  void startObserving();
  void stopObserving();
  // Stores `handler` for `phase`, replacing the one stored before. A handler may store handlers.
  void setStrategy(Strategy phase, Handler handler);

  ui::CGFloat keyboardHeight() const { return keyboardHeight_; }
  std::shared_ptr<ui::ScrollView> scrollView() const { return scrollView_.lock(); }
  void setScrollView(const std::shared_ptr<ui::ScrollView>& view) { scrollView_ = view; }

  void keyboardWillShow(const ui::Notification& notification);
  void keyboardDidShow(const ui::Notification& notification);
  void keyboardWillHide(const ui::Notification& notification);
  void keyboardDidHide(const ui::Notification& notification);

 private:
  // The end frame in the notification's user info; the zero rectangle without one.
  static ui::Rect keyboardFrame(const ui::Notification& notification);
  void run(Strategy phase, ui::Rect frame);
  void flashOnce();
  void raiseInsets(ui::Rect frame);

  bool flashed_ = false;
  ui::CGFloat keyboardHeight_ = 0;
  std::weak_ptr<ui::ScrollView> scrollView_;
  ui::NotificationCenter& notificationCenter_;
  std::map<Strategy, std::shared_ptr<const Handler>> storedStrategies_;
  mutable std::mutex mutex_;  // guards storedStrategies_
};

}  // namespace halvoran::uikit
