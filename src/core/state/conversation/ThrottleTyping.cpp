#include "core/state/conversation/ThrottleTyping.h"

#include <chrono>
#include <cmath>

#include "core/state/conversation/EventStreamAction.h"

namespace halvoran::core {

ThrottleTyping::ThrottleTyping(std::shared_ptr<const platform::DateProvider> clock,
                               double intervalMS)
    : clock_(std::move(clock)), intervalMS_(intervalMS) {}

bool ThrottleTyping::shouldContinueStateUpdate(const Action& action) {
  const auto* stream = action.as<EventStream::Action>();
  const auto* typing = stream ? stream->as<EventStream::Action::ParticipantsTyping>() : nullptr;
  if (!typing || typing->names.empty()) return true;
  std::set<std::string> key(typing->names.begin(), typing->names.end());
  if (!typing->isTyping) {
    tracking_.erase(key);
    return true;
  }
  const auto now = clock_->now();
  if (const auto found = tracking_.find(key); found != tracking_.end()) {
    const std::chrono::duration<double, std::milli> distance = now - found->second;
    // The window runs from the last notice let through, not from the last one received.
    if (std::abs(distance.count()) <= intervalMS_) return false;
  }
  tracking_[std::move(key)] = now;
  return true;
}

}  // namespace halvoran::core
