#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/store/Middleware.h"
#include "platform/time/DateProvider.h"

namespace halvoran::core {

// Thins out typing notices before they reach the reducers: a notice that someone is typing passes
// at most once per window for the same set of names (order and repeats of the names do not
// matter, nor does the stream), so a burst of typing frames wakes the state's observers about
// once a window. A notice that they stopped typing always passes and opens the window again.
// Every other action passes. Runs on the store's queue only, so `tracking_` needs no lock.
class ThrottleTyping final : public Middleware {
 public:
  ThrottleTyping(std::shared_ptr<const platform::DateProvider> clock, double intervalMS);

  bool shouldContinueStateUpdate(const Action& action) override;

 private:
  // When a typing notice for exactly this set of names was last let through.
  std::map<std::set<std::string>, platform::Date> tracking_;
  const std::shared_ptr<const platform::DateProvider> clock_;
  const double intervalMS_;
};

}  // namespace halvoran::core
