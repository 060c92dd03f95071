/*
 * Checks the dependent effects against a scripted session. updateDependent sends a PUT to
 * dependents/<id>, and on success dispatches updateDependent and shows a hud message built from
 * the answer's first name. addMinorDependent POSTs to dependents and refreshes the current user.
 * The update and add helpers wrap each effect so that its bool outcome lands in result_ as text
 * for the case table.
 */
#include "EffectsFixture.h"
#include "core/effects/FamilyEffects.h"
#include "model/Patient.h"
#include "support/Layers.h"
#include "support/model/Fixtures.h"
#include "support/net/PythonPeer.h"

namespace halvoran::testing_effects {
namespace {

using testing_net::httpAnswer;
using Strings = std::vector<std::string>;
using Done = std::function<void()>;

constexpr auto kDependent =
    R"({"id": 55, "first_name": "Tim", "last_name": "Lee", "name": "Tim Lee", "gender": "male",
  "dob": "2015-01-02"})";

class FamilyEffectsTest : public EffectsTest {
 protected:
  // Always updates dependent 55, hence the path dependents/55; the attributes' fields become the
  // request body.
  std::function<void(Done)> update(core::ProfileAttributes attrs) {
    return [this, attrs](Done done) {
      Dependent dependent;
      dependent.id = 55;
      core::updateDependent(*container_, ports_, dependent, attrs, [this, done](bool saved) {
        result_ = saved ? "true" : "false";
        done();
      });
    };
  }
  std::function<void(Done)> add() {
    return [this](Done done) {
      core::addMinorDependent(*container_, ports_, params({{"first_name", "Kim"}}),
                              [this, done](bool added) {
                                result_ = added ? "true" : "false";
                                done();
                              });
    };
  }
};

TEST_F(FamilyEffectsTest, EachEffectSendsItsRequestAndDispatchesInOrder) {
  const auto fields = core::ProfileAttributes{params({{"first_name", "Tim"}}), {}};
  // An answer with an empty first_name: the success text then starts with the apostrophe, which
  // shows the name is taken from the answer and not from the fields sent.
  const auto noName =
      R"({"id": 55, "first_name": "", "last_name": "L", "name": "L", "gender": "male", "dob": "2015-01-02"})";
  check({
      {"update",
       httpAnswer(200, kDependent),
       update(fields),
       "PUT",
       "dependents/55",
       R"({"first_name":"Tim"})",
       {"updateDependent"},
       {"hud.show", "hud.success:Tim's information was updated@2"},
       "true"},
      {"update, nameless answer",
       httpAnswer(200, noName),
       update(fields),
       "PUT",
       "dependents/55",
       "*",
       {"updateDependent"},
       {"hud.show", "hud.success:'s information was updated@2"},
       "true"},
      {"update fails",
       httpAnswer(500),
       update(fields),
       "PUT",
       "dependents/55",
       "*",
       {},
       {"hud.show", "hud.dismiss"},
       "false"},
      {"add",
       httpAnswer(200, std::string(fixtures::kPatient)),
       add(),
       "POST",
       "dependents",
       R"({"first_name":"Kim"})",
       {"updateCurrentUser", "updateStreamViewModels"},
       {},
       "true"},
      {"add, no user", httpAnswer(200), add(), "POST", "dependents", "*", {}, {}, "false"},
      {"add fails", httpAnswer(422), add(), "POST", "dependents", "*", {}, {}, "false"},
  });
}

TEST_F(FamilyEffectsTest, PictureUploadKeepsTheFieldNamesAndIsReadByAnIndependentParser) {
  ASSERT_TRUE(testing_net::pythonAvailable());
  // A 1 by 1 bitmap takes 4 bytes. Unlike the profile upload, a dependent's fields are not
  // wrapped, so the parts are profile_image and first_name as they stand.
  const platform::Bitmap image{1, 1, std::vector<std::uint8_t>(4, 90), 1.0};
  session_->script(httpAnswer(200, kDependent));
  run(update({params({{"first_name", "Tim"}}),
              {{"profile_image", std::make_shared<model::ProfileImage>(image, std::nullopt)}}}));
  EXPECT_EQ(result_, "true");
  EXPECT_EQ(multipartParts(sent()), (Strings{"profile_image[file:image/jpeg]", "first_name=Tim"}));
}

}  // namespace
}  // namespace halvoran::testing_effects
