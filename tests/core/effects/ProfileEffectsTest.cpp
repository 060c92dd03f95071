/*
 * Drives the profile effects (sign-in, fetching the user and the customer, and updating the
 * profile) against a scripted session, checking requests, dispatched actions, side calls and the
 * outcome reported. Sign-in dispatches accessGranted and updateStreamViewModels on a 200, and
 * accessDenied on a refusal or a lost connection. Updates show a hud, then on success a success
 * message and an announcement. The silent flag only decides whether a failure also dispatches
 * error; both report the same error title.
 */
#include "EffectsFixture.h"
#include "core/effects/ProfileEffects.h"
#include "support/Layers.h"
#include "support/model/Fixtures.h"
#include "support/net/PythonPeer.h"

namespace halvoran::testing_effects {
namespace {

using testing_net::httpAnswer;
using Strings = std::vector<std::string>;
using Done = std::function<void()>;

constexpr auto kUpdated = "Your information was updated";

class ProfileEffectsTest : public EffectsTest {
 protected:
  // Turns updateProfile's outcome into result_: error:<title> for a CError, otherwise true or
  // false.
  std::function<void(Done)> update(core::ProfileAttributes attrs, bool silent) {
    return [this, attrs, silent](Done done) {
      core::updateProfile(
          *container_, ports_, attrs, silent,
          [this, done](const std::variant<bool, CError>& outcome) {
            const auto* error = std::get_if<CError>(&outcome);
            result_ = error ? "error:" + error->title : std::get<bool>(outcome) ? "true" : "false";
            done();
          });
    };
  }
};

TEST_F(ProfileEffectsTest, EachEffectSendsItsRequestAndDispatchesInOrder) {
  const std::string patient(fixtures::kPatient);
  const std::string success = std::string("hud.success:") + kUpdated + "@2";
  const std::string announced = std::string("announce:") + kUpdated;
  const auto authenticate = [this](Done done) {
    core::authenticateCurrentUser(*container_, ports_, [this, done](core::SignInOutcome outcome) {
      // Names are indexed by the outcome's underlying value, so their order must follow
      // SignInOutcome's enumerators.
      static constexpr const char* kOutcomes[] = {"signedIn", "noUser", "failed"};
      result_ = kOutcomes[static_cast<int>(outcome)];
      done();
    });
  };
  const auto fetchUser = [this](Done done) {
    core::fetchCurrentUser(*container_, ports_, [this, done](bool found) {
      result_ = found ? "true" : "false";
      done();
    });
  };
  const auto customer = [this](Done done) { core::fetchCustomer(*container_, ports_, done); };
  const auto fields = core::ProfileAttributes{params({{"first_name", "Ann"}}), {}};
  // An empty 200 body means no user: sign-in still grants access and reports noUser,
  // fetchCurrentUser reports false, and an update still succeeds without updateCurrentUser.
  check({
      {"sign-in",
       httpAnswer(200, patient),
       authenticate,
       "GET",
       "profile",
       "",
       {"accessGranted", "updateStreamViewModels"},
       {"delegate.userLoggedIn:9001,trk-1"},
       "signedIn"},
      {"sign-in, no user",
       httpAnswer(200),
       authenticate,
       "GET",
       "profile",
       "",
       {"accessGranted", "updateStreamViewModels"},
       {},
       "noUser"},
      {"sign-in refused",
       httpAnswer(401),
       authenticate,
       "GET",
       "profile",
       "",
       {"accessDenied"},
       {},
       "failed"},
      {"sign-in offline",
       testing_net::connectionFailure(),
       authenticate,
       "GET",
       "profile",
       "",
       {"accessDenied"},
       {},
       "failed"},
      {"profile",
       httpAnswer(200, patient),
       fetchUser,
       "GET",
       "profile",
       "",
       {"updateCurrentUser"},
       {},
       "true"},
      {"profile, no user", httpAnswer(200), fetchUser, "GET", "profile", "", {}, {}, "false"},
      {"profile fails", httpAnswer(500), fetchUser, "GET", "profile", "", {}, {}, "false"},
      {"customer, empty body",
       httpAnswer(200),
       customer,
       "GET",
       "customer",
       "",
       {"updateCustomer"},
       {}},
      {"customer fails", httpAnswer(500), customer, "GET", "customer", "", {}, {}},
      {"update",
       httpAnswer(200, patient),
       update(fields, false),
       "PUT",
       "profile",
       R"({"first_name":"Ann"})",
       {"updateCurrentUser"},
       {"hud.show", success, announced},
       "true"},
      {"update, no user",
       httpAnswer(200),
       update(fields, false),
       "PUT",
       "profile",
       "*",
       {},
       {"hud.show", success, announced},
       "true"},
      {"update fails loudly",
       httpAnswer(500),
       update(fields, false),
       "PUT",
       "profile",
       "*",
       {"error"},
       {"hud.show", "hud.dismiss"},
       kOops},
      {"update fails silently",
       httpAnswer(422),
       update(fields, true),
       "PUT",
       "profile",
       "*",
       {},
       {"hud.show", "hud.dismiss"},
       kOops},
  });
}

TEST_F(ProfileEffectsTest, SignInWithoutDelegateStillDispatchesBoth) {
  // A delegate source that yields null: sign-in still dispatches both actions and stores the user,
  // and no delegate call is recorded.
  ports_.delegate = [] { return std::shared_ptr<HalvoranDelegate>(); };
  session_->script(httpAnswer(200, std::string(fixtures::kPatient)));
  run([this](Done done) {
    core::authenticateCurrentUser(*container_, ports_, [done](core::SignInOutcome) { done(); });
  });
  EXPECT_EQ(actions(), (Strings{"accessGranted", "updateStreamViewModels"}));
  EXPECT_TRUE(calls_.empty());
  EXPECT_NE(state().currentUser.value(), nullptr);
}

TEST_F(ProfileEffectsTest, PlainUpdateLeavesEveryPictureOut) {
  // None of these entries reaches the body (a default picture, one with an empty bitmap and a url,
  // and a null one), so the request stays plain JSON.
  const core::ProfileAttributes attrs{
      params({{"first_name", "Ann"}}),
      {{"profile_image", std::make_shared<model::ProfileImage>()},
       {"avatar", std::make_shared<model::ProfileImage>(platform::Bitmap{}, "u")},
       {"dropped", nullptr}}};
  session_->script(httpAnswer(200));
  run(update(attrs, false));
  const auto request = sent();
  EXPECT_EQ(bodyText(request), R"({"first_name":"Ann"})");
  EXPECT_EQ(request.value("Content-Type"), "application/json");
}

TEST_F(ProfileEffectsTest, PictureUploadWrapsTheFieldsAndIsReadByAnIndependentParser) {
  ASSERT_TRUE(testing_net::pythonAvailable());
  const platform::Bitmap image{2, 2, std::vector<std::uint8_t>(16, 200), 1.0};
  // Only the entry named profile_image is uploaded and the one named other is dropped; with a file
  // present, every field is wrapped as profile[...], and a silent update still reports true.
  const core::ProfileAttributes attrs{
      params({{"first_name", "Ann"}}),
      {{"profile_image", std::make_shared<model::ProfileImage>(image, std::nullopt)},
       {"other", std::make_shared<model::ProfileImage>(image, std::nullopt)}}};
  session_->script(httpAnswer(200));
  run(update(attrs, true));
  EXPECT_EQ(result_, "true");
  EXPECT_EQ(multipartParts(sent()),
            (Strings{"profile[profile_image][file:image/jpeg]", "profile[first_name]=Ann"}));
}

}  // namespace
}  // namespace halvoran::testing_effects
