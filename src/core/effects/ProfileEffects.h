#pragma once

#include <functional>
#include <memory>

namespace halvoran {

class DI;
struct Patient;

// How the sign-in's profile request ended.
enum class SignInOutcome { signedIn, noUser, failed };

// GET the profile (silent). A failure dispatches accessDenied; an answer dispatches accessGranted
// with its user (present or not), then updateStreamViewModels. `done` hears the outcome and the
// user, after the dispatches.
void authenticateCurrentUser(
    const DI& container,
    std::function<void(SignInOutcome, std::shared_ptr<const Patient>)> done = nullptr);

}  // namespace halvoran
