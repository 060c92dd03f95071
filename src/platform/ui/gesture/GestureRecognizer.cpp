/*
 * Recognizers change state through transition, which lets a new gesture start only when enabled
 * and allowed by the delegate. deliverTaps plays a tap sequence on a view. It sorts the view's tap
 * recognizers into those with and without fail requirements and fires the free ones first. A
 * waiting one then fails if a recognizer it depends on fired or if it cannot share with one
 * already fired.
 */
#include "platform/ui/gesture/GestureRecognizer.h"

#include <algorithm>

#include "platform/ui/view/View.h"

namespace halvoran::ui {
namespace {

using State = GestureRecognizerState;

bool isFinal(State s) {
  return s == State::ended || s == State::cancelled || s == State::failed;
}

}  // namespace

bool GestureRecognizer::shouldBegin() {
  if (!enabled_) return false;
  const auto delegate = delegate_.lock();
  return !delegate || delegate->gestureRecognizerShouldBegin(*this);
}

// Either side's delegate may allow sharing; with no delegates the answer is false.
bool GestureRecognizer::mayRecognizeWith(GestureRecognizer& other) {
  const auto mine = delegate_.lock();
  const auto theirs = other.delegate_.lock();
  return (mine && mine->shouldRecognizeSimultaneously(*this, other)) ||
         (theirs && theirs->shouldRecognizeSimultaneously(other, *this));
}

bool GestureRecognizer::transition(State state) {
  const bool starting = state_ == State::possible || isFinal(state_);
  // From possible or a final state, only began or ended may start; changed returns false and
  // leaves the state as it is.
  if (starting && state != State::began && state != State::ended) return false;
  // A refused start fails without telling the targets.
  if (starting && !shouldBegin()) {
    state_ = State::failed;
    return false;
  }
  state_ = state;
  // Targets are called from a copy, so a target added during a callback cannot invalidate the
  // loop.
  for (const auto& target : std::vector(targets_)) target(*this);
  return true;
}

std::vector<std::shared_ptr<GestureRecognizer>> deliverTaps(View& view, int taps) {
  std::vector<std::shared_ptr<TapGestureRecognizer>> waiting, free;
  for (const auto& r : view.gestureRecognizers()) {
    const auto tap = std::dynamic_pointer_cast<TapGestureRecognizer>(r);
    if (!tap) continue;
    // A double-tap recognizer fails at once when taps is 1.
    if (tap->numberOfTapsRequired() > taps || !tap->isEnabled()) {
      tap->state_ = State::failed;
      continue;
    }
    (tap->requiredToFail().empty() ? free : waiting).push_back(tap);
  }
  std::vector<std::shared_ptr<GestureRecognizer>> fired;
  const auto attempt = [&](const std::shared_ptr<TapGestureRecognizer>& tap) {
    // One fired recognizer that refuses to share is enough to block this one.
    const bool blocked = std::any_of(fired.begin(), fired.end(), [&](const auto& other) {
      return !tap->mayRecognizeWith(*other);
    });
    if (blocked) {
      tap->state_ = State::failed;
      return;
    }
    if (tap->transition(State::ended)) fired.push_back(tap);
  };
  // Free recognizers run first. With taps 2, a single-tap waiting on a double-tap sees it fired
  // and fails.
  for (const auto& tap : free) attempt(tap);
  for (const auto& tap : waiting) {
    const bool otherSucceeded = std::any_of(
        tap->requiredToFail().begin(), tap->requiredToFail().end(), [&](const auto& weak) {
          const auto other = weak.lock();
          // An expired requirement counts as not having succeeded.
          return other && std::find(fired.begin(), fired.end(), other) != fired.end();
        });
    if (otherSucceeded)
      tap->state_ = State::failed;
    else
      attempt(tap);
  }
  return fired;
}

}  // namespace halvoran::ui
