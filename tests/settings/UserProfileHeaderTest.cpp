// The profile screen's header: the ringed avatar and the "Basic Information" card, in the normal
// and the accessibility layout.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/values/Font.h"
#include "platform/ui/values/TraitCollection.h"
#include "settings/profile/UserProfileHeader.h"
#include "settings/rows/FormFieldInput.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::settings {
namespace user_profile_header_test {

namespace drive = ui::test_support;

// Counts delegate calls, so the tap test can require exactly one call for one tap.
class CountingDelegate final : public UserProfileHeaderDelegate {
 public:
  void didTapAvatar() override { ++taps; }
  int taps = 0;
};

// A header with a first and a last name, shown in a screen of a key window.
class UserProfileHeaderTest : public ::testing::Test {
 protected:
  // The header goes into the screen's view before its fields are set. Each test calls setUpView
  // itself, after any delegate or field change it needs.
  UserProfileHeaderTest() {
    screen_->view()->addSubview(header_);
    header_->setFirstNameField(first_);
    header_->setLastNameField(last_);
  }

  // Declared first, so the environment is built before the views below and destroyed after them,
  // because members are initialised in declaration order and destroyed in reverse.
  drive::UiEnvironment env;
  FormFieldInputPtr first_ =
      FormFieldInput::make("first_name", "First name", false, FieldType::text("Ann"));
  FormFieldInputPtr last_ =
      FormFieldInput::make("last_name", "Last name", false, FieldType::text("Lee"));
  std::shared_ptr<UserProfileHeader> header_ = UserProfileHeader::make();
  std::shared_ptr<ui::ViewController> screen_ = std::make_shared<ui::ViewController>();
  // The screen becomes the root of a key window, so the header sits in a live window hierarchy.
  std::shared_ptr<ui::Window> window_ = drive::makeKeyWindow(screen_);
};

// The avatar's ring, font size, edit label and accessibility traits are read before setUpView. The
// delegate is set before setUpView, and one tap yields one entry and one counted call.
TEST_F(UserProfileHeaderTest, TheAvatarIsARingedButtonThatTellsTheDelegate) {
  const auto& avatar = *header_->avatar();
  EXPECT_EQ(avatar.borderWidth(), 4);
  EXPECT_EQ(avatar.borderColor(), uikit::Styles::color(uikit::Styles::Color::primary));
  EXPECT_EQ(avatar.fontSize(), 50);
  EXPECT_FALSE(header_->avatar()->editLabel()->isHidden());
  EXPECT_EQ(avatar.accessibilityTraits() & ui::accessibilityTraitButton,
            ui::accessibilityTraitButton);
  EXPECT_EQ(avatar.accessibilityHint(), "Activate to select a new profile image");

  const auto delegate = std::make_shared<CountingDelegate>();
  header_->setDelegate(delegate);
  header_->setUpView();
  EXPECT_EQ(drive::fireTap(*header_->avatar()).size(), 1u);
  EXPECT_EQ(delegate->taps, 1);
}

// Switching the last name between a text and a boolean field shows that only a text value becomes
// the row's secondary text; a boolean gives none.
TEST_F(UserProfileHeaderTest, TheCardShowsEachNameWithItsLabelAndOnlyATextValue) {
  struct Case {
    const char* name;
    FieldType lastValue;
    std::optional<std::string> shown;
  } const cases[] = {
      {"a text", FieldType::text("Lee"), "Lee"},
      {"not a text", FieldType::boolean(true), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    last_->setFieldType(c.lastValue);
    // A fresh header is made for each case, because setUpView builds its rows from the fields as
    // they are at that moment.
    header_ = UserProfileHeader::make();
    screen_->view()->addSubview(header_);
    header_->setFirstNameField(first_);
    header_->setLastNameField(last_);
    header_->setUpView();
    ASSERT_TRUE(header_->headerContentView());
    EXPECT_EQ(header_->headerContentView()->configuration().text, "Basic Information");
    const auto& firstRow = header_->firstContentView()->configuration();
    EXPECT_EQ(firstRow.text, "First name");
    EXPECT_EQ(firstRow.secondaryText, "Ann");
    EXPECT_FALSE(firstRow.prefersSideBySideTextAndSecondaryText);
    EXPECT_EQ(header_->lastContentView()->configuration().secondaryText, c.shown);
    // The card stacks the title row, the first name, the dividing line and the last name, in that
    // order. The outer stack then puts the avatar before that card.
    EXPECT_EQ(header_->contentStackView()->arrangedSubviews(),
              (std::vector<ui::ViewPtr>{header_->headerContentView(), header_->firstContentView(),
                                        header_->line(), header_->lastContentView()}));
    EXPECT_EQ(header_->stackView()->arrangedSubviews(),
              (std::vector<ui::ViewPtr>{header_->avatar(), header_->contentStackView()}));
  }
}

// With one name missing, setUpView builds no subviews at all. updateForContentSize then finds no
// edge constraints to change and does not create any.
TEST_F(UserProfileHeaderTest, NothingIsBuiltWithoutBothNames) {
  header_->setLastNameField(nullptr);
  header_->setUpView();
  EXPECT_TRUE(header_->subviews().empty());
  EXPECT_FALSE(header_->headerContentView());
  header_->updateForContentSize();  // nothing to update
  EXPECT_TRUE(header_->stackEdgeConstraints().empty());
}

// Each case pairs a size category with the layout it must produce. Accessibility sizes give a
// vertical, centred stack with zero side insets and active content edge constraints. The large
// size gives a horizontal, top-aligned stack with 16-point sides. Row text follows body size minus
// 2: for example, 15 at large means a 17-point body, and 26 at accessibilityMedium means a
// 28-point body.
TEST_F(UserProfileHeaderTest, AccessibilitySizesStackTheAvatarAboveACardAsWideAsTheHeader) {
  header_->setUpView();
  // Built at the default text size: 15-point rows.
  EXPECT_EQ(header_->headerContentView()->textLabel()->font(), ui::Font::boldSystemFont(15));
  EXPECT_EQ(header_->lastContentView()->secondaryTextLabel()->font(), ui::Font::systemFont(15));
  // The rows' text size is two points under the body text of the size in force.
  struct Case {
    ui::ContentSizeCategory category;
    ui::LayoutAxis axis;
    ui::StackAlignment alignment;
    ui::CGFloat side;
    bool contentEdges;
    ui::CGFloat rowTextSize;
  } const cases[] = {
      {ui::ContentSizeCategory::accessibilityMedium, ui::LayoutAxis::vertical,
       ui::StackAlignment::center, 0, true, 26},
      {ui::ContentSizeCategory::large, ui::LayoutAxis::horizontal, ui::stackAlignmentTop, 16, false,
       15},
      {ui::ContentSizeCategory::accessibilityExtraLarge, ui::LayoutAxis::vertical,
       ui::StackAlignment::center, 0, true, 38},
  };
  // The first name changes before any size change, so the "Anna" check proves a size change
  // re-reads the fields instead of keeping the built text.
  first_->setFieldType(FieldType::text("Anna"));
  for (const auto& c : cases) {
    SCOPED_TRACE(ui::name(c.category));
    // Only the size category is changed; the header is never called directly, so every check below
    // shows it reacts to the change on its own.
    drive::setContentSizeCategory(c.category);
    EXPECT_EQ(header_->stackView()->axis(), c.axis);
    EXPECT_EQ(header_->stackView()->alignment(), c.alignment);
    const auto& edges = header_->stackEdgeConstraints();
    // All four edge constraints stay active at every size. The first two keep ±29, and only the
    // last two follow the side inset for the category.
    ASSERT_EQ(edges.size(), 4u);
    for (const auto& edge : edges) EXPECT_TRUE(edge->isActive());
    EXPECT_EQ(edges[0]->constant(), 29);
    EXPECT_EQ(edges[1]->constant(), -29);
    EXPECT_EQ(edges[2]->constant(), c.side);
    EXPECT_EQ(edges[3]->constant(), -c.side);
    // These are on only in the vertical layout, which stretches the card to the header's width.
    EXPECT_EQ(header_->contentLeadingConstraint()->isActive(), c.contentEdges);
    EXPECT_EQ(header_->contentTrailingConstraint()->isActive(), c.contentEdges);
    // The rows read their fields again and take the new size: bold titles, regular values.
    EXPECT_EQ(header_->firstContentView()->configuration().secondaryText, "Anna");
    const auto bold = ui::Font::boldSystemFont(c.rowTextSize);
    EXPECT_EQ(header_->headerContentView()->textLabel()->font(), bold);
    for (const auto& row : {header_->firstContentView(), header_->lastContentView()}) {
      EXPECT_EQ(row->textLabel()->font(), bold);
      EXPECT_EQ(row->secondaryTextLabel()->font(), ui::Font::systemFont(c.rowTextSize));
    }
  }
}

}  // namespace user_profile_header_test
}  // namespace halvoran::settings
