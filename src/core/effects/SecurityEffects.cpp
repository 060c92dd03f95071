/*
 * Sends the security-settings forms through the container's service with the silent flag set,
 * handing each callback either a success value or the failure. Three of the four calls share
 * change, which reduces an empty response to true. The phone-number update passes its decoded
 * response on as it came.
 */
#include "core/effects/SecurityEffects.h"

#include "core/effects/EffectSupport.h"
#include "model/HIEConsentPatient.h"
#include "net/EmptyApiResponse.h"

namespace halvoran::core {
namespace {

// Sends the form silently; true on success, else the failure.
void change(const DI& container, const EffectPorts& ports, net::HTTPMethod method,
            net::Endpoint endpoint, net::Parameters attrs,
            std::function<void(Outcome<bool>)> done) {
  const EffectRun run(container, ports);
  run.send<net::EmptyApiResponse>(
      method, std::move(endpoint), std::move(attrs), true,
      [done = std::move(done)](net::NetworkResponse<net::EmptyApiResponse> r) {
        if (auto* error = std::get_if<net::CError>(&r)) {
          // Returning here means done hears only one outcome: the error is moved into the outcome
          // and the success answer below is skipped.
          return answer(done, Outcome<bool>(std::move(*error)));
        }
        answer(done, Outcome<bool>(true));
      });
}

}  // namespace

void updateMFAPhoneNumber(const DI& container, const EffectPorts& ports, net::Parameters attrs,
                          std::function<void(Outcome<model::MFAPhoneResponse>)> done) {
  const EffectRun run(container, ports);
  run.send<model::MFAPhoneResponse>(
      net::HTTPMethod::patch, net::Endpoint::mfaPhoneNumber(), std::move(attrs), true,
      [done = std::move(done)](Outcome<model::MFAPhoneResponse> outcome) {
        // The outcome is handed on unchanged, so the caller reads the service's own reply to the
        // new phone number.
        answer(done, std::move(outcome));
      });
}

void verifyMFACode(const DI& container, const EffectPorts& ports, net::Parameters attrs,
                   std::function<void(Outcome<bool>)> done) {
  // The code check is the only POST; the e-mail and password changes use PATCH.
  change(container, ports, net::HTTPMethod::post, net::Endpoint::mfaVerifyCode(), std::move(attrs),
         std::move(done));
}

void updateSecurityEmail(const DI& container, const EffectPorts& ports, net::Parameters attrs,
                         std::function<void(Outcome<bool>)> done) {
  change(container, ports, net::HTTPMethod::patch, net::Endpoint::updateEmailSecurity(),
         std::move(attrs), std::move(done));
}

void changePassword(const DI& container, const EffectPorts& ports, net::Parameters attrs,
                    std::function<void(Outcome<bool>)> done) {
  change(container, ports, net::HTTPMethod::patch, net::Endpoint::changePasswordSecuirty(),
         std::move(attrs), std::move(done));
}

}  // namespace halvoran::core
