// The profile screen's Save item: what it sends, one save at a time, and a family member's
// failed save.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controller/AlertController.h"
#include "settings/profile/ProfileUpdateButton.h"
#include "settings/rows/FormFieldInput.h"
#include "settings/rows/FormInputCollection.h"
#include "support/Layers.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/UiDriver.h"

namespace halvoran::settings {
namespace profile_update_button_test {

namespace drive = ui::test_support;
namespace fixtures = halvoran::test_support;

// A service answer for family member 7, used when a save should succeed.
constexpr const char* kSavedDependent =
    R"({"id": 7, "first_name": "Kim", "last_name": "Lee", "name": "Kim Lee", "gender": "female",
        "dob": "2015-04-02"})";

// The patient 1 with the family member 7, and a screen in a key window whose Save item sends one
// first-name row.
class ProfileUpdateButtonTest : public ::testing::Test {
 protected:
  // One first_name row holding "Ann"; a dependent button carries member 7, while null means the
  // patient, whose requests go to profile.
  std::shared_ptr<ProfileUpdateButton> button(bool forDependent) {
    auto collection = std::make_shared<FormInputCollection>();
    collection->add(
        {FormFieldInput::make("first_name", "First name", false, FieldType::text("Ann"))});
    return ProfileUpdateButton::make(collection, screen_->view(),
                                     forDependent ? dependent_ : nullptr);
  }

  // Runs the queues, and the clock where the transport waits to retry, until the save ended.
  void settleNetwork() {
    // Ten rounds, each draining the queues and moving the fake clock 30 seconds, so the
    // transport's retry waits pass without real time.
    for (int round = 0; round < 10; ++round) {
      drive::pump();
      env.runtime()->advance(std::chrono::seconds(30));
    }
    drive::settle();
  }

  drive::UiEnvironment env;
  std::shared_ptr<const model::Dependent> dependent_ = fixtures::makeDependent(7, "Kim");
  // The rig joins the runtime, a scripted session and a store with patient 1 signed in, who has
  // member 7.
  fixtures::ScriptedScreenRig rig_{env.runtime(),
                                   fixtures::signedIn(fixtures::makePatient(1, {dependent_}))};
  std::shared_ptr<ui::ViewController> screen_ = std::make_shared<ui::ViewController>();
  // A key window lets the error alert be presented from the screen.
  std::shared_ptr<ui::Window> window_ = drive::makeKeyWindow(screen_);
};

TEST_F(ProfileUpdateButtonTest, ItIsASaveItemThatSendsThePatientsOrTheFamilyMembersValues) {
  struct Case {
    const char* name;
    bool forDependent;
    net::DataResult answer;
    std::string sent;
    bool saved;
    bool errorAlert;
  };
  // A refused patient save shows no alert while a refused family-member save does; sent is the
  // method, the relative path and the JSON body.
  const Case cases[] = {
      {"the patient, refused", false, testing_net::httpAnswer(500, "{}"),
       R"(PUT profile {"first_name":"Ann"})", false, false},
      {"a family member, refused", true, testing_net::httpAnswer(500, "{}"),
       R"(PUT dependents/7 {"first_name":"Ann"})", false, true},
      {"a family member, saved", true, testing_net::httpAnswer(200, kSavedDependent),
       R"(PUT dependents/7 {"first_name":"Ann"})", true, false},
  };
  // The count runs across cases because rig_.sent() keeps every earlier request.
  std::size_t requests = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto save = button(c.forDependent);
    EXPECT_EQ(save->title(), "Save");
    // Each case scripts one answer for its one request.
    rig_.session->script(c.answer);
    std::vector<bool> ended;
    save->startSave([&ended](bool saved) { ended.push_back(saved); });
    settleNetwork();
    ASSERT_EQ(rig_.sent().size(), ++requests);
    EXPECT_EQ(rig_.sent().back(), c.sent);
    // The callback must run exactly once, with the case's result.
    EXPECT_EQ(ended, std::vector<bool>{c.saved});
    EXPECT_TRUE(save->isEnabled());
    const auto alert = drive::presentedAlert();
    EXPECT_EQ(alert != nullptr, c.errorAlert);
    // The alert is dismissed so the next case starts with nothing presented.
    if (alert) {
      EXPECT_EQ(alert->title(), "Error");
      EXPECT_EQ(alert->message(), "Something went wrong");
      ASSERT_TRUE(drive::tapAlertAction("OK"));
      drive::settle();
    }
  }
}

TEST_F(ProfileUpdateButtonTest, TapsWhileASaveRunsAreIgnoredAndTheItemWorksAgainAfterAFailure) {
  const auto save = button(true);
  rig_.session->script(testing_net::httpAnswer(500, "{}"));
  // performAction reports a taken tap; both taps come before the queued save starts, yet only one
  // request is sent.
  EXPECT_TRUE(save->performAction());
  EXPECT_TRUE(save->performAction());  // a second tap before the first save started
  bool enabledWhileSaving = true;
  bool tapTaken = true;
  // Queued on the main queue so it runs once the save has started, showing the item's state
  // mid-save.
  env.runtime()->mainQueue()->async([&] {
    enabledWhileSaving = save->isEnabled();
    tapTaken = save->performAction();
    // Starting a save while one runs must send nothing more.
    save->startSave();  // the unsaved-changes alert's Save
  });
  settleNetwork();
  EXPECT_FALSE(enabledWhileSaving);
  EXPECT_FALSE(tapTaken);
  EXPECT_EQ(rig_.sent().size(), 1u);

  // The save failed: the item works again and saves once more.
  EXPECT_FALSE(save->isSaving());
  EXPECT_TRUE(save->isEnabled());
  // The refusal showed the error alert, which is dismissed before the second save.
  ASSERT_TRUE(drive::tapAlertAction("OK"));
  drive::settle();
  rig_.session->script(testing_net::httpAnswer(200, kSavedDependent));
  EXPECT_TRUE(save->performAction());
  settleNetwork();
  EXPECT_EQ(rig_.sent().size(), 2u);
  // A successful family-member save shows no alert.
  EXPECT_EQ(drive::presentedAlert(), nullptr);
}

}  // namespace profile_update_button_test
}  // namespace halvoran::settings
