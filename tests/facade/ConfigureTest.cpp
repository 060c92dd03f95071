#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FacadeFixture.h"
#include "support/Layers.h"
#include "support/model/Fixtures.h"
#include "support/net/TokenFixtures.h"

namespace halvoran::testing_facade {
namespace {

using testing_net::fixtureSecretText;
using testing_net::fixtureTokenText;
using testing_net::httpAnswer;
using R = HalvoranResult;
using T = HalvoranTokenState;

struct ConfigureCase {
  std::string name;
  std::function<void(FacadeRig&)> before;  // runs first; may script the profile answer
  std::string token;
  std::string secret;
  std::vector<HalvoranResult> heard;  // every result, in order, once all work is done
  HalvoranTokenState tokenState;
  bool signedIn;        // the state holds a user
  bool credentialKept;  // the secure store holds a credential
};

std::function<void(FacadeRig&)> profileAnswer(net::DataResult answer) {
  return [answer](FacadeRig& rig) { rig.session_->script(answer); };
}

// One case per outcome of the configuration: what the completion hears and how often, the token
// state, and what the secure store and the state keep.
TEST(ConfigureTest, EachOutcomeReachesTheCompletionAsOften) {
  const auto good = fixtureTokenText("good");
  const auto secret = fixtureSecretText("good");
  // clang-format off
  const std::vector<ConfigureCase> cases = {
      {"already configured", [](FacadeRig& rig) { rig.preconfigure(); }, good, secret,
       {R::sdkAlreadyConfiguredMustCallLogout}, T::unknown, false, true},
      {"unreadable secret", nullptr, good, "not base64!",
       {R::noSecretProvided}, T::unknown, false, false},
      {"empty token", nullptr, "", secret,
       {R::invalidToken}, T::unknown, false, true},
      // Refused at once, then once more when the subscriber sees the refusal in the state.
      {"bad signature", nullptr, fixtureTokenText("signed by another key"), secret,
       {R::invalidToken, R::invalidToken}, T::invalid, false, true},
      {"expired token", nullptr, fixtureTokenText("exp one second past"), secret,
       {R::invalidToken, R::invalidToken}, T::invalid, false, true},
      {"failed profile", profileAnswer(httpAnswer(401)), good, secret,
       {R::invalidToken}, T::unknown, false, true},
      {"profile without a user", profileAnswer(httpAnswer(200, "{}")), good, secret,
       {R::invalidToken}, T::unknown, false, true},
      {"success", profileAnswer(httpAnswer(200, std::string(fixtures::kPatient))), good, secret,
       {R::success}, T::valid, true, true},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FacadeRig rig;
    if (c.before) c.before(rig);
    EXPECT_EQ(rig.configure(c.token, c.secret), c.heard);
    EXPECT_EQ(rig.facade_->tokenState(), c.tokenState);
    EXPECT_EQ(rig.state().currentUser.value() != nullptr, c.signedIn);
    EXPECT_EQ(rig.secStore_->credential() != nullptr, c.credentialKept);
  }
}

}  // namespace
}  // namespace halvoran::testing_facade
