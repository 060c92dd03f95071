/*
 * Tests the notification table row: each test configures the fixture's row from a notification
 * built by withButtons and then checks its views, fonts, stack axis, how reuse clears it, and
 * which button records reach a recording delegate. The fixture points the resource bundle at the
 * repository's resources and registers the bundle images before any test calls configure, which
 * sets the type icon by name. The destructor clears that path again. The delegate lives in the
 * fixture as a shared_ptr and is passed to the row with setDelegate. Taps go through the UI
 * driver, so they follow the same route as a user's touch.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/InAppNotifications.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/app/Screen.h"
#include "records/notifications/InAppNotificationsTableViewCell.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::records {
namespace notification_row_test {

using ActionButton = model::InAppNotifications::Data::ActionButton;
using Notification = model::InAppNotifications::Data;
namespace drive = ui::test_support;

// Fixed id, message and date let every test compare against the same literals. The buttons are
// moved in, so an empty vector gives a row with no buttons at all.
Notification withButtons(std::vector<ActionButton> buttons) {
  Notification notification;
  notification.id = 1;
  notification.message = "Your goal is due";
  notification.sentAt = "3/8/2026";
  notification.actionButtons = std::move(buttons);
  return notification;
}
// Titles and resources differ by index. For example, count 2 gives "Chat 0" with "streams/42" and
// "Chat 1" with "streams/43". The form name is left empty, which the style test shows gives the
// filled primary look.
std::vector<ActionButton> navigateButtons(std::size_t count) {
  std::vector<ActionButton> buttons;
  for (std::size_t i = 0; i < count; ++i) {
    buttons.push_back({"navigate", "Chat " + std::to_string(i), std::nullopt,
                       "streams/" + std::to_string(42 + i)});
  }
  return buttons;
}

// The taps a row handed over.
class RecordingRowDelegate final : public InAppNotificationTableViewCellDelegate {
 public:
  // Action and button are appended together, so index i of actions always pairs with index i of
  // buttons when a test reads both lists.
  void handleNotificationAction(InAppNotificationAction action,
                                const ActionButton& button) override {
    actions.push_back(action);
    buttons.push_back(button);
  }
  std::vector<InAppNotificationAction> actions;
  std::vector<ActionButton> buttons;
};

// A row made as the table makes it, with the shipped bundle's pictures.
class NotificationRowTest : public ::testing::Test {
 protected:
  // Members, cell_ included, are built before this body runs. The bundle path and images are
  // therefore in place after the row exists but before any test configures it.
  NotificationRowTest() {
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    uikit::registerBundleImages();
    cell_->setDelegate(delegate_);
  }
  // Resetting the path keeps this suite's resource location from leaking into later tests.
  ~NotificationRowTest() override { platform::ResourceBundle::setPath(std::nullopt); }

  // The bound check comes first so an out-of-range index fails instead of reading past
  // actionButtons. An ASSERT in a void helper returns only from the helper, so the calling test
  // keeps running.
  void tap(std::size_t index) {
    ASSERT_LT(index, cell_->actionButtons().size());
    ASSERT_TRUE(drive::tap(*cell_->actionButtons()[index]));
  }

  // Declared first, so the UI environment is constructed before delegate_ and cell_ and destroyed
  // after them.
  const drive::UiEnvironment env_;
  const std::shared_ptr<RecordingRowDelegate> delegate_ = std::make_shared<RecordingRowDelegate>();
  // Not const, because the axis test makes a new row for each case so that it starts under that
  // case's orientation and text size.
  std::shared_ptr<InAppNotificationsTableViewCell> cell_ = InAppNotificationsTableViewCell::make();
};

TEST_F(NotificationRowTest, ANotificationFillsTheRow) {
  cell_->configure(withButtons({}));
  const auto icon = cell_->typeImageView()->image();
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icon->name(), "healthGoalsTarget");
  EXPECT_EQ(icon->tintColor(), uikit::Styles::color(uikit::Styles::Color::primary));
  EXPECT_EQ(cell_->messageLabel()->text(), "Your goal is due");
  EXPECT_EQ(cell_->sentAtLabel()->text(), "3/8/2026");
  EXPECT_TRUE(cell_->actionButtonsStackView()->isHidden());
  EXPECT_TRUE(cell_->actionButtons().empty());
  // The message font is expected at the preferred body size less 2, and the date at 0.8 of that.
  // For example, a 17-point body gives 15 for the message and 12 for the date.
  const auto body = ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
  EXPECT_DOUBLE_EQ(cell_->messageLabel()->font().pointSize(), body);
  EXPECT_DOUBLE_EQ(cell_->sentAtLabel()->font().pointSize(), body * 0.8);
  EXPECT_EQ(cell_->sentAtLabel()->font().weight(), ui::FontWeight::semibold);
  EXPECT_EQ(cell_->selectionStyle(), ui::TableViewCellSelectionStyle::none);
  EXPECT_EQ(cell_->reuseIdentifier(), "InAppNotificationsTableViewCell");
}

// The abandon form's button is outlined in the text colour; every other is filled with the
// primary colour. Each keeps its action, name and title, at least 32 high, 20 before the next.
TEST_F(NotificationRowTest, ButtonsLookByTheirFormsName) {
  // Each case pairs a form name, stored as the button's value, with the config and colour the row
  // should choose for it.
  struct Case {
    std::optional<std::string> name;
    uikit::FancyButton::Config config;
    uikit::Styles::Color color;
  };
  const Case cases[] = {
      {"goal_abandon_with_reason", uikit::FancyButton::Config::outline, uikit::Styles::Color::text},
      {"goal_complete_confirmation", uikit::FancyButton::Config::normal,
       uikit::Styles::Color::primary},
      {std::nullopt, uikit::FancyButton::Config::normal, uikit::Styles::Color::primary},
  };
  std::vector<ActionButton> buttons;
  // All three buttons share action, title and resource, so the form name is the only thing that
  // differs between them.
  for (const auto& c : cases) buttons.push_back({"load_action_message", "Answer", c.name, "m-1"});
  cell_->configure(withButtons(buttons));
  ASSERT_EQ(cell_->actionButtons().size(), 3U);
  const auto& stack = *cell_->actionButtonsStackView();
  EXPECT_FALSE(stack.isHidden());
  EXPECT_EQ(stack.distribution(), ui::StackDistribution::fillEqually);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& button = *cell_->actionButtons()[i];
    EXPECT_EQ(button.config(), cases[i].config);
    EXPECT_EQ(button.background(), uikit::Styles::color(cases[i].color));
    EXPECT_EQ(button.title(), "Answer");
    EXPECT_EQ(button.accessibilityLabel(), "Answer");
    EXPECT_EQ(button.accessibilityIdentifier(), "load_action_message");
    EXPECT_EQ(button.storedValue(), cases[i].name);
    // The stack's arranged subview is the button's container, not the button itself, and the
    // 20-point custom spacing is set on that container.
    const auto container = button.superview();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(stack.arrangedSubviews()[i], container);
    EXPECT_EQ(stack.customSpacing(*container), 20);
    // Any height constraint of at least 32 passes; a fixed height of exactly 32 would not count.
    bool minimum = false;
    for (const auto& constraint : drive::constraintsOf(button, ui::LayoutAttribute::height)) {
      minimum = minimum || (constraint->relation() == ui::LayoutRelation::greaterThanOrEqual &&
                            constraint->constant() == 32);
    }
    EXPECT_TRUE(minimum);
  }
}

TEST_F(NotificationRowTest, TheAxisFollowsCountOrientationAndTextSize) {
  using O = ui::DeviceOrientation;
  using S = ui::ContentSizeCategory;
  const auto h = ui::LayoutAxis::horizontal;
  const auto v = ui::LayoutAxis::vertical;
  struct Case {
    std::size_t count;
    O orientation;
    S size;
    ui::LayoutAxis axis;
    bool iconHidden;
  };
  // At large text the axis turns vertical only at three buttons. At accessibility sizes in
  // portrait it is always vertical, and the icon hides for zero to two buttons but shows at three.
  // In landscape, accessibility sizes behave like large.
  const Case cases[] = {
      {0, O::portrait, S::large, h, false},
      {1, O::portrait, S::large, h, false},
      {2, O::portrait, S::large, h, false},
      {3, O::portrait, S::large, v, false},
      {0, O::landscapeLeft, S::large, h, false},
      {1, O::landscapeLeft, S::large, h, false},
      {2, O::landscapeLeft, S::large, h, false},
      {3, O::landscapeLeft, S::large, v, false},
      {0, O::portrait, S::accessibilityLarge, v, true},
      {1, O::portrait, S::accessibilityLarge, v, true},
      {2, O::portrait, S::accessibilityLarge, v, true},
      {3, O::portrait, S::accessibilityLarge, v, false},
      {0, O::landscapeLeft, S::accessibilityLarge, h, false},
      {1, O::landscapeLeft, S::accessibilityLarge, h, false},
      {2, O::landscapeLeft, S::accessibilityLarge, h, false},
      {3, O::landscapeLeft, S::accessibilityLarge, v, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " buttons, orientation " +
                 std::to_string(int(c.orientation)) + ", size " + std::to_string(int(c.size)));
    // Both traits are set before the row is remade and configured, so the new row is built under
    // them.
    drive::setOrientation(c.orientation);
    drive::setContentSizeCategory(c.size);
    cell_ = InAppNotificationsTableViewCell::make();
    cell_->configure(withButtons(navigateButtons(c.count)));
    EXPECT_EQ(cell_->actionButtonsStackView()->axis(), c.axis);
    EXPECT_EQ(cell_->typeImageView()->isHidden(), c.iconHidden);
    // The stack is hidden exactly when there are no buttons, whatever the axis is.
    EXPECT_EQ(cell_->actionButtonsStackView()->isHidden(), c.count == 0);
  }
}

// A text size change remakes the fonts and turns the buttons of the notification shown.
TEST_F(NotificationRowTest, ATextSizeChangeTurnsTheButtonsAndRemakesTheFonts) {
  cell_->configure(withButtons(navigateButtons(2)));
  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityExtraLarge);
  // The row is told of the change directly, with no previous traits. It must then recompute the
  // axis and fonts from the current size category.
  cell_->traitCollectionDidChange(std::nullopt);
  EXPECT_EQ(cell_->actionButtonsStackView()->axis(), ui::LayoutAxis::vertical);
  EXPECT_TRUE(cell_->typeImageView()->isHidden());
  // The expected size comes from the new preferred body font less 2, so this shows the font was
  // rebuilt rather than kept.
  EXPECT_DOUBLE_EQ(cell_->messageLabel()->font().pointSize(),
                   ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2);
}

TEST_F(NotificationRowTest, AReusedRowKeepsNoOldButton) {
  cell_->configure(withButtons(navigateButtons(3)));
  // A button from before reuse is kept so it can be tapped once the row shows another
  // notification.
  const auto old = cell_->actionButtons()[1];
  cell_->prepareForReuse();
  EXPECT_EQ(cell_->messageLabel()->text(), "");
  EXPECT_EQ(cell_->sentAtLabel()->text(), "");
  EXPECT_EQ(cell_->typeImageView()->image(), std::nullopt);
  EXPECT_TRUE(cell_->actionButtonsStackView()->arrangedSubviews().empty());
  EXPECT_TRUE(cell_->actionButtons().empty());
  cell_->configure(withButtons({}));
  EXPECT_TRUE(cell_->actionButtonsStackView()->isHidden());
  EXPECT_TRUE(cell_->actionButtonsStackView()->arrangedSubviews().empty());
  // A button of the earlier notification no longer acts for this row.
  drive::tap(*old);
  EXPECT_TRUE(delegate_->buttons.empty());
}

// Each button hands over the record it was made for, also where two share an action.
TEST_F(NotificationRowTest, EachButtonHandsOverItsOwnRecord) {
  // Two buttons share navigate and two share load_action_message, so only the record itself can
  // tell which was tapped.
  const std::vector<ActionButton> buttons{
      {"navigate", "Chat 42", std::nullopt, "streams/42"},
      {"navigate", "Chat 43", std::nullopt, "streams/43"},
      {"load_action_message", "Done", "goal_complete_confirmation", "m-1"},
      {"load_action_message", "Stop", "goal_abandon_with_reason", "m-2"},
      {"open_settings", "Settings", std::nullopt, "settings"},
  };
  cell_->configure(withButtons(buttons));
  // Taps run out of order, 3, 2, 1, 0 and then 4. The open_settings tap adds nothing, so four
  // entries are expected, in tap order.
  for (const std::size_t i : {3, 2, 1, 0, 4}) tap(i);
  EXPECT_EQ(
      delegate_->actions,
      (std::vector<InAppNotificationAction>{
          InAppNotificationAction::loadActionMessage, InAppNotificationAction::loadActionMessage,
          InAppNotificationAction::navigate, InAppNotificationAction::navigate}));
  std::vector<std::string> texts;
  for (const auto& button : delegate_->buttons) texts.push_back(button.buttonText);
  EXPECT_EQ(texts, (std::vector<std::string>{"Stop", "Done", "Chat 43", "Chat 42"}));
  // The first entry came from tapping index 3, so its resource must be that button's "m-2".
  EXPECT_EQ(delegate_->buttons[0].resource, "m-2");
}

TEST_F(NotificationRowTest, AGoneDelegateOrAButtonOfNoRowIsIgnored) {
  cell_->configure(withButtons(navigateButtons(1)));
  // This button was never added to the row but carries the same identifier as the row's button.
  // Passing it straight to actionButtonTapped records nothing, so the identifier alone does not
  // decide the match.
  const auto stranger = uikit::FancyButton::make();
  stranger->setAccessibilityIdentifier("navigate");
  cell_->actionButtonTapped(*stranger);
  EXPECT_TRUE(delegate_->buttons.empty());
  // Once the delegate is cleared, a real tap on a real button still reports nothing.
  cell_->setDelegate({});
  tap(0);
  EXPECT_TRUE(delegate_->buttons.empty());
}

}  // namespace notification_row_test
}  // namespace halvoran::records
