/*
 * Turns each endpoint case into a relative REST path. A case maps to a pattern of fixed names and
 * "$0"/"$1" slots; the slots are filled from the case's payload, in the order the factory stored
 * them, and the result is joined with "/". The factories turn numbers into decimal text, so every
 * payload is a list of strings. Streams fill their single slot from their id, and ApiEndpoint
 * forwards to whichever of the two types it holds.
 */
#include "net/Endpoint.h"

#include <string_view>

namespace halvoran::net {
namespace {

// A path pattern: fixed segments, with "$0" and "$1" standing for the case's payload values.
using Pattern = std::vector<std::string_view>;

Pattern endpointPattern(Endpoint::Case kind) {
  using C = Endpoint::Case;
  // Every enumerator has a pattern here; cases with no payload have no "$" slots, so their payload
  // is never read.
  switch (kind) {
    case C::deviceToken:
      return {"devices", "ios", "$0"};
    case C::encounter:
      return {"encounters", "$0"};
    case C::message:
      return {"messages", "$0"};
    case C::dependents:
      return {"dependents", "$0"};
    case C::actionMessages:
      return {"streams", "$0", "action_messages", "$1"};
    case C::actionMessagesByName:
      return {"action_messages", "$0", "model", "$1"};
    case C::actionMessagesSubmission:
      return {"action_messages", "$0", "submissions"};
    case C::goals:
      return {"patients", "$0", "goals"};
    case C::goal:
      return {"patients", "$0", "goals", "$1"};
    case C::inAppNotifications:
      return {"patients", "$0", "in_app_notifications"};
    case C::labs:
      return {"patients", "$0", "labs"};
    case C::hieConsent:
      return {"patients", "$0", "hie_consent"};
    case C::submitHIEConsent:
      return {"patients", "$0", "hie_consent", "decisions"};
    case C::videoSessions:
      return {"video_sessions", "$0"};
    case C::notificationCount:
      return {"patients", "$0", "in_app_notifications", "counts"};
    case C::encounters:
      return {"encounters"};
    case C::profile:
      return {"profile"};
    case C::session:
      return {"sessions"};
    case C::addMinorDependent:
      return {"dependents"};
    case C::customer:
      return {"customer"};
    case C::segment:
      return {"analytics"};
    case C::benefitsCheck:
      return {"rte", "benefit_check"};
    case C::pharmaciesSearch:
      return {"pharmacies", "search"};
    case C::fetchHIEConsentDecisions:
      return {"hie_consent", "decisions"};
    case C::mfaPhoneNumber:
      return {"mfa", "phone_number"};
    case C::mfaVerifyCode:
      return {"mfa", "check_verification_code"};
    case C::updateEmailSecurity:
      return {"security", "email"};
    case C::changePasswordSecuirty:
      return {"security", "password"};
  }
  // Only a value that matches no enumerator gets here; the empty pattern then makes an empty path.
  return {};
}

Pattern streamsPattern(Endpoint::Streams::Case kind) {
  using C = Endpoint::Streams::Case;
  switch (kind) {
    case C::events:
      return {"streams", "$0", "events"};
    case C::messages:
      return {"streams", "$0", "messages"};
    case C::videoSessions:
      return {"streams", "$0", "video_sessions"};
    case C::stream:
      return {"streams", "$0"};
    case C::updatePatientSatSurvey:
      return {"streams", "$0", "surveys"};
  }
  return {};
}

// Builds the segments in pattern order: fixed names are copied and marked as not payload, and
// slots take their payload value and are marked as payload. For example, actionMessages with
// payload {"s1", "7"} gives streams, s1*, action_messages, 7*, where * marks payload.
std::vector<PathSegment> fill(const Pattern& pattern, const std::vector<std::string>& payload) {
  std::vector<PathSegment> out;
  out.reserve(pattern.size());
  for (const auto piece : pattern) {
    if (piece == "$0" || piece == "$1") {
      // The second character of "$0" or "$1" is the digit, so the index is 0 or 1.
      const auto index = static_cast<std::size_t>(piece[1] - '0');
      // A slot with no payload value still becomes an empty payload segment. The path keeps its
      // shape, so encounter with no payload joins to "encounters/".
      out.push_back({index < payload.size() ? payload[index] : std::string(), true});
    } else {
      out.push_back({std::string(piece), false});
    }
  }
  return out;
}

// Puts "/" only between segments, with no leading or trailing slash. Text is copied unescaped, and
// no segments give "".
std::string join(const std::vector<PathSegment>& segments) {
  std::string out;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) out.push_back('/');
    out += segments[i].text;
  }
  return out;
}

