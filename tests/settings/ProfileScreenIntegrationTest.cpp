// The whole profile screen against the local service: Save through the navigation bar, what the
// patient hears and sees afterwards, and a family member's save the service refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/state/app/AppState.h"
#include "model/Patient.h"
#include "model/ProfileImage.h"
#include "platform/ui/app/Accessibility.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/profile/ProfileViewController.h"
#include "support/net/PythonPeer.h"
#include "support/service/ServiceScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/PictureFixtures.h"
#include "support/ui/UiDriver.h"

namespace halvoran::settings {
namespace profile_screen_integration_test {

namespace drive = ui::test_support;

// The same per-byte lowercase hex encoding as in the save test: the byte 15 gives "0f"; it lets
// the multipart body be sent to the peer script inside JSON.
std::string hexOfBody(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const auto b : bytes) out += {kDigits[b >> 4], kDigits[b & 15]};
  return out;
}

// Gives the row's current text, or nullopt when the row has no value or its value is not a string,
// as with a picture row.
std::optional<std::string> textOf(const FormFieldInput& input) {
  const auto value = input.value();
  const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text ? std::optional(*text) : std::nullopt;
}

// The service's patient signed in; a profile screen (picture and names in the header, a locked
// birthday and an editable medications row) pushed in a navigation controller of a key window, for
// the patient or for the family member 202.
class ProfileScreenIntegrationTest : public testing_service::ServiceScreenTest {
 protected:
  // Both names come from the patient or from member 202, the avatar starts as an empty
  // ProfileImage, and the birthday row is locked by its third argument true.
  void open(bool forFamilyMember) {
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    // ASSERTs inside this lambda only leave the lambda, which is why open() checks HasFatalFailure
    // once it returns.
    onMain([this, forFamilyMember] {
      const auto user = store().state()->currentUser.value();
      ASSERT_TRUE(user);
      std::shared_ptr<const model::Dependent> member;
      for (const auto& d : user->dependents) {
        if (d->id == 202) member = d;
      }
      // Member 202 must exist for either kind of screen, since the failing-service test opens it.
      ASSERT_TRUE(member);
      const auto& first = forFamilyMember ? member->firstName : user->firstName;
      const auto& last = forFamilyMember ? member->lastName : user->lastName;
      avatar_ = FormFieldInput::make("profile_image", "Photo", false,
                                     FieldType::image(std::make_shared<model::ProfileImage>()));
      first_ = FormFieldInput::make("first_name", "First name", false, FieldType::text(first));
      last_ = FormFieldInput::make("last_name", "Last name", false, FieldType::text(last));
      birthday_ = FormFieldInput::make("dob", "Birthday", true, FieldType::text("1990-12-10"));
      medications_ =
          FormFieldInput::make("medications", "Medications", false, FieldType::text("None"));
      // A null member makes this the patient's screen; the final true asks for the Save item,
      // which tapSave() and the isEnabled checks need.
      screen_ = ProfileViewController::make(avatar_, first_, last_, {birthday_, medications_},
                                            forFamilyMember ? member : nullptr,
                                            conversation::ImagePicker::make(), true);
      // home_ sits under the screen, so a test can tell that back left the screen once home_ is on
      // top.
      home_ = std::make_shared<ui::ViewController>();
      navigation_ = ui::NavigationController::make(home_);
      // A key window lets the screen load its view and lets alerts be presented over it.
      window_ = drive::makeKeyWindow(navigation_);
      navigation_->pushViewController(screen_, false);
    });
    ASSERT_FALSE(HasFatalFailure());
    // The push happens on the main thread, so the test thread polls until the view is loaded and
    // the screen is on top.
    ASSERT_TRUE(eventually([this] { return screen_->isViewLoaded() && shown(); }));
  }
  bool shown() const { return navigation_->topViewController() == screen_; }
  // An edit as the single-field editor makes it: the new value, then the screen told.
  void edit(const FormFieldInputPtr& input, const std::string& value) {
    onMain([this, input, value] {
      // The row holds the new value before the screen is told, so the screen sees the edited value
      // when it reacts.
      input->setFieldType(FieldType::text(value));
      screen_->didUpdateField();
    });
  }
  void tapSave() {
    // A failed tap ends only this lambda; callers check HasFatalFailure afterwards.
    onMain([this] { ASSERT_TRUE(drive::tap(*screen_->saveButton())); });
  }
  std::vector<std::string> hudCalls() {
    std::vector<std::string> calls;
    // The list is copied on the main thread, so the test thread never reads it while the main
    // thread may change it.
    onMain([this, &calls] { calls = hud_.value()->calls; });
    return calls;
  }
  bool hudShowed(const std::string& call) {
    const auto calls = hudCalls();
    return std::ranges::find(calls, call) != calls.end();
  }
  std::vector<testing_service::ReceivedRequest> puts() const {
    std::vector<testing_service::ReceivedRequest> found;
    // Walks every request the service received since it started, so sign-in requests are included
    // but only PUTs are kept.
    for (const auto& request : service_->received()) {
      if (request.method == "PUT") found.push_back(request);
    }
    return found;
  }
  // Taps the back arrow: whether the "Are you sure?" question showed (rather than the screen
  // leaving).
  bool backAsks() {
    onMain([this] { screen_->backButton()->goBack(); });
    bool asked = false;
    // The wait ends when the question is fully shown or the screen has left; its result is ignored
    // because either outcome ends it, and a timeout leaves asked false.
    eventually([this, &asked] {
      const auto alert = drive::presentedAlert();
      // The alert must have finished presenting before its title counts, so a later tap on it
      // finds it settled.
      asked = alert && !alert->isBeingPresented() && alert->title() == "Are you sure?";
      return asked || !shown();
    });
    return asked;
  }

