// The family list: its rows, what a row and the add button open, the details line, when rows
// are rebuilt, and that a visit leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/state/app/AppAction.h"
#include "model/Customer.h"
#include "model/Patient.h"
#include "model/helpers/DateHelper.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/values/Font.h"
#include "settings/family/AddMinorDependentViewController.h"
#include "settings/family/FamilySettingAddDependentCell.h"
#include "settings/family/FamilySettingCell.h"
#include "settings/family/MyFamilyViewController.h"
#include "settings/profile/ProfileViewController.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"
#include "uikit/views/BrandedFooterView.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::settings {
namespace my_family_test {

namespace drive = ui::test_support;
namespace fixtures = halvoran::test_support;
using namespace std::chrono;

// Copies the fixture dependent, then sets the sex (female unless given) and the initials.
std::shared_ptr<const model::Dependent> member(std::int64_t id, std::string name,
                                               std::string sex = "female") {
  auto d = std::make_shared<model::Dependent>(*fixtures::makeDependent(id, std::move(name)));
  d->sex = std::move(sex);
  d->initials = "KL";
  return d;
}

std::shared_ptr<const model::Patient> patientWith(
    std::vector<std::shared_ptr<const model::Dependent>> dependents) {
  return fixtures::makePatient(1, std::move(dependents));
}

std::shared_ptr<const model::Customer> organisation(bool linking, bool settingsVisible) {
  auto c = std::make_shared<model::Customer>();
  c->isDependentLinkingEnabled = linking;
  c->isPatientSettingsVisible = settingsVisible;
  return c;
}

// The list pushed in a navigation controller of a key window, over the real store and a
// scripted session.
class MyFamilyTest : public ::testing::Test {
 protected:
  // The flag is set for the life of each test. The destructor restores it and the device zone to
  // the values the members captured before this constructor body ran.
  MyFamilyTest() { platform::setRunningTestSuite(true); }
  ~MyFamilyTest() override {
    model::DateHelper::setDeviceTimeZone(zone_);
    platform::setRunningTestSuite(wasTestSuite_);
  }

  // A new rig only after the previous one gave back what it installed.
  void rigWith(core::App::State state) {
    // The screen, the window, the navigation and then the old rig are all released before the new
    // rig is built, so nothing from the previous visit is still alive.
    screen_.reset();
    window_.reset();
    navigation_.reset();
    rig_.reset();
    rig_ = std::make_unique<fixtures::ScriptedScreenRig>(env_.runtime(), std::move(state));
  }

  void open(std::shared_ptr<const model::Patient> patient,
            std::shared_ptr<const model::Customer> customer) {
    // A signed-in state for the patient, with the customer wrapped as a new Version, possibly of
    // null.
    auto state = fixtures::signedIn(std::move(patient));
    state.customer = core::Version(std::move(customer));
    rigWith(std::move(state));
    navigation_ = ui::NavigationController::make(std::make_shared<ui::ViewController>());
    window_ = drive::makeKeyWindow(navigation_);
    screen_ = MyFamilyViewController::make(uikit::StyledTableView::make());
    // The push is not animated, and settle lets the list build its rows before the test reads
    // them.
    navigation_->pushViewController(screen_, false);
    drive::settle();
  }

  std::size_t rows() const { return screen_->tableView()->numberOfRows(0); }
  // The toolkit solves no constraints: the table gets a frame tall enough for every row.
  std::shared_ptr<FamilySettingCell> memberCell(std::size_t row) const {
    screen_->tableView()->setFrame({{0, 0}, {390, 3000}});
    screen_->viewDidLayoutSubviews();
    screen_->tableView()->layoutIfNeeded();
    return std::dynamic_pointer_cast<FamilySettingCell>(screen_->tableView()->cellForRow({0, row}));
  }

