/*
 * Turns an UnauthenticatedState into debug text, for example logIn(none) or loggedOut.
 */
#include "core/state/app/AppUnauthenticatedState.h"

namespace halvoran::core::App {
namespace {

std::string statusText(const UnauthenticatedState::Status& status) {
  using S = UnauthenticatedState::Status;
  if (const auto* error = status.failure()) return "failed(" + error->debugDescription() + ")";
  if (status.is<S::None>()) return "none";
  if (status.is<S::Succeeded>()) return "succeeded";
  // Only UnrecoverablyFailed reaches here, the one case the three checks above leave.
  return "unrecoverablyFailed";
}

}  // namespace

std::string UnauthenticatedState::description() const {
  return logIn_ ? "logIn(" + statusText(*logIn_) + ")" : "loggedOut";
}

}  // namespace halvoran::core::App
