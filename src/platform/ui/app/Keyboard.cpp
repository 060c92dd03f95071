/*
 * Tracks the keyboard's frame and visibility under a mutex and announces each change. show and
 * hide both go through change, which stores the new frame before posting four notifications in a
 * fixed order, each carrying the same begin and end frames, duration and curve. Because the frame
 * is stored first, a handler that calls frame() gets the end frame.
 */
#include "platform/ui/app/Keyboard.h"

#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/UiNotifications.h"

namespace halvoran::ui {

Keyboard& Keyboard::shared() {
  static Keyboard keyboard;
  return keyboard;
}

bool Keyboard::isVisible() const {
  const std::lock_guard lock(mutex_);
  return visible_;
}

Rect Keyboard::frame() const {
  const std::lock_guard lock(mutex_);
  return frame_;
}

CGFloat Keyboard::visibleHeight() const {
  const std::lock_guard lock(mutex_);
  // Hidden gives 0 even though frame_ keeps its size after hide().
  return visible_ ? frame_.height() : 0;
}

void Keyboard::show(Rect endFrame, double duration) {
  change(endFrame, true, duration, notifications::keyboardWillShow, notifications::keyboardDidShow);
}

void Keyboard::hide(double duration) {
  const Rect screen = Screen::main().bounds();
  const Rect now = frame();
  // Keeps x and size and puts the top at the screen's bottom. Example: a 375 × 812 screen with the
  // keyboard at (0, 476, 375, 336) gives an end frame of (0, 812, 375, 336).
  const Rect below{{now.origin.x, screen.maxY()}, now.size};
  change(below, false, duration, notifications::keyboardWillHide, notifications::keyboardDidHide);
}

void Keyboard::change(Rect endFrame, bool visible, double duration, const char* will,
                      const char* did) {
  // The frame before this change; after reset() it is the empty rect.
  Rect begin;
  {
    const std::lock_guard lock(mutex_);
    begin = frame_;
    frame_ = endFrame;
    visible_ = visible;
  }
  // The name is filled in before each post. The object is null, so only observers registered for
  // any object hear these.
  Notification n{"",
                 nullptr,
                 {{notifications::keyboardFrameBeginKey, begin},
                  {notifications::keyboardFrameEndKey, endFrame},
                  {notifications::keyboardAnimationDurationKey, duration},
                  {notifications::keyboardAnimationCurveKey, defaultCurve}}};
  auto& center = NotificationCenter::defaultCenter();
  // Posted synchronously in this order, with no wait for an animation between the will and did
  // notifications.
  for (const char* name :
       {notifications::keyboardWillChangeFrame, will, notifications::keyboardDidChangeFrame, did}) {
    n.name = name;
    center.post(n);
  }
}

// Posts nothing.
void Keyboard::reset() {
  const std::lock_guard lock(mutex_);
  frame_ = {};
  visible_ = false;
}

}  // namespace halvoran::ui