  drive::UiEnvironment env_;
  bool wasTestSuite_ = platform::isRunningTestSuite();
  std::string zone_ = model::DateHelper::deviceTimeZone();
  std::unique_ptr<fixtures::ScriptedScreenRig> rig_;
  std::shared_ptr<ui::NavigationController> navigation_;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<MyFamilyViewController> screen_;
};

TEST_F(MyFamilyTest, RowsFollowTheDependentsAndTheLinkingSwitch) {
  struct Case {
    const char* name;
    std::size_t dependents;
    std::shared_ptr<const model::Customer> customer;
    std::size_t rows;
    bool addRow;
  };
  // Rows are the dependents plus one add row when linking is on. With no customer there is no add
  // row: two dependents give 2 rows.
  const Case cases[] = {
      {"nobody, linking off", 0, organisation(false, true), 0, false},
      {"nobody, linking on", 0, organisation(true, true), 1, true},
      {"two, linking on", 2, organisation(true, true), 3, true},
      {"two, no customer", 2, nullptr, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::shared_ptr<const model::Dependent>> family;
    for (std::size_t i = 0; i < c.dependents; ++i) {
      family.push_back(member(static_cast<std::int64_t>(10 + i), "Kid " + std::to_string(i)));
    }
    open(patientWith(family), c.customer);
    ASSERT_EQ(rows(), c.rows);
    for (std::size_t i = 0; i < c.dependents; ++i) {
      ASSERT_TRUE(memberCell(i));
      EXPECT_EQ(memberCell(i)->nameLabel()->text(), "Kid " + std::to_string(i));
    }
    // Called only for its layout of the table, so the last row can be read even when there are no
    // dependents.
    memberCell(0);
    const auto last = screen_->tableView()->cellForRow({0, c.rows - 1});
    EXPECT_EQ(std::dynamic_pointer_cast<FamilySettingAddDependentCell>(last) != nullptr, c.addRow);
    EXPECT_EQ(screen_->titleHeader()->label()->text(), "My Family");
    ASSERT_TRUE(screen_->header()->attributedText());
  }
}

TEST_F(MyFamilyTest, RowsOpenProfilesOnlyWhenPatientSettingsMayShow) {
  struct Case {
    const char* name;
    std::shared_ptr<const model::Customer> customer;
    bool opens;
  };
  // With no customer, rows open. Only a customer that hides patient settings turns the disclosure
  // indicator off, and the tap with it.
  const Case cases[] = {
      {"no customer", nullptr, true},
      {"settings visible", organisation(false, true), true},
      {"settings hidden", organisation(true, false), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(patientWith({member(7, "Kim Lee")}), c.customer);
    const auto cell = memberCell(0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->accessoryType(), c.opens ? ui::TableViewCellAccessoryType::disclosureIndicator
                                             : ui::TableViewCellAccessoryType::none);
    EXPECT_EQ(drive::tapRow(*screen_->tableView(), {0, 0}), c.opens);
    drive::settle();
    const auto editor =
        std::dynamic_pointer_cast<ProfileViewController>(navigation_->topViewController());
    ASSERT_EQ(editor != nullptr, c.opens);
    if (!editor) continue;
    EXPECT_EQ(editor->title(), "Edit Family Member");
    // The tapped row stays selected while the editor is on top of the list.
    EXPECT_TRUE(screen_->tableView()->indexPathForSelectedRow());
    ASSERT_TRUE(editor->collection()->extraInputs);
    EXPECT_EQ((*editor->collection()->extraInputs)[1]->displayName(), "First Name");
    // Back on the list, the tapped row is no longer selected.
    navigation_->popViewController(false);
    drive::settle();
    EXPECT_FALSE(screen_->tableView()->indexPathForSelectedRow());
  }
}

TEST_F(MyFamilyTest, DetailsTellTheSexAndTheCompletedYears) {
  // Noon UTC on 15 June 2024, against a birth date of 17 June 2016. The birthday is two days away,
  // so 7 years are completed, not 8.
  const auto now = time_point_cast<platform::Date::duration>(sys_days(2024y / June / 15) + 12h);
  const auto dob = time_point_cast<platform::Date::duration>(sys_days(2016y / June / 17));
  struct Case {
    const char* zone;
    std::string sex;
    std::optional<platform::Date> dob;
    const char* details;
  };
  // Kiritimati (UTC+14) makes now 16 June locally, and Honolulu (UTC-10) makes it 15 June; both
  // are still before the birthday, so both give 7. With no dob the age is 0. Only the first letter
  // of the sex is upper-cased: "mALE" becomes "MALE", and an empty sex leaves just " | ".
  const Case cases[] = {
      {"Pacific/Kiritimati", "female", dob, "Female | Age 7"},
      {"Pacific/Honolulu", "female", dob, "Female | Age 7"},
      {"UTC", "female", std::nullopt, "Female | Age 0"},
      {"UTC", "", std::nullopt, " | Age 0"},
      {"UTC", "mALE", dob, "MALE | Age 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone + (" " + c.sex));
    model::DateHelper::setDeviceTimeZone(c.zone);
    auto d = *member(7, "Kim", c.sex);
    d.dob = c.dob;
    EXPECT_EQ(familyMemberDetailsText(d, now), c.details);
  }
  // A row reads the container's clock.
  auto born = std::make_shared<model::Dependent>(*member(7, "Kim"));
  // 8 × 365 = 2920 days ago, which is one or two leap days short of eight full years on the
  // container's clock, so the row shows Age 7.
  born->dob = env_.runtime()->dateProvider()->now() - days(8 * 365);
  open(patientWith({born, member(8, "Lou", "")}), nullptr);
  EXPECT_EQ(memberCell(0)->detailsLabel()->text(), "Female | Age 7");
  EXPECT_EQ(memberCell(0)->detailsLabel()->accessibilityLabel(), "Female | Age 7");
  EXPECT_EQ(memberCell(1)->detailsLabel()->text(), " | Age 0");
}

TEST_F(MyFamilyTest, RowsAreRebuiltOncePerVersionOfTheSignedInPatient) {
  open(patientWith({member(7, "Kim")}), nullptr);
  ASSERT_EQ(rows(), 1U);
  // Rows dropped by hand come back only with a new version of the patient.
  screen_->dataSource()->dataSource().replace(0, {});
  // A new customer is not a new version of the patient, so the rows stay empty even after a
  // reload.
  rig_->store->dispatch(core::App::Action::updateCustomer(organisation(true, true)));
  drive::settle();
  screen_->tableView()->reloadData();
  EXPECT_EQ(rows(), 0U);
  rig_->store->dispatch(
      core::App::Action::updateCurrentUser(patientWith({member(7, "Kim"), member(8, "Lou")})));
  drive::settle();
  // A new patient with two dependents rebuilds the rows. With linking now on from the customer
  // above, that is 2 + 1 = 3 rows.
  EXPECT_EQ(rows(), 3U);
}

TEST_F(MyFamilyTest, ATraitChangeRedrawsTheRows) {
  open(patientWith({member(7, "Kim")}), organisation(false, true));
  ASSERT_EQ(memberCell(0)->accessoryType(), ui::TableViewCellAccessoryType::disclosureIndicator);
  // The customer change alone does not redraw the row. The change of content size category below
  // is what makes the row pick up the hidden settings.
  rig_->store->dispatch(core::App::Action::updateCustomer(organisation(false, false)));
  drive::settle();
  drive::setContentSizeCategory(ui::ContentSizeCategory::extraLarge);
  drive::settle();
  EXPECT_EQ(memberCell(0)->accessoryType(), ui::TableViewCellAccessoryType::none);
}

TEST_F(MyFamilyTest, TheAddButtonTracksTheTapAndPushesTheForm) {
  open(patientWith({}), organisation(true, true));
  // Lays the table out so that row 0, the add row when there are no dependents, exists.
  memberCell(0);
  const auto cell = std::dynamic_pointer_cast<FamilySettingAddDependentCell>(
      screen_->tableView()->cellForRow({0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->button()->title(), "ADD A MINOR DEPENDENT");
  EXPECT_EQ(cell->button()->accessibilityLabel(), "Add a minor dependent.");
  ASSERT_TRUE(drive::tap(*cell->button()));
  drive::settle();
  const auto form =
      std::dynamic_pointer_cast<AddMinorDependentViewController>(navigation_->topViewController());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->title(), "Add a dependent");
  const auto sent = rig_->sent();
  // A prefix test: rfind starting at position 0 matches only requests that begin with "POST
  // analytics".
  const auto event = std::find_if(sent.begin(), sent.end(), [](const std::string& request) {
    return request.rfind("POST analytics", 0) == 0;
  });
  ASSERT_NE(event, sent.end());
  EXPECT_NE(event->find("\"product_patient_dependent_linking\""), std::string::npos) << *event;
  EXPECT_NE(event->find("\"patient_settings\""), std::string::npos) << *event;
  EXPECT_NE(event->find("\"add_minor_dependent_modal_trigger\""), std::string::npos) << *event;
}

TEST_F(MyFamilyTest, TheHeaderTextIsABoldTitleRunAndARegularBodyRun) {
  open(patientWith({}), nullptr);
  const auto& text = screen_->header()->attributedText();
  ASSERT_TRUE(text);
  const std::string title = "Managing your family’s health has never been this easy";
  EXPECT_TRUE(text->string().starts_with(title + "\n\nYour minor dependents are a part"));
  const auto runs = text->runs();
  ASSERT_EQ(runs.size(), 2U);
  EXPECT_EQ(runs[0].range.location, 0U);
  // The title holds a curly apostrophe, which takes more than one byte in std::string. The length
  // is therefore measured as an AttributedString, in the same units as the run ranges.
  EXPECT_EQ(runs[0].range.length, ui::AttributedString(title).length());
  // Together the two runs cover the whole text with no gap.
  EXPECT_EQ(runs[0].range.length + runs[1].range.length, text->length());
  const auto body = ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
  EXPECT_EQ(runs[0].attributes.font, ui::Font::boldSystemFont(body));
  EXPECT_EQ(runs[1].attributes.font, ui::Font::systemFont(body));
  for (const auto& run : runs) {
    EXPECT_EQ(run.attributes.foregroundColor, uikit::Styles::color(uikit::Styles::Color::text));
  }
  EXPECT_FALSE(screen_->header()->isEditable());
  EXPECT_EQ(screen_->header()->textContainerInset(), (ui::EdgeInsets{20, 15, 20, 15}));
  EXPECT_EQ(screen_->tableView()->tableHeaderView(), screen_->header());
  const auto footer =
      std::dynamic_pointer_cast<uikit::BrandedFooterView>(screen_->tableView()->tableFooterView());
  ASSERT_TRUE(footer);
  EXPECT_TRUE(footer->logo()->isHidden());
}

TEST_F(MyFamilyTest, APhoneGetsTheBackArrowAndAPadACancelItem) {
  for (const bool pad : {false, true}) {
    SCOPED_TRACE(pad ? "pad" : "phone");
    drive::setIdiom(pad ? ui::UserInterfaceIdiom::pad : ui::UserInterfaceIdiom::phone);
    open(patientWith({}), nullptr);
    // On a pad there is no back button and a Cancel item appears instead; on a phone it is the
    // other way round.
    EXPECT_EQ(screen_->backButton() == nullptr, pad);
    const auto left = screen_->navigationItem()->leftBarButtonItem();
    EXPECT_EQ(left && left->title() == "Cancel", pad);
  }
}

TEST_F(MyFamilyTest, TheHeaderTextFollowsTheTablesWidth) {
  open(patientWith({}), nullptr);
  screen_->tableView()->setFrame({{0, 0}, {280, 600}});
  screen_->viewDidLayoutSubviews();
  EXPECT_EQ(screen_->header()->frame().width(), 280);
  const auto narrow = screen_->header()->frame().height();
  screen_->tableView()->setFrame({{0, 0}, {600, 600}});
  screen_->viewDidLayoutSubviews();
  EXPECT_EQ(screen_->header()->frame().width(), 600);
  // A wider table means fewer wrapped lines, so the header frame becomes shorter.
  EXPECT_LT(screen_->header()->frame().height(), narrow);
}

TEST_F(MyFamilyTest, WithoutASignedInPatientTheListStaysEmpty) {
  // A state with only a date and no signed-in patient.
  rigWith(core::App::State(platform::Date{}));
  navigation_ = ui::NavigationController::make(std::make_shared<ui::ViewController>());
  window_ = drive::makeKeyWindow(navigation_);
  screen_ = MyFamilyViewController::make(uikit::StyledTableView::make());
  navigation_->pushViewController(screen_, false);
  drive::settle();
  EXPECT_FALSE(screen_->currentUser());
  EXPECT_EQ(rows(), 0U);
}

TEST_F(MyFamilyTest, AListLeftBehindIsReleased) {
  open(patientWith({member(7, "Kim")}), organisation(true, true));
  ASSERT_EQ(rows(), 2U);
  // A weak pointer: once the test's own pointer is dropped and the list is popped, nothing else
  // may still keep it alive.
  const std::weak_ptr<MyFamilyViewController> weak = screen_;
  screen_.reset();
  navigation_->popViewController(false);
  drive::settle();
  EXPECT_TRUE(weak.expired());
}

}  // namespace my_family_test
}  // namespace halvoran::settings
