#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/state/app/AppState.h"
#include "core/store/Reducer.h"

namespace halvoran::core {

// Keeps `activeStream`. Holds its place in the main store's chain; until the conversation's rules
// are built it passes every action through unchanged.
class ActiveStreamReducer : public Reducer<App::State> {
 public:
  App::State handle(const halvoran::core::Action&, App::State state) const override {
    return state;
  }

  // The stream with this id among the cards of every family member (members in key order, each
  // member's cards in order); none without an id or when no card carries it.
  static std::shared_ptr<const model::MembershipStream> stream(
      const std::optional<std::string>& withId, const Models& in);
};

}  // namespace halvoran::core
