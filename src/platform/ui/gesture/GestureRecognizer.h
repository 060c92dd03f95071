#pragma once

#include <memory>
#include <vector>

#include "platform/ui/control/TargetAction.h"
#include "platform/ui/values/Geometry.h"

namespace halvoran::ui {

class View;
class GestureRecognizer;

enum class GestureRecognizerState { possible, began, changed, ended, cancelled, failed };

// Held weakly.
class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    return (void)recognizer, true;
  }
  virtual bool shouldRecognizeSimultaneously(GestureRecognizer& recognizer,
                                             GestureRecognizer& other) {
    (void)recognizer, (void)other;
    return false;
  }
};

// Turns touches on its view into a gesture and tells its targets of each state change. There
// are no real touches here: the test drivers feed each kind of recognizer. Targets are held
// weakly.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  virtual ~GestureRecognizer() = default;

  template <class T, class Method>
  void addTarget(std::weak_ptr<T> target, Method method) {
    targets_.push_back(TargetAction<GestureRecognizer>::bind(std::move(target), method));
  }
  void addAction(std::function<void(GestureRecognizer&)> action) {
    targets_.push_back(TargetAction<GestureRecognizer>::closure(std::move(action)));
  }

  std::shared_ptr<View> view() const { return view_.lock(); }
  GestureRecognizerState state() const { return state_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool cancelsTouchesInView() const { return cancelsTouches_; }
  void setCancelsTouchesInView(bool on) { cancelsTouches_ = on; }
  void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  // This recognizer waits for `other` to fail, and fails when `other` succeeds.
  void require(const std::shared_ptr<GestureRecognizer>& other) { toFail_.push_back(other); }
  const std::vector<std::weak_ptr<GestureRecognizer>>& requiredToFail() const { return toFail_; }
  Point location() const { return location_; }
  void setLocation(Point point) { location_ = point; }

  // Moves to `state` and tells the targets, as touches would. A gesture that has not begun asks
  // shouldBegin first and fails when refused; a failed or finished one starts over from a new
  // began. False when nothing happened.
  bool transition(GestureRecognizerState state);
  bool shouldBegin();
  bool mayRecognizeWith(GestureRecognizer& other);

 private:
  friend class View;
  friend std::vector<std::shared_ptr<GestureRecognizer>> deliverTaps(View& view, int taps);
  std::weak_ptr<View> view_;
  std::vector<TargetAction<GestureRecognizer>> targets_;
  std::weak_ptr<GestureRecognizerDelegate> delegate_;
  std::vector<std::weak_ptr<GestureRecognizer>> toFail_;
  GestureRecognizerState state_ = GestureRecognizerState::possible;
  bool enabled_ = true;
  bool cancelsTouches_ = true;
  Point location_;
};

class TapGestureRecognizer : public GestureRecognizer {
 public:
  int numberOfTapsRequired() const { return taps_; }
  void setNumberOfTapsRequired(int taps) { taps_ = taps; }

 private:
  int taps_ = 1;
};

// The driver gives the translation and velocity, in the view's coordinates.
class PanGestureRecognizer : public GestureRecognizer {
 public:
  Point translation() const { return translation_; }
  void setTranslation(Point translation) { translation_ = translation; }
  Point velocity() const { return velocity_; }
  void setVelocity(Point velocity) { velocity_ = velocity; }

 private:
  Point translation_;
  Point velocity_;
};

class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  double minimumPressDuration() const { return duration_; }
  void setMinimumPressDuration(double seconds) { duration_ = seconds; }

 private:
  double duration_ = 0.5;
};

enum SwipeDirection : unsigned {
  swipeRight = 1U << 0,
  swipeLeft = 1U << 1,
  swipeUp = 1U << 2,
  swipeDown = 1U << 3,
};

class SwipeGestureRecognizer : public GestureRecognizer {
 public:
  unsigned direction() const { return direction_; }
  void setDirection(unsigned direction) { direction_ = direction; }

 private:
  unsigned direction_ = swipeRight;
};

// A sequence of `taps` quick taps on `view`: each tap recognizer that the count satisfies
// recognizes, unless one it waits for succeeded, its shouldBegin refuses, or another already
// recognized without agreeing to share. Answers the recognizers that fired.
std::vector<std::shared_ptr<GestureRecognizer>> deliverTaps(View& view, int taps);

}  // namespace halvoran::ui