  FormFieldInputPtr avatar_, first_, last_, birthday_, medications_;
  std::shared_ptr<ProfileViewController> screen_;
  ui::ViewControllerPtr home_;
  std::shared_ptr<ui::NavigationController> navigation_;
};

// A new name and picture: one multipart PUT, the success notice shown and spoken, the profile's
// new version in the store, and back leaves without asking.
TEST_F(ProfileScreenIntegrationTest, ThePatientsSaveIsShownAndBackThenLeaves) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  edit(first_, "Augusta");
  onMain([this] {
    // Feeds an 8 by 6 gradient through the picker's delegate call, as if the patient had picked a
    // picture.
    screen_->imagePickerDidSelect(screen_->imagePicker(),
                                  ui::Image::bitmap(std::make_shared<const platform::Bitmap>(
                                      halvoran::test_support::gradient(8, 6))));
  });
  tapSave();
  ASSERT_FALSE(HasFatalFailure());
  // The success notice together with the Save item enabled again marks the end of the save.
  ASSERT_TRUE(eventually([this] {
    const auto& calls = hud_.value()->calls;
    return std::ranges::find(calls, "succeed:Your information was updated") != calls.end() &&
           screen_->saveButton()->isEnabled();
  }));
  // The HUD's first call is show, so the progress display began before the outcome was reported.
  EXPECT_EQ(hudCalls().front(), "show");
  bool announced = false;
  onMain([&announced] {
    // The announcement list is read on the main thread; the notice must be spoken through
    // accessibility as well as shown.
    const auto heard = ui::Accessibility::announcements();
    announced = std::ranges::find(heard, "Your information was updated") != heard.end();
  });
  EXPECT_TRUE(announced);

