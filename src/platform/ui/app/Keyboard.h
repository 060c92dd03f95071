#pragma once

#include <mutex>

#include "platform/ui/values/Geometry.h"

namespace halvoran::ui {

// The on-screen keyboard as the system reports it: its frame in window coordinates while shown,
// and the notifications of each change. Process-wide; used on the main thread.
class Keyboard {
 public:
  static constexpr double defaultDuration = 0.25;
  static constexpr int defaultCurve = 7;

  static Keyboard& shared();

  bool isVisible() const;
  Rect frame() const;
  // The height of the keyboard on screen, 0 when hidden.
  CGFloat visibleHeight() const;

  // Posts will-change-frame and will-show, then did-change-frame and did-show, each with the
  // begin and end frames, the duration and the curve.
  void show(Rect endFrame, double duration = defaultDuration);
  // The same with the hide notifications; the end frame lies below the screen.
  void hide(double duration = defaultDuration);
  void reset();

 private:
  Keyboard() = default;
  void change(Rect endFrame, bool visible, double duration, const char* will, const char* did);

  mutable std::mutex mutex_;
  Rect frame_;
  bool visible_ = false;
};

}  // namespace halvoran::ui
