#pragma once

#include <string>

namespace halvoran::core::EventStream {

// One change of how the patient sees a stream: which flag, and its new value.
class StreamViewStateUpdate {
 public:
  enum class Case { viewedThisSession, isBeingViewed, messageReceived, isScrolledToBottom };

  static StreamViewStateUpdate viewedThisSession(bool v) { return {Case::viewedThisSession, v}; }
  static StreamViewStateUpdate isBeingViewed(bool v) { return {Case::isBeingViewed, v}; }
  static StreamViewStateUpdate messageReceived(bool v) { return {Case::messageReceived, v}; }
  static StreamViewStateUpdate isScrolledToBottom(bool v) { return {Case::isScrolledToBottom, v}; }

  Case kind() const noexcept { return kind_; }
  bool value() const noexcept { return value_; }

  friend bool operator==(const StreamViewStateUpdate&, const StreamViewStateUpdate&) = default;

  std::string description() const;

 private:
  StreamViewStateUpdate(Case kind, bool value) : kind_(kind), value_(value) {}
  Case kind_;
  bool value_;
};

inline std::string StreamViewStateUpdate::description() const {
  static constexpr const char* kNames[] = {"viewedThisSession", "isBeingViewed", "messageReceived",
                                           "isScrolledToBottom"};
  return std::string(kNames[static_cast<int>(kind_)]) + (value_ ? "(true)" : "(false)");
}

}  // namespace halvoran::core::EventStream
