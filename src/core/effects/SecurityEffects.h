#pragma once

#include <functional>
#include <variant>

#include "core/effects/EffectPorts.h"
#include "net/ApiRequest.h"
#include "net/CError.h"

namespace halvoran {
struct MFAPhoneResponse;
namespace model {
using halvoran::MFAPhoneResponse;
}  // namespace model
}  // namespace halvoran

namespace halvoran::core {
class DI;
}  // namespace halvoran::core

namespace halvoran::core {

// The security-settings changes. All are silent, show nothing and dispatch nothing: each hands
// back the success value or the failure, whose title and message the form shows. The form values
// travel unchanged as the JSON body.

template <class T>
using Outcome = std::variant<T, net::CError>;

// PATCH the two-factor phone number; the service then sends a code.
void updateMFAPhoneNumber(const DI& container, const EffectPorts& ports, net::Parameters attrs,
                          std::function<void(Outcome<model::MFAPhoneResponse>)> done);
// POST the received code.
void verifyMFACode(const DI& container, const EffectPorts& ports, net::Parameters attrs,
                   std::function<void(Outcome<bool>)> done);
// PATCH the sign-in e-mail address.
void updateSecurityEmail(const DI& container, const EffectPorts& ports, net::Parameters attrs,
                         std::function<void(Outcome<bool>)> done);
// PATCH the password.
void changePassword(const DI& container, const EffectPorts& ports, net::Parameters attrs,
                    std::function<void(Outcome<bool>)> done);

}  // namespace halvoran::core