Endpoint withText(Endpoint::Case kind, std::string text) {
  return {kind, {std::move(text)}};
}
// std::to_string gives plain decimal, so 42 becomes "42" and -5 becomes "-5".
Endpoint withNumber(Endpoint::Case kind, std::int64_t n) {
  return {kind, {std::to_string(n)}};
}

}  // namespace

Endpoint Endpoint::deviceToken(std::string token) {
  return withText(Case::deviceToken, std::move(token));
}
Endpoint Endpoint::encounter(std::string id) {
  return withText(Case::encounter, std::move(id));
}
Endpoint Endpoint::message(std::int64_t id) {
  return withNumber(Case::message, id);
}
Endpoint Endpoint::dependents(std::int64_t id) {
  return withNumber(Case::dependents, id);
}
Endpoint Endpoint::actionMessages(std::string streamId, std::string id) {
  return {Case::actionMessages, {std::move(streamId), std::move(id)}};
}
Endpoint Endpoint::actionMessagesByName(std::string name, std::string id) {
  return {Case::actionMessagesByName, {std::move(name), std::move(id)}};
}
Endpoint Endpoint::actionMessagesSubmission(std::string id) {
  return withText(Case::actionMessagesSubmission, std::move(id));
}
Endpoint Endpoint::goals(std::int64_t patientId) {
  return withNumber(Case::goals, patientId);
}
Endpoint Endpoint::goal(std::int64_t patientId, std::string goalId) {
  // The number and the text share one payload. goal(42, "g") gives "patients/42/goals/g".
  return {Case::goal, {std::to_string(patientId), std::move(goalId)}};
}
Endpoint Endpoint::inAppNotifications(std::int64_t patientId) {
  return withNumber(Case::inAppNotifications, patientId);
}
Endpoint Endpoint::labs(std::int64_t patientId) {
  return withNumber(Case::labs, patientId);
}
Endpoint Endpoint::hieConsent(std::int64_t patientId) {
  return withNumber(Case::hieConsent, patientId);
}
Endpoint Endpoint::submitHIEConsent(std::int64_t patientId) {
  return withNumber(Case::submitHIEConsent, patientId);
}
Endpoint Endpoint::videoSessions(std::string id) {
  return withText(Case::videoSessions, std::move(id));
}
Endpoint Endpoint::notificationCount(std::int64_t patientId) {
  return withNumber(Case::notificationCount, patientId);
}

std::vector<PathSegment> Endpoint::pathSegments() const {
  return fill(endpointPattern(kind), payload);
}
std::string Endpoint::path() const {
  return join(pathSegments());
}

std::vector<PathSegment> Endpoint::Streams::pathSegments() const {
  // Streams patterns use only "$0", which is filled from the one-element payload {id}.
  return fill(streamsPattern(kind), {id});
}
std::string Endpoint::Streams::path() const {
  return join(pathSegments());
}

std::vector<PathSegment> ApiEndpoint::pathSegments() const {
  // std::visit calls the pathSegments of the alternative the variant holds.
  return std::visit([](const auto& e) { return e.pathSegments(); }, value_);
}
std::string ApiEndpoint::path() const {
  return std::visit([](const auto& e) { return e.path(); }, value_);
}

}  // namespace halvoran::net
