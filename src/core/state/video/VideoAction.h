/*
 * Declares the video actions as a closed set of cases in one variant: an invitation to join now,
 * creating or ending a session, and starting or completing a background check. Because the
 * constructor is private, actions are built only through the static factories. They are read
 * through `value()` for visiting, or through `as<C>()` for a single case.
 */
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "core/state/video/VideoNowData.h"

namespace halvoran::model {
struct VideoSession;
}  // namespace halvoran::model

namespace halvoran::core {

namespace Video {

// The video-visit actions.
class Action {
 public:
  using SessionPtr = std::shared_ptr<const model::VideoSession>;

  struct VideoNowInitiated {
    VideoNowData videoNowData;
  };
  struct CreateSession {
    // May be null; two null sessions compare equal.
    SessionPtr session;
  };
  struct EndSession {};
  struct TriggerBackgroundVideoCheck {};
  struct CompleteBackgroundVideoCheck {};

  using Case = std::variant<VideoNowInitiated, CreateSession, EndSession,
                            TriggerBackgroundVideoCheck, CompleteBackgroundVideoCheck>;

  static Action videoNowInitiated(VideoNowData data) {
    return Action(VideoNowInitiated{std::move(data)});
  }
  static Action createSession(SessionPtr session) {
    return Action(CreateSession{std::move(session)});
  }
  static Action endSession() { return Action(EndSession{}); }
  static Action triggerBackgroundVideoCheck() { return Action(TriggerBackgroundVideoCheck{}); }
  static Action completeBackgroundVideoCheck() { return Action(CompleteBackgroundVideoCheck{}); }

  const Case& value() const noexcept { return value_; }
  template <class C>
  const C* as() const noexcept {
    // Returns null when the action holds a different case.
    return std::get_if<C>(&value_);
  }

  // Same case, and: the invitation's three texts, or the sessions' ids.
  friend bool operator==(const Action& a, const Action& b);
  std::string description() const;

 private:
  explicit Action(Case value) : value_(std::move(value)) {}
  Case value_;
};

}  // namespace Video
}  // namespace halvoran::core
