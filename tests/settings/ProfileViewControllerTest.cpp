// The profile screen: going back with and without changes, opening a row, a new picture, and the
// table that grows with its rows.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/state/app/AppAction.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/profile/EditProfileFieldViewController.h"
#include "settings/profile/ProfileViewController.h"
#include "support/Layers.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/UiDriver.h"

namespace halvoran::settings {
namespace profile_view_controller_test {

namespace drive = ui::test_support;
namespace fixtures = halvoran::test_support;

constexpr const char* kSavedDependent =
    R"({"id": 7, "first_name": "Kim", "last_name": "Lee", "name": "Kim Lee", "gender": "female",
        "dob": "2015-04-02"})";

// The family member 7 ("KL") and the patient 1 ("AL") who has them.
std::shared_ptr<const model::Dependent> familyMember() {
  // The fixture member is copied so its initials can be set; the avatar test expects "KL".
  auto member = std::make_shared<model::Dependent>(*fixtures::makeDependent(7, "Kim"));
  member->initials = "KL";
  return member;
}
std::shared_ptr<const model::Patient> patientWith(std::shared_ptr<const model::Dependent> member) {
  // Patient 1 with initials "AL"; one test builds it again to stand for a profile refreshed
  // elsewhere.
  auto patient = std::make_shared<model::Patient>(*fixtures::makePatient(1, {std::move(member)}));
  patient->initials = "AL";
  return patient;
}

ui::Image picked() {
  // A 4 by 3 bitmap at 4 bytes a pixel, so 48 bytes, all set to one value, at scale 1.0.
  platform::Bitmap bitmap{4, 3, std::vector<std::uint8_t>(4 * 3 * 4, 90), 1.0};
  return ui::Image::bitmap(std::make_shared<const platform::Bitmap>(std::move(bitmap)));
}

// A profile screen pushed in a navigation controller of a key window, over the real store with
// the patient 1 (family member 7) signed in and a scripted session.
class ProfileViewControllerTest : public ::testing::Test {
 public:  // the cases of a table reach the rows, the screen and the store
  // The constructor raises the test-suite flag and the destructor puts back the earlier value,
  // which wasTestSuite_ read during member initialisation before this body ran.
  ProfileViewControllerTest() { platform::setRunningTestSuite(true); }
  ~ProfileViewControllerTest() override { platform::setRunningTestSuite(wasTestSuite_); }

  // The header's picture and names, a locked row, a picture row and an editable row.
  void open(bool forDependent = false, bool showSave = true, bool avatarLocked = false) {
    // avatarLocked locks the header picture; the avatar test uses it to check that no upload sheet
    // appears.
    avatar_ = FormFieldInput::make("profile_image", "Photo", avatarLocked,
                                   FieldType::image(std::make_shared<model::ProfileImage>()));
    first_ = FormFieldInput::make("first_name", "First name", false, FieldType::text("Ann"));
    last_ = FormFieldInput::make("last_name", "Last name", false, FieldType::text("Lee"));
    locked_ = FormFieldInput::make("dob", "Birthday", true, FieldType::text("1990"));
    pictureRow_ = FormFieldInput::make("badge", "Badge", false,
                                       FieldType::image(std::make_shared<model::ProfileImage>()));
    editable_ = FormFieldInput::make("city", "City", false, FieldType::text("Oslo"));
    // The rows go locked, picture, editable; the table lists only the text rows, so the editable
    // row is row 1.
    screen_ = ProfileViewController::make(avatar_, first_, last_, {locked_, pictureRow_, editable_},
                                          forDependent ? dependent_ : nullptr,
                                          conversation::ImagePicker::make(), showSave);
    navigation_ = ui::NavigationController::make(std::make_shared<ui::ViewController>());
    window_ = drive::makeKeyWindow(navigation_);
    navigation_->pushViewController(screen_, false);
    // Settling lets the push finish, so the screen is on top when open() returns.
    drive::settle();
  }

  bool shown() const { return navigation_->topViewController() == screen_; }

  // Runs the queues, and the clock where the transport waits, until a save ended.
  void settleNetwork() {
    // Ten rounds of draining queues and a 30-second clock step let a held or retried request
    // finish without real time.
    for (int round = 0; round < 10; ++round) {
      drive::pump();
      env.runtime()->advance(std::chrono::seconds(30));
    }
    drive::settle();
  }

  drive::UiEnvironment env;
  bool wasTestSuite_ = platform::isRunningTestSuite();
  std::shared_ptr<const model::Dependent> dependent_ = familyMember();
  fixtures::ScriptedScreenRig rig_{env.runtime(), fixtures::signedIn(patientWith(dependent_))};
  FormFieldInputPtr avatar_, first_, last_, locked_, pictureRow_, editable_;
  std::shared_ptr<ProfileViewController> screen_;
  std::shared_ptr<ui::NavigationController> navigation_;
  std::shared_ptr<ui::Window> window_;
};

