#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace halvoran::ui {

class View;

// Flags, combined with |.
enum AnimationOptions : unsigned {
  animationOptionNone = 0,
  animationLayoutSubviews = 1U << 0,
  animationAllowUserInteraction = 1U << 1,
  animationBeginFromCurrentState = 1U << 2,
  animationRepeat = 1U << 3,
  animationAutoreverse = 1U << 4,
  animationCurveEaseIn = 1U << 16,
  animationCurveEaseOut = 2U << 16,
  animationCurveLinear = 3U << 16,
};

struct Keyframe {
  double relativeStartTime = 0;
  double relativeDuration = 0;
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// One view animation as the toolkit recorded it.
struct AnimationRecord {
  enum class Kind { basic, spring, keyframes };
  enum class Outcome { pending, finished, cancelled };
  std::uint64_t id = 0;
  Kind kind = Kind::basic;
  double duration = 0;
  double delay = 0;
  unsigned options = 0;
  double damping = 0;
  double velocity = 0;
  std::vector<Keyframe> keyframes;
  // "Type#identifier.property" for every animatable change the block made.
  std::vector<std::string> changes;
  Outcome outcome = Outcome::pending;
};

// View animations without drawing. The block runs at once, so values are final immediately;
// the completion runs with finished == true once delay + duration have passed on the scheduler
// (on the next main-queue turn when that is zero), or with false when the animation is cancelled:
// a later animation changes one of the same properties, a view it changes leaves its hierarchy,
// or a test cancels it. Only what a block changes itself counts, wherever the block starts: what
// the layout passes it runs set holds nothing of it. Repeating animations never finish.
class Animator {
 public:
  using Animations = std::function<void()>;
  using Completion = std::function<void(bool finished)>;
  struct Parameters {
    AnimationRecord::Kind kind = AnimationRecord::Kind::basic;
    double duration = 0;
    double delay = 0;
    unsigned options = 0;
    double damping = 0;
    double velocity = 0;
  };

  static void run(const Parameters& parameters, const Animations& animations,
                  Completion completion);
  // Inside a keyframe block: runs `animations` at once and records the keyframe.
  static void addKeyframe(double relativeStart, double relativeDuration,
                          const Animations& animations);
  static void performWithoutAnimation(const Animations& animations);

  // Called by views when an animatable property changes.
  static void noteChange(View& view, std::string_view property);
  // Runs a view's layout pass: what it changes inside a block is the block laying views out.
  static void layOut(View& view, const std::function<void()>& pass);
  static void viewRemoved(const View& subtree);

  static void cancelAll();
  // The log of animations is kept only while someone reads it (the test drivers switch it on), and
  // then only the latest kMaxRecords: a screen that animates on every published state would
  // otherwise grow it for the whole session.
  static constexpr std::size_t kMaxRecords = 1024;
  static void setRecording(bool on);
  static std::vector<AnimationRecord> records();
  static std::size_t pendingCount();
  // Forgets every record and pending animation without running completions (between tests).
  static void reset();
};

}  // namespace halvoran::ui
