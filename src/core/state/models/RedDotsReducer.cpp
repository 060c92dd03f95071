/*
 * Decides which actions change the red dots and recomputes the dots from the cards, the
 * notification counts and the active patient. Member marks come from a card pass followed by a
 * count pass over the same map. The family-button dot is set when either pass finds something for
 * a member other than the active one. The global dot is set when any card is unread, the active
 * patient's included, or when the active patient's own count is above zero. The file also derives
 * the active patient id and count-key ids, which the family list uses too.
 */
#include "core/state/models/RedDotsReducer.h"

#include <charconv>

#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/models/Models.h"
#include "core/store/Cases.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"

namespace halvoran::core {
namespace {

using A = App::Action;
using E = EventStream::Action;

bool recomputes(const E& action) {
  // Among event-stream actions, only a card's view-state change recomputes the dots.
  return std::visit(
      Overloaded{
          onCases<E::StreamViewStateUpdated>([] { return true; }),
          onCases<E::ServerLoadedEvents, E::EventCreated, E::EventDeleted, E::EventDeletedBy,
                  E::UpdateStream, E::SetActiveStream, E::ParticipantsTyping, E::MakeRequest,
                  E::DidFailLoading, E::Reset, E::InvalidateCachedResources>([] { return false; })},
      action.value());
}

bool recomputes(const halvoran::core::Action& action) {
  if (const auto* stream = action.as<E>()) return recomputes(*stream);
  const auto* app = action.as<A>();
  // Application actions recompute on any family or count change; every other kind of action leaves
  // the dots alone.
  return app && familyInputChangedBy(*app) != FamilyInput::none;
}

std::int64_t streamPatientId(const StreamViewModel& card) {
  // A card without a stream or patient counts as patient 0.
  return card.stream && card.stream->patient ? card.stream->patient->id : 0;
}

// Card pass: a member is marked when one of their cards is unread and not the active patient's.
// Returns whether any member was marked.
bool markCards(const Models::StreamViewModels& cards, std::int64_t activeId,
               std::map<std::int64_t, bool>& dots) {
  bool anyMarked = false;
  for (const auto& [patientId, list] : cards) {
    bool marked = false;
    for (const auto& card : list)
      marked = marked || (card.showRedDot() && streamPatientId(card) != activeId);
    // Every member with cards is overwritten, so a member whose cards are all read loses an
    // earlier mark.
    dots[patientId] = marked;
    anyMarked = anyMarked || marked;
  }
  return anyMarked;
}

// Count pass over the other members' unread notification counts; returns whether any is unread.
bool markCounts(const UnreadCounts& counts, std::int64_t activeId, bool keepMarks,
                std::map<std::int64_t, bool>& dots) {
  bool anyUnread = false;
  for (const auto& [key, count] : counts) {
    const auto id = patientIdOfCountKey(key);
    if (id == activeId) continue;
    anyUnread = anyUnread || count > 0;
    const auto found = dots.find(id);
    // While the card pass has marked someone, a member already marked keeps the mark even at count
    // 0. For example, dots {2: true} with count "2" at 0 stays true; without any card marks it
    // turns false.
    if (keepMarks && found != dots.end() && found->second) continue;
    dots[id] = count > 0;
  }
  return anyUnread;
}

bool anyCardUnread(const Models::StreamViewModels& cards) {
  for (const auto& entry : cards) {
    for (const auto& card : entry.second) {
      if (card.showRedDot()) return true;
    }
  }
  return false;
}

}  // namespace

FamilyInput familyInputChangedBy(const App::Action& action) {
  // Builds a lambda that ignores its case and returns `input`.
  const auto answer = [](FamilyInput input) { return [input] { return input; }; };
  return std::visit(
      Overloaded{
          onCases<A::UpdateCurrentUser, A::UpdateCurrentDependent, A::UpdateDependent,
                  A::UpdateStreamViewModels>(answer(FamilyInput::familyOrCards)),
          onCases<A::UpdateNotificationCount>(answer(FamilyInput::notificationCounts)),
          onCases<A::AccessGranted, A::AccessDenied, A::DeviceTokenStateChanged, A::Error,
                  A::ReachabilityChanged, A::AppChangedActive, A::MessageNotificationPending,
                  A::VideoNotificationPending, A::LabsNotificationPending,
                  A::InAppNotificationPending, A::ConfigureLaunchOptions, A::ConfigUpdated,
                  A::UpdateCustomer, A::NavigateToLabsNext, A::NavigateToNotificationCenterNext,
                  A::LogOut, A::LoggedOut, A::UserChangedSystemFont, A::WebSocketDisconnected,
                  A::WebSocketAuthenticated, A::WebSocketUpdateLastReceivedTimestamp>(
              answer(FamilyInput::none))},
      action.value());
}

std::int64_t patientIdOfCountKey(std::string_view key) {
  std::string_view digits = key;
  const bool plus = !digits.empty() && digits.front() == '+';
  if (plus) digits.remove_prefix(1);
  // std::from_chars accepts a leading '-' but not '+', so a '+' is stripped first and a sign after
  // it is refused: "+12" gives 12, "-7" gives -7, "+-7" gives 0.
  if (plus && !digits.empty() && digits.front() == '-') return 0;
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // Parse errors, out-of-range values, trailing text and an empty digit run all give 0, as do
  // "12a" and "+".
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return 0;
  return id;
}

std::optional<std::int64_t> activePatientId(const App::State& state) {
  const auto& patient = state.currentUser.value();
  if (!patient) return std::nullopt;
  const auto& dependent = state.currentDependent.value();
  // A chosen dependent takes precedence over the signed-in patient.
  return dependent ? dependent->id : patient->id;
}

App::State RedDotsReducer::handle(const halvoran::core::Action& action, App::State state) const {
  return recomputes(action) ? updateRedDots(std::move(state)) : state;
}

App::State RedDotsReducer::updateRedDots(App::State state) const {
  const auto activeId = activePatientId(state);
  if (!activeId) return state;
  const auto& cards = state.models->streamViewModels.value();
  const auto& counts = *state.notificationCounts;
  RedDots dots;
  // Starting from the earlier marks keeps the mark of a member who appears in neither the cards
  // nor the counts.
  dots.dependentRedDots = state.models->redDots.value().dependentRedDots;
  const bool anyCard = markCards(cards, *activeId, dots.dependentRedDots);
  const bool anyCount = markCounts(counts, *activeId, anyCard, dots.dependentRedDots);
  dots.showFamilyButtonRedDot = anyCard || anyCount;
  // Only a key spelled exactly as std::to_string writes the id matches here, so "+5" is not found
  // for patient 5.
  const auto own = counts.find(std::to_string(*activeId));
  dots.showGlobalRedDot = anyCardUnread(cards) || (own != counts.end() && own->second > 0);
  state.models.edit().redDots = Version(std::move(dots));
  return state;
}

}  // namespace halvoran::core
