#include "core/state/app/AppState.h"

#include "core/state/DateText.h"
#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "core/store/Action.h"
#include "model/Patient.h"
#include "model/VideoSession.h"

namespace halvoran::core::App {
namespace {

// Whether a session token is held and until when; the token itself never appears.
std::string tokenText(const std::optional<platform::Date>& expiry) {
  return expiry ? "held, expires " + state_text::dateText(*expiry) : std::string("nil");
}

// The user by id only: names are patient data and stay out of logs.
std::string userText(const State::UserPtr& user) {
  return user ? "id " + std::to_string(user->id) : std::string("nil");
}

std::string videoSessionText(const std::optional<Version<State::SessionPtr>>& session) {
  if (!session || !session->value()) return "nil";
  return "VideoSession(id: " + std::to_string(session->value()->id) + ")";
}

std::string configText(const Version<State::ConfigPtr>& config) {
  return "Version of " + config.value()->description() + ". UUID: " + config.uuid();
}

}  // namespace

// See Models(): the same false positive of g++ 12 for the optional fields' first versions.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
State::State(platform::Date createdAt) : webSocketLastReceivedTimestamp(createdAt) {}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

bool State::endsAtDispatch(const core::Action& action) {
  const auto* app = action.as<Action>();
  return app && std::holds_alternative<Action::LogOut>(app->value());
}

std::string State::debugDescription(std::optional<platform::Date> heldTokenExpiry) const {
  // A line per shown field under its name in the field table; the open conversation and the
  // models under headings of their own.
  const auto line = [](std::string_view name, const std::string& text) {
    return "\n" + std::string(name) + ": " + text;
  };
  return "App State" + line("jwt", tokenText(heldTokenExpiry)) +
         line("ACTIVE STREAM", activeStream->debugDescription()) +
         line(fieldName<&State::currentUser>(), userText(currentUser.value())) +
         line("MODELS", models->debugDescription()) +
         line(fieldName<&State::webSocketAuthenticated>(),
              webSocketAuthenticated.value() ? "true" : "false") +
         line(fieldName<&State::webSocketRetries>(), std::to_string(webSocketRetries.value())) +
         line(fieldName<&State::webSocketLastReceivedTimestamp>(),
              state_text::dateText(webSocketLastReceivedTimestamp)) +
         line(fieldName<&State::activeVideoSession>(), videoSessionText(activeVideoSession)) +
         line(fieldName<&State::config>(), configText(config));
}

}  // namespace halvoran::core::App
