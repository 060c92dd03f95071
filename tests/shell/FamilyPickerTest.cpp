/*
 * Unit-tests the family picker screen, its cells and its presenter over a real main store, in a UI
 * test environment with a fake image loader. The fixture points the resource bundle at the
 * repository's resources, hands its effect container to the theme and dispatches Ada, with her
 * dependent Tim, as the current user. Its destructor undoes those settings and clears the
 * test-suite flag. open() builds a new picker on each call, wraps it in the styled navigation,
 * presents it unanimated from the home screen in a key window and settles, so a case can reopen
 * the picker after an earlier one closed it. The tests cover choosing rows, layout and styling
 * constants, store updates while the picker is shown, an empty family, cell configuration and
 * where the family settings open.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/models/Models.h"
#include "model/Patient.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/PresentationLog.h"
#include "platform/ui/view/Window.h"
#include "settings/family/MyFamilyViewController.h"
#include "shell/family/FamilyPickerCell.h"
#include "shell/family/FamilyPickerPresenter.h"
#include "shell/family/FamilyPickerViewController.h"
#include "shell/header/UserHeaderViewController.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/FakeImageLoader.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/views/BrandedFooterView.h"
#include "uikit/views/EmptyTableViewCell.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::shell {
namespace family_picker_test {

using core::App::State;
using ui::LayoutAttribute;
using ui::test_support::constraintsOf;
namespace AppAction = core::App;

// The one active constraint that places `view`'s `attribute`, described.
std::string rule(const ui::View& view, LayoutAttribute attribute) {
  // Only constraints whose first item is `view` itself with this attribute count, so a constraint
  // where the view is the second item is ignored.
  std::vector<ui::ConstraintPtr> found;
  for (const auto& c : constraintsOf(view, attribute)) {
    if (c->firstItem().get() == &view && c->firstAttribute() == attribute) found.push_back(c);
  }
  // Anything other than exactly one match comes back as a count, such as "0 rules" or "2 rules". A
  // missing or duplicated constraint then shows in the failed comparison.
  return found.size() == 1 ? found.front()->description() : std::to_string(found.size()) + " rules";
}

// Tim's id 202 and picture URL are checked below. His initials are lower case here, and the row
// test expects the avatar to show "TL".
std::shared_ptr<const model::Dependent> tim() {
  auto dependent = std::make_shared<model::Dependent>();
  dependent->id = 202;
  dependent->name = "Tim Lovelace";
  dependent->initials = "tl";
  dependent->profileImageUrl = "https://img.example.test/tim.png";
  return dependent;
}

std::shared_ptr<const model::Patient> ada() {
  // makePatient gives patient 1 with Tim as the one dependent. The const cast lets the picker's
  // shown name and initials be set on that new object.
  auto patient = std::const_pointer_cast<model::Patient>(test_support::makePatient(1, {tim()}));
  patient->firstName = "Ada";
  patient->lastName = "Lovelace";
  patient->initials = "al";
  return patient;
}

// The picker presented in its themed navigation controller from a screen in a key window, over the
// real main store with Ada and her dependent Tim signed in, and the library's resource bundle.
class FamilyPickerTest : public ::testing::Test {
 protected:
  FamilyPickerTest() {
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    // Runs after every field is built, so container_ exists when the theme is pointed at it.
    uikit::ThemeConfiguration::useContainer(container_.get());
    // Every test starts with Ada current and no dependent chosen, unless it dispatches more.
    dispatch(AppAction::Action::updateCurrentUser(ada()));
  }
  ~FamilyPickerTest() override {
    uikit::ThemeConfiguration::useContainer(nullptr);
    platform::ResourceBundle::setPath(std::nullopt);
    // The footer test turns this flag on; clearing it keeps later tests from inheriting it.
    platform::setRunningTestSuite(false);
  }

  void dispatch(core::Action action) {
    // Pumping after each dispatch lets subscribers, such as the picker's rows, see the new state
    // before the next check.
    store_->dispatch(std::move(action));
    ui::test_support::pump();
  }

  std::shared_ptr<FamilyPickerViewController> open() {
    picker_ = FamilyPickerViewController::make(
        uikit::StyledTableView::make({}, ui::TableViewStyle::grouped));
    wrapper_ = uikit::styled(picker_);
    home_->present(wrapper_, false);
    // settle finishes the presentation, and the layout pass that follows lets the table be
    // queried.
    ui::test_support::settle();
    picker_->view()->layoutIfNeeded();
    return picker_;
  }

  ui::TableView& table() { return *picker_->tableView(); }
  // Compares with this wrapper, so it is false once the picker is dismissed and also when a
  // different controller is presented.
  bool isOpen() const { return home_->presentedViewController() == wrapper_; }
  std::vector<std::string> shownNames() {
    std::vector<std::string> names;
    // Reads the data source's items for section 0, not the cells; a missing section gives an empty
    // list.
    const auto rows = picker_->dataSource()->dataSource().items(0);
    if (!rows) return names;
    for (const auto& row : *rows) names.push_back(row.name);
    return names;
  }

  // Fields are built in declaration order. store_ needs env_'s runtime, container_ needs store_,
  // and window_ needs home_, so reordering them would use a member that is not built yet.
  ui::test_support::UiEnvironment env_;
  ui::test_support::ScopedFakeImageLoader loader_;
  std::shared_ptr<core::AppStore> store_ = core::makeMainStore(env_.runtime()).store;
  std::unique_ptr<core::DI> container_ =
      test_support::makeEffectContainer(env_.runtime(), store_, nullptr);
  std::shared_ptr<ui::ViewController> home_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window_ = ui::test_support::makeKeyWindow(home_);
  std::shared_ptr<FamilyPickerViewController> picker_;
  std::shared_ptr<ui::NavigationController> wrapper_;
};

TEST_F(FamilyPickerTest, ChoosingARowMakesThatPersonCurrentAndCloses) {
  struct Case {
    std::string name;
    std::shared_ptr<const model::Dependent> before;
    std::vector<std::string> rows;  // the family list leaves out the person shown
    std::size_t row;
    std::optional<std::int64_t> chosen;
  };
  // Worked cases: with Tim current, the list shows Ada and choosing her gives no dependent; with
  // none current, the list shows Tim and choosing him gives 202; row 7 lies past the single row
  // and also gives no dependent.
  const std::vector<Case> cases = {
      {"the patient's own row", tim(), {"Ada Lovelace"}, 0, std::nullopt},
      {"a dependent's row", nullptr, {"Tim Lovelace"}, 0, 202},
      {"outside the rows", tim(), {"Ada Lovelace"}, 7, std::nullopt},
  };
  // The picker closes in each case, so every pass presents a fresh one from the home screen.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dispatch(AppAction::Action::updateCurrentDependent(c.before));
    open();
    ASSERT_EQ(shownNames(), c.rows);
    // Keeps the whole stored value, so the comparison below catches a fresh dispatch even when the
    // outcome is again empty.
    const auto before = store_->state()->currentDependent;
    // tapRow can only reach a row that exists, so the out-of-range row is sent to the delegate
    // method directly.
    if (c.row < c.rows.size()) {
      ASSERT_TRUE(ui::test_support::tapRow(table(), {0, c.row}));
    } else {
      picker_->didSelectRowAt(table(), {0, c.row});
    }
    ui::test_support::settle();
    const auto& now = store_->state()->currentDependent;
    EXPECT_FALSE(now == before) << "a new dependent version is dispatched";
    // Turns the dependent pointer into its id, or nullopt when empty, so it can be compared with
    // `chosen`.
    EXPECT_EQ(now.value() ? std::optional<std::int64_t>(now.value()->id) : std::nullopt, c.chosen);
    EXPECT_FALSE(isOpen());
  }
}

TEST_F(FamilyPickerTest, RowsAre72HighUnderTheTitleAndCancelCloses) {
  open();
  EXPECT_EQ(picker_->title(), "Select Patient");
  EXPECT_EQ(picker_->rowHeight(), 72);
  // Three rows are asked for although only one exists: the height is 72 for any index.
  for (std::size_t row = 0; row < 3; ++row) {
    EXPECT_EQ(picker_->heightForRowAt(table(), {0, row}), 72);
  }
  EXPECT_EQ(table().estimatedRowHeight(), 72);
  EXPECT_EQ(picker_->heightForHeaderInSection(table(), 0), 0.01);
  EXPECT_EQ(picker_->viewForHeaderInSection(table(), 0), nullptr);
  EXPECT_EQ(picker_->viewForFooterInSection(table(), 0), picker_->footer());
  // Only the header is given a fixed height; the footer sizes itself.
  EXPECT_EQ(picker_->heightForFooterInSection(table(), 0), ui::TableView::automaticDimension);
  EXPECT_EQ(table().indicatorStyle(), ui::ScrollIndicatorStyle::white);
  EXPECT_EQ(table().separatorStyle(), ui::TableViewSeparatorStyle::singleLine);
  EXPECT_EQ(table().backgroundColor(), uikit::Styles::color(uikit::Styles::Color::background));
  // The table must have the EmptyTableViewCell identifier registered for this dequeue to give one.
  EXPECT_TRUE(std::dynamic_pointer_cast<uikit::EmptyTableViewCell>(
      table().dequeueReusableCell("EmptyTableViewCell")));
  const auto brand = std::dynamic_pointer_cast<uikit::BrandedFooterView>(table().tableFooterView());
  ASSERT_TRUE(brand);
  EXPECT_TRUE(brand->logo()->isHidden());

  // Exactly one left bar button, titled "Cancel". Tapping it and settling closes the picker.
  const auto& cancel = picker_->navigationItem()->leftBarButtonItems();
  ASSERT_EQ(cancel.size(), 1U);
  EXPECT_EQ(cancel[0]->title(), "Cancel");
  ASSERT_TRUE(ui::test_support::tap(*cancel[0]));
  ui::test_support::settle();
  EXPECT_FALSE(isOpen());
}

TEST_F(FamilyPickerTest, RowsFollowNewFamilyVersionsOnlyWhileOnScreen) {
  open();
  // One row: Ada's dependent Tim.
  EXPECT_EQ(table().numberOfRows(0), 1U);
  // A state that keeps the family list's version leaves the rows alone, even ones changed here.
  picker_->dataSource()->dataSource().update(0, {});
  // Neither this dispatch nor the next gives the family list a new version. The notification count
  // for "202" is stored, though, and shows up once the rows refill.
  dispatch(AppAction::Action::configUpdated(std::make_shared<const HalvoranConfig>()));
  dispatch(AppAction::Action::updateNotificationCount({{"202", 1}}));
  EXPECT_TRUE(shownNames().empty());
  // This dispatch gives the family list a new version, so the rows refill with Tim and pick up the
  // count as a red dot.
  dispatch(AppAction::Action::updateStreamViewModels());
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"Tim Lovelace"}));
  EXPECT_EQ(table().numberOfRows(0), 1U);
  ASSERT_TRUE(picker_->dataSource()->dataSource().item({0, 0}));
  EXPECT_TRUE(picker_->dataSource()->dataSource().item({0, 0})->first.showRedDot);

  wrapper_->dismiss(false);
  ui::test_support::settle();
  // The rows are emptied again after dismissal. With the picker closed, the next dispatch must not
  // refill them.
  picker_->dataSource()->dataSource().update(0, {});
  dispatch(AppAction::Action::updateStreamViewModels());
  EXPECT_TRUE(shownNames().empty()) << "closed: no subscription";
}

TEST_F(FamilyPickerTest, WithoutFamilyMembersOnlyTheFooterShows) {
  // Logging out empties the family list, as the assert confirms, before the picker opens.
  dispatch(AppAction::Action::loggedOut());
  ASSERT_TRUE(store_->state()->models->familyPatients.value().empty());
  open();
  // Even with no rows the table keeps its one section, so the footer is still offered for section
  // 0.
  EXPECT_EQ(table().numberOfSections(), 1U);
  EXPECT_EQ(table().numberOfRows(0), 0U);
  EXPECT_EQ(picker_->viewForFooterInSection(table(), 0), picker_->footer());
}

// ---- rows

TEST_F(FamilyPickerTest, RowShowsTheMemberWithASizedDotAndOneSpokenLabel) {
  struct Case {
    std::string name;
    bool dot;
    std::string label;
    ui::CGFloat side;
  };
  // The dot's side is 10 when shown and 0 when hidden. The names with "%@" and "%d" must come
  // through unchanged in both the label and the spoken label.
  const std::vector<Case> cases = {
      {"Tim Lovelace", true, "Profile image, Tim Lovelace, red dot shown.", 10},
      {"Tim Lovelace", false, "Profile image, Tim Lovelace.", 0},
      {"%@ and %d", false, "Profile image, %@ and %d.", 0},
      {"%@ and %d", true, "Profile image, %@ and %d, red dot shown.", 10},
  };
  // One cell serves every case, so each configure must undo the previous case, for example a dot
  // shown and then hidden.
  const auto cell = FamilyPickerCell::make("FamilyPickerCell");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto dependent = std::const_pointer_cast<model::Dependent>(tim());
    dependent->name = c.name;
    FamilyPickerPresenter::configure(*cell, model::FamilyPatient::from(dependent, c.dot));
    EXPECT_EQ(cell->nameLabel()->text(), c.name);
    EXPECT_EQ(cell->avatar()->imageView()->currentUrl(), "https://img.example.test/tim.png");
    EXPECT_EQ(cell->avatar()->initialsLabel()->text(), "TL");
    EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::none);
    EXPECT_TRUE(cell->isAccessibilityElement());
    EXPECT_EQ(cell->accessibilityTraits(), ui::accessibilityTraitButton);
    EXPECT_EQ(cell->accessibilityLabel(), c.label);
    // The int cast makes "10" rather than to_string's "10.000000" for a floating value.
    const auto side = std::to_string(static_cast<int>(c.side));
    EXPECT_EQ(rule(*cell->redDot(), LayoutAttribute::width), "View.width == " + side);
    EXPECT_EQ(rule(*cell->redDot(), LayoutAttribute::height), "View.height == " + side);
    // Half the side, for example 10 / 2 = 5, rounds the dot into a circle; a hidden dot gets 0.
    EXPECT_EQ(cell->redDot()->layer().cornerRadius, c.side / 2);
    EXPECT_EQ(rule(*cell->redDot(), LayoutAttribute::trailing),
              "View.trailing == View.trailing - 15");
  }
}

TEST_F(FamilyPickerTest, WithoutTheResourceBundleRowsStayUnconfigured) {
  // The fixture's destructor resets this path after the test.
  platform::ResourceBundle::setPath(std::filesystem::path("/nonexistent/halvoran"));
  const auto cell = FamilyPickerCell::make("FamilyPickerCell");
  FamilyPickerPresenter::configure(*cell, model::FamilyPatient::from(tim(), true));
  EXPECT_FALSE(cell->nameLabel()->text().has_value());
  EXPECT_FALSE(cell->accessibilityLabel().has_value());
  // Without the bundle, the name and spoken label stay unset. The dot's width rule is 0 while its
  // height rule is 10.
  EXPECT_EQ(rule(*cell->redDot(), LayoutAttribute::width), "View.width == 0");
  EXPECT_EQ(rule(*cell->redDot(), LayoutAttribute::height), "View.height == 10");
}

TEST_F(FamilyPickerTest, CellIsLaidOutAndAReusedOneShowsNoPreviousPicture) {
  const auto cell = FamilyPickerCell::make("FamilyPickerCell");
  EXPECT_EQ(cell->backgroundColor(), uikit::Styles::color(uikit::Styles::Color::background));
  EXPECT_EQ(cell->avatar()->borderWidth(), 2);
  EXPECT_EQ(rule(*cell->avatar(), LayoutAttribute::width), "AvatarView.width == 44");
  EXPECT_EQ(rule(*cell->avatar(), LayoutAttribute::leading),
            "AvatarView.leading == View.leading + 15");
  EXPECT_EQ(rule(*cell->nameLabel(), LayoutAttribute::leading),
            "Label.leading == AvatarView.trailing + 10");
  EXPECT_EQ(rule(*cell->nameLabel(), LayoutAttribute::trailing), "Label.trailing == View.leading");
  EXPECT_EQ(cell->redDot()->backgroundColor(), uikit::Styles::color(uikit::Styles::Color::error));
  EXPECT_TRUE(cell->redDot()->clipsToBounds());

  FamilyPickerPresenter::configure(*cell, model::FamilyPatient::from(tim(), false));
  ASSERT_EQ(cell->avatar()->imageView()->currentUrl(), "https://img.example.test/tim.png");
  // Reuse must drop the earlier picture and its URL. The image view stays visible at full alpha,
  // while the initials label is hidden.
  cell->prepareForReuse();
  const auto& picture = *cell->avatar()->imageView();
  EXPECT_FALSE(picture.currentUrl().has_value());
  EXPECT_FALSE(picture.image().has_value());
  EXPECT_FALSE(picture.isHidden());
  EXPECT_EQ(picture.alpha(), 1);
  EXPECT_TRUE(cell->avatar()->initialsLabel()->isHidden());
}

TEST_F(FamilyPickerTest, NameLabelIsBoldAndKeepsItsSize) {
  const auto label = FamilyPickerCell::makeNameLabel();
  const auto body = ui::Font::preferredFont(ui::TextStyle::body).pointSize();
  // The size comes from the body style, minus 2 points, times 1.2; for example, a 17-point body
  // gives 15 × 1.2 = 18.
  EXPECT_EQ(label->font().pointSize(), (body - 2) * 1.2);
  EXPECT_EQ(label->font().weight(), ui::FontWeight::bold);
  EXPECT_FALSE(label->adjustsFontSizeToFitWidth());
  // A scale factor of 0.8 is set even though adjusting to the width is off.
  EXPECT_EQ(label->minimumScaleFactor(), 0.8);
  EXPECT_EQ(label->textColor(), uikit::Styles::color(uikit::Styles::Color::text));
}

// ---- the footer

TEST_F(FamilyPickerTest, FamilySettingsOpenInsideThePickerOnAPhoneAndOverItOnAPad) {
  struct Case {
    ui::UserInterfaceIdiom idiom;
    bool testSuite;
  };
  // Both idioms, each with the test-suite flag off and on.
  for (const auto& c :
       {Case{ui::UserInterfaceIdiom::phone, false}, Case{ui::UserInterfaceIdiom::phone, true},
        Case{ui::UserInterfaceIdiom::pad, false}, Case{ui::UserInterfaceIdiom::pad, true}}) {
    const bool pad = c.idiom == ui::UserInterfaceIdiom::pad;
    SCOPED_TRACE(std::string(pad ? "pad" : "phone") + (c.testSuite ? ", test suite" : ""));
    // The flag is off while the picker opens and is set only afterwards, so only the footer's
    // presentation sees it.
    platform::setRunningTestSuite(false);
    ui::test_support::setIdiom(c.idiom);
    open();
    platform::setRunningTestSuite(c.testSuite);
    ui::PresentationLog::clear();
    ASSERT_TRUE(ui::test_support::tap(*picker_->footer()->button()));
    ui::test_support::settle();
    std::shared_ptr<settings::MyFamilyViewController> family;
    // On a pad the settings come as a form sheet over the navigation, animated unless running in
    // the test suite, and the stack keeps one controller. On a phone they are pushed onto the
    // picker's own stack, making two.
    if (pad) {
      EXPECT_EQ(wrapper_->viewControllers().size(), 1U);
      const auto sheet =
          std::dynamic_pointer_cast<ui::NavigationController>(wrapper_->presentedViewController());
      ASSERT_TRUE(sheet);
      EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::formSheet);
      EXPECT_EQ(sheet->wasPresentedAnimated(), !c.testSuite);
      family =
          std::dynamic_pointer_cast<settings::MyFamilyViewController>(sheet->topViewController());
      // The sheet goes first, so the home screen's dismissal below closes the picker cleanly for
      // the next case.
      sheet->dismiss(false);
    } else {
      EXPECT_FALSE(wrapper_->presentedViewController());
      family = std::dynamic_pointer_cast<settings::MyFamilyViewController>(
          wrapper_->topViewController());
      ASSERT_EQ(wrapper_->viewControllers().size(), 2U);
    }
    ASSERT_TRUE(family);
    EXPECT_EQ(family->title(), "My Family");
    EXPECT_TRUE(std::dynamic_pointer_cast<uikit::StyledTableView>(family->tableView()));
    EXPECT_EQ(family->tableView()->style(), ui::TableViewStyle::plain);
    ui::test_support::settle();
    // Closes the picker so the next case presents a new one.
    home_->dismiss(false);
    ui::test_support::settle();
  }
}

TEST_F(FamilyPickerTest, TheHeadersFamilyButtonPresentsThePickerInAThemedNavigation) {
  HalvoranConfig::Values values;
  // Dependents must be enabled, or the header's family button stays hidden and the assert below
  // fails.
  values.enableDependents = true;
  dispatch(
      AppAction::Action::configUpdated(std::make_shared<const HalvoranConfig>(std::move(values))));
  const auto header = UserHeaderViewController::make();
  // The usual containment order: add the child, add its view, then report the move.
  home_->addChild(header);
  home_->view()->addSubview(header->view());
  header->didMove(home_);
  ui::test_support::pump();
  ASSERT_FALSE(header->family()->isHidden());
  ui::test_support::fireTap(*header->tapArea());
  ui::test_support::settle();
  const auto navigation =
      std::dynamic_pointer_cast<ui::NavigationController>(home_->presentedViewController());
  ASSERT_TRUE(navigation);
  const auto picker =
      std::dynamic_pointer_cast<FamilyPickerViewController>(navigation->topViewController());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->tableView()->style(), ui::TableViewStyle::grouped);
  EXPECT_EQ(navigation->navigationBar()->barTintColor(),
            uikit::Styles::color(uikit::Styles::Color::primary));
  // The presented picker already lists one family row, Tim, from the store.
  EXPECT_EQ(picker->dataSource()->dataSource().items(0)->size(), 1U);
}

}  // namespace family_picker_test
}  // namespace halvoran::shell