TEST_F(ProfileViewControllerTest, BackAsksOnlyWhileSomethingDiffersFromTheLastSave) {
  struct Case {
    const char* name;
    std::function<void(ProfileViewControllerTest&)> change;
    bool asks;
  };
  const Case cases[] = {
      {"no change", [](auto&) {}, false},
      {"an edited row", [](auto& t) { t.editable_->setFieldType(FieldType::text("Rome")); }, true},
      {"a new picture only",
       [](auto& t) { t.screen_->imagePickerDidSelect(t.screen_->imagePicker(), picked()); }, true},
      {"edits, then the profile refreshed elsewhere",
       [](auto& t) {
         t.editable_->setFieldType(FieldType::text("Rome"));
         // A refreshed profile in the store after an edit must not count as saving it: back still
         // asks.
         t.rig_.store->dispatch(core::App::Action::updateCurrentUser(patientWith(familyMember())));
         drive::settle();
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens a new screen with new rows, so one case's edit never carries into the next.
    open();
    c.change(*this);
    screen_->backButton()->goBack();
    drive::settle();
    const auto alert = drive::presentedAlert();
    EXPECT_EQ(alert != nullptr, c.asks);
    // Asking keeps the screen on top; not asking pops it at once.
    EXPECT_EQ(shown(), c.asks);
    if (!alert) continue;
    EXPECT_EQ(alert->title(), "Are you sure?");
    EXPECT_EQ(alert->message(), "Would you like to save your changes before going back?");
    ASSERT_EQ(alert->actions().size(), 2u);
    // The first action, Discard, is destructive; tapping it leaves without saving.
    EXPECT_EQ(alert->actions()[0]->style(), ui::AlertActionStyle::destructive);
    ASSERT_TRUE(drive::tapAlertAction("Discard"));
    drive::settle();
    EXPECT_FALSE(shown());
  }
}

TEST_F(ProfileViewControllerTest, AfterThisScreensSaveBackNoLongerAsks) {
  open(true);
  editable_->setFieldType(FieldType::text("Rome"));
  rig_.session->script(testing_net::httpAnswer(200, kSavedDependent));
  screen_->backButton()->goBack();
  drive::settle();
  // The question's Save sends the dependent's PUT; after it succeeds nothing differs, so the
  // second back leaves without asking.
  ASSERT_TRUE(drive::tapAlertAction("Save"));
  settleNetwork();
  EXPECT_TRUE(shown());  // the alert's Save keeps the screen
  ASSERT_EQ(rig_.sent().size(), 1u);
  EXPECT_TRUE(rig_.sent()[0].starts_with("PUT dependents/7 "));
  screen_->backButton()->goBack();
  drive::settle();
  EXPECT_EQ(drive::presentedAlert(), nullptr);
  EXPECT_FALSE(shown());
}

TEST_F(ProfileViewControllerTest, AnEditMadeWhileASaveRunsStaysUnsaved) {
  open(true);
  editable_->setFieldType(FieldType::text("she/her"));
  rig_.session->script(testing_net::httpAnswer(200, kSavedDependent));
  // hold keeps the answer back, so the edit below happens while the request is on its way.
  rig_.session->hold();
  screen_->saveButton()->didTapSave();
  // One pump sends the request without letting the held answer arrive.
  drive::pump();
  ASSERT_EQ(rig_.sent().size(), 1u);  // the request is on its way
  editable_->setFieldType(FieldType::text("they/them"));
  // The screen hears of the newer value mid-save, so the answer for she/her must not mark
  // they/them as saved.
  screen_->didUpdateField();
  rig_.session->release();
  settleNetwork();
  ASSERT_EQ(rig_.sent().size(), 1u);
  // The single request carried the value from before the save, not the later edit.
  EXPECT_NE(rig_.sent()[0].find("she/her"), std::string::npos);
  // The answer does not overwrite the row: it keeps the later edit.
  EXPECT_EQ(editable_->value(), FieldValue{std::string("they/them")});
  screen_->backButton()->goBack();
  drive::settle();
  // they/them differs from the saved she/her, so back asks and the screen stays.
  EXPECT_NE(drive::presentedAlert(), nullptr);
  EXPECT_TRUE(shown());
}

TEST_F(ProfileViewControllerTest, WithoutASaveItemTheAlertsSaveSendsNothing) {
  open(false, false);
  // With showSave false there is no Save item, so the question's Save has nothing to send with.
  EXPECT_FALSE(screen_->saveButton());
  editable_->setFieldType(FieldType::text("Rome"));
  screen_->backButton()->goBack();
  drive::settle();
  ASSERT_TRUE(drive::tapAlertAction("Save"));
  settleNetwork();
  EXPECT_TRUE(rig_.sent().empty());
  // The screen stays after the question's Save even though nothing was sent.
  EXPECT_TRUE(shown());
}

TEST_F(ProfileViewControllerTest, ATapOpensTheEditorOfTheListedRowUnlessItIsLocked) {
  open();
  // The table lists the locked row and the editable one; the picture row has no row of its own.
  ASSERT_EQ(screen_->tableView()->numberOfRows(0), 2u);
  // Row 0 is the locked birthday, so selecting it presents nothing.
  screen_->didSelectRowAt(*screen_->tableView(), {0, 0});
  drive::settle();
  EXPECT_EQ(navigation_->presentedViewController(), nullptr);

  // An index past the two rows is ignored and presents nothing.
  screen_->didSelectRowAt(*screen_->tableView(), {0, 5});  // no such row
  drive::settle();
  EXPECT_EQ(navigation_->presentedViewController(), nullptr);

  // Row 1 is the editable row; its editor is wrapped in a navigation controller shown as a 500 by
  // 500 form sheet, with the screen as delegate so edits come back to it.
  screen_->didSelectRowAt(*screen_->tableView(), {0, 1});
  drive::settle();
  const auto wrapper =
      std::dynamic_pointer_cast<ui::NavigationController>(navigation_->presentedViewController());
  ASSERT_TRUE(wrapper);
  EXPECT_EQ(wrapper->modalPresentationStyle(), ui::ModalPresentationStyle::formSheet);
  EXPECT_EQ(wrapper->preferredContentSize(), (ui::Size{500, 500}));
  const auto editor =
      std::dynamic_pointer_cast<EditProfileFieldViewController>(wrapper->topViewController());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->field(), editable_);
  EXPECT_EQ(editor->delegate(), screen_);
}

TEST_F(ProfileViewControllerTest, TheAvatarOffersANewPictureAndShowsEachPersonsInitials) {
  struct Case {
    const char* name;
    bool forDependent;
    bool locked;
    std::string initials;
    bool sheet;
  } const cases[] = {
      {"the patient", false, false, "AL", true},
      {"a family member", true, false, "KL", true},
      {"a locked picture", false, true, "AL", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.forDependent, true, c.locked);
    auto& avatar = *screen_->header()->avatar();
    EXPECT_EQ(avatar.initialsLabel()->text(), c.initials);
    // The avatar tap offers the "Upload Photo" sheet unless the picture row is locked.
    screen_->didTapAvatar();
    drive::settle();
    const auto sheet = drive::presentedAlert();
    EXPECT_EQ(sheet != nullptr, c.sheet);
    if (sheet) {
      EXPECT_EQ(sheet->title(), "Upload Photo");
      ASSERT_TRUE(drive::tapAlertAction("Cancel"));
      drive::settle();
    }
    // The picker's delegate call shows the picture even when the avatar is locked: the initials
    // hide and the image view shows.
    screen_->imagePickerDidSelect(screen_->imagePicker(), picked());
    EXPECT_TRUE(avatar.initialsLabel()->isHidden());
    EXPECT_FALSE(avatar.imageView()->isHidden());
  }
}

TEST_F(ProfileViewControllerTest, TheTableIsAsTallAsItsRowsAndTheHeaderShowsTheNames) {
  open();
  // The table's height is pinned to its content height with scrolling off, so it never scrolls
  // inside itself.
  ASSERT_TRUE(screen_->tableHeightConstraint());
  EXPECT_TRUE(screen_->tableHeightConstraint()->isActive());
  EXPECT_EQ(screen_->tableHeightConstraint()->constant(),
            screen_->tableView()->contentSize().height);
  EXPECT_FALSE(screen_->tableView()->isScrollEnabled());
  // More rows: the same constraint follows the new height.
  const auto heightConstraint = screen_->tableHeightConstraint();
  const ui::CGFloat before = heightConstraint->constant();
  // Two rows are appended straight to the inputs and the table reloaded each time, so the height
  // must follow.
  for (int added = 0; added < 2; ++added) {
    screen_->collection()->inputs.push_back(
        FormFieldInput::make("extra", "Extra", false, FieldType::text("x")));
    screen_->reloadFields();
    drive::settle();
  }
  // The same constraint is updated rather than replaced, and the table keeps a single height
  // constraint, so none pile up.
  EXPECT_EQ(screen_->tableHeightConstraint(), heightConstraint);
  EXPECT_GT(heightConstraint->constant(), before);
  EXPECT_EQ(heightConstraint->constant(), screen_->tableView()->contentSize().height);
  EXPECT_EQ(drive::constraintsOf(*screen_->tableView(), ui::LayoutAttribute::height).size(), 1u);
  EXPECT_FALSE(screen_->header()->isHidden());
  EXPECT_EQ(screen_->header()->firstNameField(), first_);

  // Without the names the header is hidden.
  auto plain = ProfileViewController::make({editable_}, conversation::ImagePicker::make(), true);
  plain->loadViewIfNeeded();
  EXPECT_TRUE(plain->header()->isHidden());
  EXPECT_EQ(plain->collection()->inputs.size(), 1u);
  // A list with anything but field rows gives no rows.
  auto mixed = ProfileViewController::make({editable_, std::make_shared<FormInput>()},
                                           conversation::ImagePicker::make(), true);
  EXPECT_TRUE(mixed->collection()->inputs.empty());
}

}  // namespace profile_view_controller_test
}  // namespace halvoran::settings
