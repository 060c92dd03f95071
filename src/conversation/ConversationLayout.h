#pragma once

#include <optional>
#include <string>

namespace halvoran::core::App {
struct State;
}  // namespace halvoran::core::App

namespace halvoran::conversation {

// What the conversation screen shows for a state: its title, whether the message input is hidden
// and which bottom panel shows in which mode. The screen only applies it.
struct ConversationLayout {
  enum class Panel {
    none,
    inactive,         // the inactive panel with the stream's inactive message
    queueOnboarding,  // the queue panel with its pre-encounter or location card
    queueStatus,      // the queue panel with the stream's queue status
  };

  // None without an open stream.
  std::optional<std::string> title;
  bool inputHidden = true;
  Panel panel = Panel::none;

  friend bool operator==(const ConversationLayout&, const ConversationLayout&) = default;
};

// The layout for the open stream of `state`, where `currentLocationSet` says whether the patient
// has confirmed their location on this screen. The title is the name of the open visit's
// provider when a clinician runs it, else the plan's name. The input hides without a stream, for
// an inactive stream, while the queue is off hours or waits for the subscriber check, and while
// the plan's pre-encounter questions or the location are due before a visit. The panel: the
// inactive one for an inactive stream; else the queue panel with its card while one is due
// (unless the queue status is off hours or a subscriber check), else with the queue status when
// there is one.
ConversationLayout conversationLayout(const core::App::State& state, bool currentLocationSet);

}  // namespace halvoran::conversation
