/*
 * Tests the account security effects, whose callbacks receive a core::Outcome holding either a
 * value or a CError. The into helper turns that outcome into "success" or "error:" plus the error
 * title, and flag adapts the three bool-returning effects that share one signature. Each effect is
 * run with a 200 and a 422 answer, expecting no dispatched actions or port calls, and the store's
 * error must stay unset afterwards.
 */
#include "EffectsFixture.h"
#include "core/effects/SecurityEffects.h"
#include "model/HIEConsentPatient.h"
#include "support/Layers.h"

namespace halvoran::testing_effects {
namespace {

using testing_net::httpAnswer;
using Done = std::function<void()>;

class SecurityEffectsTest : public EffectsTest {
 protected:
  template <class T>
  std::function<void(core::Outcome<T>)> into(Done done) {
    return [this, done](const core::Outcome<T>& outcome) {
      // std::get_if returns null unless the outcome holds a CError, so any other alternative
      // counts as success.
      const auto* error = std::get_if<CError>(&outcome);
      result_ = error ? "error:" + error->title : "success";
      done();
    };
  }
  using Effect = void (*)(const DI&, const core::EffectPorts&, Parameters,
                          std::function<void(core::Outcome<bool>)>);
  // Wraps any effect of the Effect signature so that it sends password "pw", matching the body
  // every case expects.
  std::function<void(Done)> flag(Effect effect) {
    return [this, effect](Done done) {
      effect(*container_, ports_, params({{"password", "pw"}}), into<bool>(done));
    };
  }
};

// Silent, without HUD or dispatch: the failure comes back to the form and nowhere else.
TEST_F(SecurityEffectsTest, EachEffectSendsItsFormAndHandsBackTheOutcome) {
  const auto phone = [this](Done done) {
    core::updateMFAPhoneNumber(*container_, ports_, params({{"password", "pw"}}),
                               into<MFAPhoneResponse>(done));
  };
  const auto body = R"({"password":"pw"})";
  std::vector<EffectCase> cases;
  const std::vector<std::tuple<std::string, std::function<void(Done)>, std::string, std::string>>
      effects = {
          {"phone", phone, "PATCH", "mfa/phone_number"},
          {"code", flag(&core::verifyMFACode), "POST", "mfa/check_verification_code"},
          {"email", flag(&core::updateSecurityEmail), "PATCH", "security/email"},
          {"password", flag(&core::changePassword), "PATCH", "security/password"},
      };
  for (const auto& [name, effect, method, path] : effects) {
    cases.push_back({name, httpAnswer(200), effect, method, path, body, {}, {}, "success"});
    // A 422 must produce result kOops, the fixture's expected error text, while dispatching
    // nothing and calling no port.
    cases.push_back({name + " fails", httpAnswer(422), effect, method, path, body, {}, {}, kOops});
  }
  check(cases);
  // The failure reaches only the form's callback; the store's error is never set.
  EXPECT_FALSE(state().error.has_value());
}

}  // namespace
}  // namespace halvoran::testing_effects
