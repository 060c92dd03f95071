#include "EffectsFixture.h"
#include "core/effects/ProfileEffects.h"
#include "support/model/Fixtures.h"
#include "support/net/PythonPeer.h"

namespace halvoran::testing_effects {
namespace {

using testing_net::httpAnswer;
using Strings = std::vector<std::string>;

constexpr auto kBase = "https://api.example.test/sdk/v2/";
constexpr auto kOops = "error:Oops, something went wrong";
constexpr auto kUpdated = "Your information was updated";

std::string outcomeText(const std::variant<bool, CError>& outcome) {
  if (const auto* error = std::get_if<CError>(&outcome)) return "error:" + error->title;
  return std::get<bool>(outcome) ? "true" : "false";
}

class ProfileEffectsTest : public EffectsTest {
 protected:
  // Runs one effect and returns its result as text ("none" when it has none).
  std::string start(const std::string& effect, bool silent = false,
                    core::ProfileAttributes attrs = {}) {
    std::string result = "none";
    run([&](std::function<void()> done) {
      if (effect == "authenticateCurrentUser") {
        core::authenticateCurrentUser(*container_, ports_, done);
      } else if (effect == "fetchCurrentUser") {
        core::fetchCurrentUser(*container_, ports_, [&, done](bool found) {
          result = found ? "true" : "false";
          done();
        });
      } else if (effect == "fetchCustomer") {
        core::fetchCustomer(*container_, ports_, done);
      } else {
        core::updateProfile(*container_, ports_, std::move(attrs), silent,
                            [&, done](const std::variant<bool, CError>& outcome) {
                              result = outcomeText(outcome);
                              done();
                            });
      }
    });
    return result;
  }
};

struct Case {
  std::string name;
  std::string effect;
  net::DataResult answer;
  bool silent;
  std::string method;
  std::string path;
  Strings actions;
  Strings calls;
  std::string result;
};

TEST_F(ProfileEffectsTest, EachEffectSendsItsRequestAndDispatchesInOrder) {
  const std::string patient(fixtures::kPatient);
  const std::string success = std::string("hud.success:") + kUpdated + "@2";
  const std::string announced = std::string("announce:") + kUpdated;
  const std::vector<Case> cases = {
      {"sign-in",
       "authenticateCurrentUser",
       httpAnswer(200, patient),
       true,
       "GET",
       "profile",
       {"accessGranted", "updateStreamViewModels"},
       {"delegate.userLoggedIn:9001,trk-1"},
       "none"},
      {"sign-in, no user",
       "authenticateCurrentUser",
       httpAnswer(200),
       true,
       "GET",
       "profile",
       {"accessGranted", "updateStreamViewModels"},
       {},
       "none"},
      {"sign-in refused",
       "authenticateCurrentUser",
       httpAnswer(401),
       true,
       "GET",
       "profile",
       {"accessDenied"},
       {},
       "none"},
      {"sign-in offline",
       "authenticateCurrentUser",
       testing_net::connectionFailure(),
       true,
       "GET",
       "profile",
       {"accessDenied"},
       {},
       "none"},
      {"profile",
       "fetchCurrentUser",
       httpAnswer(200, patient),
       true,
       "GET",
       "profile",
       {"updateCurrentUser"},
       {},
       "true"},
      {"profile, no user",
       "fetchCurrentUser",
       httpAnswer(200),
       true,
       "GET",
       "profile",
       {},
       {},
       "false"},
      {"profile fails",
       "fetchCurrentUser",
       httpAnswer(500),
       true,
       "GET",
       "profile",
       {},
       {},
       "false"},
      {"customer, empty body",
       "fetchCustomer",
       httpAnswer(200),
       true,
       "GET",
       "customer",
       {"updateCustomer"},
       {},
       "none"},
      {"customer fails", "fetchCustomer", httpAnswer(500), true, "GET", "customer", {}, {}, "none"},
      {"update",
       "updateProfile",
       httpAnswer(200, patient),
       false,
       "PUT",
       "profile",
       {"updateCurrentUser"},
       {"hud.show", success, announced},
       "true"},
      {"update, no user",
       "updateProfile",
       httpAnswer(200),
       false,
       "PUT",
       "profile",
       {},
       {"hud.show", success, announced},
       "true"},
      {"update fails loudly",
       "updateProfile",
       httpAnswer(500),
       false,
       "PUT",
       "profile",
       {"error"},
       {"hud.show", "hud.dismiss"},
       kOops},
      {"update fails silently",
       "updateProfile",
       httpAnswer(422),
       true,
       "PUT",
       "profile",
       {},
       {"hud.show", "hud.dismiss"},
       kOops},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset(App::State::initial(*runtime_->dateProvider()));
    session_->script(c.answer);
    EXPECT_EQ(start(c.effect, c.silent), c.result);
    const auto request = sent();
    EXPECT_EQ(request.httpMethod, c.method);
    EXPECT_EQ(request.url, kBase + c.path);
    EXPECT_EQ(actions(), c.actions);
    EXPECT_EQ(calls_, c.calls);
  }
}

TEST_F(ProfileEffectsTest, SignInWithoutDelegateStillDispatchesBoth) {
  ports_.delegate = [] { return std::shared_ptr<HalvoranDelegate>(); };
  session_->script(httpAnswer(200, std::string(fixtures::kPatient)));
  start("authenticateCurrentUser");
  EXPECT_EQ(actions(), (Strings{"accessGranted", "updateStreamViewModels"}));
  EXPECT_TRUE(calls_.empty());
  EXPECT_NE(state().currentUser.value(), nullptr);
}

TEST_F(ProfileEffectsTest, PlainUpdateSendsOnlyTheFieldsAsJson) {
  const core::ProfileAttributes attrs{params({{"first_name", "Ann"}}),
                                      {{"profile_image", core::ProfileImage{}},
                                       {"avatar", core::ProfileImage{platform::Bitmap{}, "u"}}}};
  session_->script(httpAnswer(200));
  start("updateProfile", false, attrs);
  const auto request = sent();
  EXPECT_EQ(bodyText(request), R"({"first_name":"Ann"})");
  EXPECT_EQ(request.value("Content-Type"), "application/json");
}

TEST_F(ProfileEffectsTest, PictureUploadWrapsTheFieldsAndIsReadByAnIndependentParser) {
  ASSERT_TRUE(testing_net::pythonAvailable());
  const platform::Bitmap image{2, 2, std::vector<std::uint8_t>(16, 200), 1.0};
  const core::ProfileAttributes attrs{
      params({{"first_name", "Ann"}}),
      {{"profile_image", core::ProfileImage{image, ""}}, {"other", core::ProfileImage{image, ""}}}};
  session_->script(httpAnswer(200));
  EXPECT_EQ(start("updateProfile", true, attrs), "true");
  EXPECT_EQ(multipartParts(sent()),
            (Strings{"profile[profile_image][file:image/jpeg]", "profile[first_name]=Ann"}));
}

}  // namespace
}  // namespace halvoran::testing_effects