  const auto sent = puts();
  // A single PUT shows that one tap saved once.
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].path, "/api/sdk/v2/profile");
  const std::string type = sent[0].header("Content-Type").value_or("");
  ASSERT_TRUE(type.starts_with("multipart/form-data")) << type;
  const boost::json::object asked{{"content_type", type}, {"body_hex", hexOfBody(sent[0].body)}};
  const auto run = testing_net::runPeerScript("parse_multipart.py", boost::json::serialize(asked));
  ASSERT_EQ(run.exitCode, 0);
  std::set<std::string> names;
  const auto parsed = boost::json::parse(run.output);
  for (const auto& part : parsed.at("parts").as_array()) {
    names.insert(std::string(part.at("name").as_string()));
  }
  // Every row is sent, including the unchanged last name, the locked birthday and medications,
  // each as profile[key].
  EXPECT_EQ(names,
            (std::set<std::string>{"profile[first_name]", "profile[last_name]", "profile[dob]",
                                   "profile[medications]", "profile[profile_image]"}));
  // A non-empty profileImageUrl shows the service stored the picture and the store took the
  // updated profile.
  ASSERT_TRUE(waiter().waitFor([](const App::State& s) {
    const auto& user = s.currentUser.value();
    return user && user->firstName == "Augusta" && !user->profileImageUrl.empty();
  }));

  // After a save nothing differs from the last save, so back leaves without asking.
  EXPECT_FALSE(backAsks());
  ASSERT_TRUE(eventually([this] { return navigation_->topViewController() == home_; }));
}

class ProfileScreenFailingIntegrationTest : public ProfileScreenIntegrationTest {
 protected:
  // The service is configured to fail PUT requests to dependents/202, so sign-in and the patient's
  // own saves still work.
  testing_service::LocalService::Options serviceOptions() const override {
    testing_service::LocalService::Options options;
    options.fail.emplace_back("PUT", "dependents/202");
    return options;
  }
};

// The service refuses a family member's save: the error alert, the edit kept in its row and not
// in the store, and back still asks.
TEST_F(ProfileScreenFailingIntegrationTest, AFamilyMembersFailedSaveKeepsTheEdits) {
  open(true);
  ASSERT_FALSE(HasFatalFailure());
  edit(medications_, "Aspirin");
  tapSave();
  ASSERT_FALSE(HasFatalFailure());
  std::shared_ptr<ui::AlertController> alert;
  // The error alert is awaited until fully presented so its title and message are read once it has
  // settled.
  ASSERT_TRUE(eventually([&alert] {
    alert = drive::presentedAlert();
    return alert && !alert->isBeingPresented();
  }));
  EXPECT_EQ(alert->title(), "Error");
  EXPECT_EQ(alert->message(), "Something went wrong");
  // Exactly one PUT reached the service for the refused save.
  EXPECT_EQ(puts().size(), 1U);
  // Show then dismiss, with no succeed call, means the progress display ended without the success
  // notice.
  EXPECT_EQ(hudCalls(), (std::vector<std::string>{"show", "dismiss"}));
  onMain([this] {
    EXPECT_TRUE(shown());
    EXPECT_TRUE(screen_->saveButton()->isEnabled());
    // The listed rows are the birthday and medications, so index 1 is medications, which must
    // still hold the typed Aspirin.
    const auto listed = screen_->collection()->listedInputs();
    ASSERT_EQ(listed.size(), 2U);
    EXPECT_EQ(textOf(*listed[1]), "Aspirin");
    // The store's member 202 keeps empty medications because the refused save must not reach the
    // store.
    for (const auto& d : store().state()->currentUser.value()->dependents) {
      if (d->id == 202) {
        EXPECT_EQ(d->medications, "");
      }
    }
  });
  // OK dismisses the error first; otherwise backAsks would find the error alert instead of the
  // question.
  onMain([] { ASSERT_TRUE(drive::tapAlertAction("OK")); });
  ASSERT_TRUE(eventually([] { return drive::presentedAlert() == nullptr; }));
  // The edit is still unsaved, so back asks instead of leaving and the screen stays on top.
  EXPECT_TRUE(backAsks());
  onMain([this] { EXPECT_TRUE(shown()); });
}

}  // namespace profile_screen_integration_test
}  // namespace halvoran::settings
