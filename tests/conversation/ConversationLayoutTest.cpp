/*
 * Table test for conversationLayout, which maps the app state and a separate location-set flag to
 * a title, whether the input bar is hidden, and which panel shows. Small editors change a plain
 * "Gold" stream for each case. withStatus sets a queue status, withProvider and withVisit give the
 * stream an active encounter, and withoutVisit clears it. stateWith makes the edited stream the
 * open stream of a signed-in patient. The cases cover how an inactive stream, queue statuses, a
 * due intake card or location, and the visit's provider type decide the three outputs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conversation/ConversationLayout.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "model/Provider.h"
#include "support/state/StateFixtures.h"

namespace halvoran::conversation {
namespace conversation_layout_test {

using Panel = ConversationLayout::Panel;
using Status = model::QueueStatus::Status;
using Stream = model::MembershipStream;
using Edit = std::function<void(Stream&)>;

// Replaces any existing queue status with a fresh one that carries only `status`.
void withStatus(Stream& s, Status status) {
  auto queue = std::make_shared<model::QueueStatus>();
  queue->status = status;
  s.queueStatus = std::move(queue);
}

void withoutVisit(Stream& s) {
  s.activeEncounter = nullptr;
}

// With no type the encounter has no provider. With a type, the provider is named "Dr Who", and
// that name reaches the title only for a provider-type visit.
void withProvider(Stream& s, std::optional<model::UserType> type) {
  auto encounter = std::make_shared<model::Encounter>();
  if (type) {
    auto provider = std::make_shared<model::Provider>();
    provider->type = *type;
    provider->name = "Dr Who";
    encounter->provider = std::move(provider);
  }
  s.activeEncounter = std::move(encounter);
}

void withVisit(Stream& s) {
  withProvider(s, std::nullopt);
}

// The state with the stream "stream-1" of plan "Gold" (no visit), changed by `edit`, open; no
// open stream without `edit`.
core::App::State stateWith(const Edit& edit) {
  auto state = halvoran::test_support::signedIn(halvoran::test_support::makePatient(101));
  // A null edit leaves the signed-in state with no open stream; the "no stream" case expects no
  // title, a hidden input and no panel.
  if (!edit) return state;
  // The fixture's stream is copied into a new object before `edit` changes it.
  auto stream = std::make_shared<Stream>(*halvoran::test_support::makeStream(
      "stream-1", 101, halvoran::test_support::EncounterLook::none));
  stream->plan.name = "Gold";
  edit(*stream);
  state.activeStream = core::EventStream::State(std::move(stream));
  return state;
}

TEST(ConversationLayout, TheOpenStreamDecidesTitleInputAndPanel) {
  struct Case {
    const char* name;
    Edit edit;
    bool locationSet;
    ConversationLayout expected;
  };
  const auto inactive = [](Stream& s) { s.state = Stream::State::inactive; };
  const auto cardDue = [](Stream& s) {
    withoutVisit(s);
    s.plan.preEncounterActionMessageName = "pre_visit_intake";
  };
  const auto locationDue = [](Stream& s) {
    withoutVisit(s);
    s.plan.patientLocationSelectionEnabled = true;
  };
  const std::vector<Case> cases{
      {"no stream", nullptr, false, {std::nullopt, true, Panel::none}},
      {"inactive", inactive, false, {"Gold", true, Panel::inactive}},
      {"inactive, off hours, card and location due",
       [&](Stream& s) {
         // Inactive wins over off hours, a due card and a due location: the panel stays inactive
         // and the input stays hidden.
         inactive(s);
         withStatus(s, Status::offHours);
         cardDue(s);
         s.plan.patientLocationSelectionEnabled = true;
       },
       false,
       {"Gold", true, Panel::inactive}},
      {"inactive, unassigned",
       [&](Stream& s) {
         // Even with the location set and the stream unassigned, an inactive stream keeps the
         // input hidden.
         inactive(s);
         withStatus(s, Status::unassigned);
       },
       true,
       {"Gold", true, Panel::inactive}},
      {"off hours with a visit",
       [](Stream& s) {
         withVisit(s);
         withStatus(s, Status::offHours);
       },
       false,
       {"Gold", true, Panel::queueStatus}},
      {"subscriber check",
       [](Stream& s) { withStatus(s, Status::subscriberVerify); },
       false,
       {"Gold", true, Panel::queueStatus}},
      {"off hours over a due card",
       [&](Stream& s) {
         // Off hours wins over a due card: the queue status panel shows instead of onboarding, and
         // the input stays hidden.
         cardDue(s);
         withStatus(s, Status::offHours);
       },
       false,
       {"Gold", true, Panel::queueStatus}},
      {"card due", cardDue, false, {"Gold", true, Panel::queueOnboarding}},
      {"card due with a location set", cardDue, true, {"Gold", true, Panel::queueOnboarding}},
      {"card named but a visit runs",
       [](Stream& s) {
         // While a visit runs, naming a pre-visit card does nothing: the input is shown and no
         // panel appears.
         withVisit(s);
         s.plan.preEncounterActionMessageName = "pre_visit_intake";
       },
       false,
       {"Gold", false, Panel::none}},
      {"location due", locationDue, false, {"Gold", true, Panel::queueOnboarding}},
      {"location set", locationDue, true, {"Gold", false, Panel::none}},
      {"location set, unassigned",
       [&](Stream& s) {
         // Once the location is set, unassigned shows the queue status with the input. In the next
         // case the location is still due, so onboarding wins and the input stays hidden.
         locationDue(s);
         withStatus(s, Status::unassigned);
       },
       true,
       {"Gold", false, Panel::queueStatus}},
      {"location due, unassigned",
       [&](Stream& s) {
         locationDue(s);
         withStatus(s, Status::unassigned);
       },
       false,
       {"Gold", true, Panel::queueOnboarding}},
      {"unassigned, nothing due",
       [](Stream& s) {
         // With a visit and nothing due, an unassigned or assigned status shows its panel but
         // keeps the input.
         withVisit(s);
         withStatus(s, Status::unassigned);
       },
       false,
       {"Gold", false, Panel::queueStatus}},
      {"assigned",
       [](Stream& s) {
         withVisit(s);
         withStatus(s, Status::assigned);
       },
       false,
       {"Gold", false, Panel::queueStatus}},
      {"nothing at all", withoutVisit, false, {"Gold", false, Panel::none}},
      {"a clinician's visit",
       [](Stream& s) { withProvider(s, model::UserType::provider); },
       false,
       {"Dr Who", false, Panel::none}},
      {"a provider group's visit",
       [](Stream& s) { withProvider(s, model::UserType::providerGroup); },
       false,
       {"Gold", false, Panel::none}},
      {"a system visit",
       [](Stream& s) { withProvider(s, model::UserType::system); },
       false,
       {"Gold", false, Panel::none}},
      {"a visit without provider", withVisit, false, {"Gold", false, Panel::none}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds a fresh state, and the location flag is passed beside it rather than inside
    // the state.
    const auto layout = conversationLayout(stateWith(c.edit), c.locationSet);
    // Comparing the three fields separately names the mismatched field when a case fails.
    EXPECT_EQ(layout.title, c.expected.title);
    EXPECT_EQ(layout.inputHidden, c.expected.inputHidden);
    EXPECT_EQ(layout.panel, c.expected.panel);
  }
}

}  // namespace conversation_layout_test
}  // namespace halvoran::conversation
