#pragma once

#include <functional>
#include <memory>

#include "core/effects/EffectPorts.h"
#include "core/effects/ProfileAttributes.h"
#include "net/CError.h"

namespace halvoran::core {
class DI;
}
namespace halvoran::model {
struct Patient;
}

namespace halvoran::core {

// The signed-in patient's profile and customer. Each call reads the main store's state once,
// sends one request through the container's ApiService and answers through its callback.

// How the sign-in's profile request ended.
enum class SignInOutcome { signedIn, noUser, failed };

// GET the profile, silent. Success: accessGranted with the answer's user (present or not), then
// updateStreamViewModels, then the host's userLoggedIn when there is a user (called from this
// effect's thread). Failure: accessDenied with the error. `done` hears the outcome after that.
// A sign-in asked for while another one is on its way in the same session, with the same token
// and credential, sends nothing: it takes that one's outcome, so the profile is fetched and access
// granted once. One asked for after a log-out is a sign-in of its own.
void authenticateCurrentUser(const DI& container, const EffectPorts& ports,
                             std::function<void(SignInOutcome)> done = nullptr);

// GET the profile, silent; updateCurrentUser and true when the answer holds a user.
void fetchCurrentUser(const DI& container, const EffectPorts& ports,
                      std::function<void(bool)> done = nullptr);
// As fetchCurrentUser, answering with the user the service sent (null when none came). The store
// takes the user on its own queue, so a caller acting at once on the answer uses this record
// rather than the store's, which may still be the one held before.
void fetchCurrentUserRecord(const DI& container, const EffectPorts& ports,
                            std::function<void(std::shared_ptr<const model::Patient>)> done);

// GET the customer, silent; updateCustomer on success.
void fetchCustomer(const DI& container, const EffectPorts& ports,
                   std::function<void()> done = nullptr);

// PUT the profile with progress on the HUD: a JPEG upload under "profile[profile_image]" with the
// other fields as "profile[<key>]" parts when a picture is waiting, else the fields as JSON.
// Success: the success notice, its announcement, updateCurrentUser when the answer has a user,
// and true. Failure: the HUD dismissed and the failure handed back.
void updateProfile(const DI& container, const EffectPorts& ports, ProfileAttributes attrs,
                   bool silent,
                   std::function<void(std::variant<bool, net::CError>)> done = nullptr);

}  // namespace halvoran::core
