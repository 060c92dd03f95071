/*
 * Tests `NoteEventCell` itself, apart from the content filler: how each design paints the two
 * stripes and the card's border and fill, that a design shows only after `updateDesign`, that the
 * action button forwards the stored action values to a weakly held delegate, what
 * `prepareForReuse` keeps, the built-in texts, fonts and accessibility order, and the constraint
 * layout of card, stripes and stack. The fixture's `paint()` reduces a cell to four strings, and
 * `expected()` builds the same four from colour roles, so each design is one vector comparison.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConversationCellsFixture.h"
#include "conversation/cells/NoteEventCell.h"
#include "platform/ui/view/StackView.h"
#include "support/ui/TreeDump.h"

namespace halvoran::conversation {
namespace note_event_cell_test {

using model::ActionButtonAction;
using test_support::lightAndDark;
using uikit::Styles;
using Role = Styles::Color;

class RecordingNoteDelegate final : public NoteEventCellDelegate {
 public:
  // The defaulted equality lets the test compare the whole list of calls at once.
  struct Call {
    ActionButtonAction action;
    std::optional<std::string> streamId;
    std::optional<std::string> actionMessageName;
    friend bool operator==(const Call&, const Call&) = default;
  };
  void noteEventCell(ActionButtonAction action, const std::optional<std::string>& streamId,
                     const std::optional<std::string>& actionMessageName) override {
    calls.push_back({action, streamId, actionMessageName});
  }
  std::vector<Call> calls;
};

class NoteEventCellTest : public test_support::ConversationCellsTest {
 protected:
  // "alpha colour" of both stripes, the card's border and fill, each light/dark.
  static std::vector<std::string> paint(NoteEventCell& cell) {
    const auto stripe = [](const ui::View& v) {
      // Alpha is truncated to an int, so a stripe reads "0" or "1" before its light/dark colour.
      return std::to_string(static_cast<int>(v.alpha())) + " " + lightAndDark(v.backgroundColor());
    };
    // Order: leading stripe, trailing stripe, card border, card fill, matching `expected()`.
    return {stripe(*cell.line()), stripe(*cell.lineTrailing()), border(cell),
            lightAndDark(cell.container()->backgroundColor())};
  }
  // The card's border as each appearance paints it, after the cell heard the change.
  static std::string border(NoteEventCell& cell) {
    std::string out;
    // The border is read from the layer once per forced appearance, so the result shows whether
    // the cell updates the layer's colour when the style changes. The two hex strings are joined
    // with "/".
    for (const auto style : {ui::UserInterfaceStyle::light, ui::UserInterfaceStyle::dark}) {
      cell.setOverrideUserInterfaceStyle(style);
      out += (out.empty() ? "" : "/") + cell.container()->layer().borderColor->hexString();
    }
    // Resetting to unspecified keeps the dark override from carrying into later checks.
    cell.setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::unspecified);
    return out;
  }
  static std::vector<std::string> expected(ui::CGFloat lineAlpha, Role line,
                                           ui::CGFloat trailingAlpha, Role trailing, Role border,
                                           Role background) {
    // The border role goes through `lightAndDark` too, so it must render in the same "light/dark"
    // hex form that `border()` builds.
    return {std::to_string(static_cast<int>(lineAlpha)) + " " + lightAndDark(line),
            std::to_string(static_cast<int>(trailingAlpha)) + " " + lightAndDark(trailing),
            lightAndDark(border), lightAndDark(background)};
  }
};

TEST_F(NoteEventCellTest, EachDesignPaintsItsStripesAndCard) {
  struct Case {
    NoteCellDesign design;
    std::vector<std::string> paint;
  };
  // None shows the leading stripe in primary. Non-billable colours that stripe, the border and the
  // fill with the health-coach roles. Goal hides the leading stripe and shows the trailing one,
  // with the goal roles on the border and fill.
  const Case cases[] = {
      {NoteCellDesign::none,
       expected(1, Role::primary, 0, Role::primary, Role::border, Role::background)},
      {NoteCellDesign::nonBillable, expected(1, Role::healthCoachBorder, 0, Role::primary,
                                             Role::healthCoachBorder, Role::healthCoachBackground)},
      {NoteCellDesign::goal, expected(0, Role::goalBoarder, 1, Role::goalBoarder, Role::goalBoarder,
                                      Role::goalBackground)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.design));
    const auto cell = NoteEventCell::make("NoteEventCell");
    cell->setCellDesign(c.design);
    // Setting the design does not repaint; `updateDesign` applies it.
    cell->updateDesign();
    EXPECT_EQ(paint(*cell), c.paint);
  }
}

TEST_F(NoteEventCellTest, AGoalCardSwitchedBackToNoneShowsTheLeadingStripeAgain) {
  const auto cell = NoteEventCell::make();
  // A freshly built cell already shows the none design.
  EXPECT_EQ(paint(*cell), expected(1, Role::primary, 0, Role::primary, Role::border,
                                   Role::background));  // as built
  cell->setCellDesign(NoteCellDesign::goal);
  cell->updateDesign();
  cell->setCellDesign(NoteCellDesign::none);
  // The goal paint stays until the design is applied again.
  EXPECT_EQ(cell->line()->alpha(), 0);  // the design shows only when applied
  cell->updateDesign();
  EXPECT_EQ(paint(*cell),
            expected(1, Role::primary, 0, Role::primary, Role::border, Role::background));
}

TEST_F(NoteEventCellTest, TheActionButtonReachesTheDelegateOnlyWhileItLives) {
  const auto cell = NoteEventCell::make();
  auto delegate = std::make_shared<RecordingNoteDelegate>();
  cell->setDelegate(delegate);
  cell->setAction(ActionButtonAction::assessment);
  cell->setStreamId("stream-4");
  cell->setActionMessageName("intake_form");
  // The button starts hidden, so it is shown before tapping.
  cell->actionButton()->setHidden(false);
  // Hard stop if the tap was not delivered, since the recorded call below depends on it.
  ASSERT_TRUE(ui::test_support::tap(*cell->actionButton()));
  EXPECT_EQ(delegate->calls, (std::vector<RecordingNoteDelegate::Call>{
                                 {ActionButtonAction::assessment, "stream-4", "intake_form"}}));
  const std::weak_ptr<RecordingNoteDelegate> gone = delegate;
  delegate.reset();
  // Only the test held a strong reference, so the delegate dies with it.
  EXPECT_TRUE(gone.expired());  // the cell does not keep it
  // With the delegate gone, both a tap and a direct call to the handler must go through without
  // recording anything.
  EXPECT_TRUE(ui::test_support::tap(*cell->actionButton()));
  cell->actionButtonTapped();
  EXPECT_FALSE(cell->delegate());
}

TEST_F(NoteEventCellTest, AReusedCellLosesOnlyItsKey) {
  const auto cell = NoteEventCell::make();
  const auto delegate = std::make_shared<RecordingNoteDelegate>();
  cell->setCellCacheKey("local-3");
  cell->headerLabel()->setText("Progress note");
  cell->bodyLbl()->setText("Rest and fluids");
  cell->setCellDesign(NoteCellDesign::goal);
  cell->updateDesign();
  cell->setAction(ActionButtonAction::videoNow);
  cell->setStreamId("stream-4");
  cell->setActionMessageName("video");
  cell->setDelegate(delegate);
  cell->actionButton()->setTitle("JOIN");
  cell->actionButton()->setHidden(false);
  // Only the cache key is cleared. The texts, design, action values, delegate and button state
  // stay, so whatever configures a reused cell must set each of them itself.
  cell->prepareForReuse();
  EXPECT_FALSE(cell->cellCacheKey());
  EXPECT_EQ(cell->headerLabel()->text(), "Progress note");
  EXPECT_EQ(cell->bodyLbl()->text(), "Rest and fluids");
  EXPECT_EQ(cell->cellDesign(), NoteCellDesign::goal);
  EXPECT_EQ(cell->lineTrailing()->alpha(), 1);
  EXPECT_EQ(cell->action(), ActionButtonAction::videoNow);
  EXPECT_EQ(cell->streamId(), "stream-4");
  EXPECT_EQ(cell->actionMessageName(), "video");
  EXPECT_EQ(cell->delegate(), delegate);
  EXPECT_EQ(cell->actionButton()->title(), "JOIN");
  EXPECT_FALSE(cell->actionButton()->isHidden());
}

TEST_F(NoteEventCellTest, TextsAndAccessibilityFollowTheHeaderBodyDetailsButtonOrder) {
  const auto cell = NoteEventCell::make();
  // The cell is not a single element; assistive tech reads the header, body, details and button in
  // that order.
  EXPECT_FALSE(cell->isAccessibilityElement());
  const auto elements = cell->accessibilityElements();
  ASSERT_TRUE(elements);
  EXPECT_EQ(*elements,
            (std::vector<std::shared_ptr<ui::View>>{cell->headerLabel(), cell->bodyLbl(),
                                                    cell->details(), cell->actionButton()}));
  const auto& details = *cell->details();
  EXPECT_EQ(details.text(), "DETAILS");
  EXPECT_EQ(details.accessibilityLabel(), "tap for more details");
  EXPECT_EQ(details.font(), ui::Font::boldSystemFont(smallBody()));
  // The chevron is an icon string in the text colour at 1.25 times the small body size.
  EXPECT_EQ(
      cell->chevron()->attributedText(),
      Styles::iconString(Styles::color(Role::text), Styles::Icon::chevron, smallBody() * 1.25));
  EXPECT_EQ(cell->bodyLbl()->font(), ui::Font::systemFont(smallBody()));
  for (const auto& label : {cell->details(), cell->headerLabel(), cell->bodyLbl()}) {
    EXPECT_EQ(lightAndDark(label->textColor()), lightAndDark(Role::text));
  }
  EXPECT_EQ(cell->headerLabel()->numberOfLines(), 0);
  EXPECT_EQ(cell->bodyLbl()->numberOfLines(), 0);
  EXPECT_EQ(cell->actionButton()->config(), uikit::FancyButton::Config::normal);
  // The button and the translation block start hidden, and the action values start empty with the
  // unknown action.
  EXPECT_TRUE(cell->actionButton()->isHidden());
  EXPECT_TRUE(cell->translatedMessageView()->isHidden());
  EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::none);
  EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::none);
  EXPECT_EQ(lightAndDark(cell->backgroundColor()), lightAndDark(Role::background));
  EXPECT_EQ(cell->action(), ActionButtonAction::unknown);
  EXPECT_FALSE(cell->streamId());
  EXPECT_FALSE(cell->actionMessageName());
  EXPECT_EQ(cell->cellDesign(), NoteCellDesign::none);
}

TEST_F(NoteEventCellTest, TheCardHoldsStripesAndAStackWithItsOwnSpacings) {
  const auto cell = NoteEventCell::make();
  cell->contentView()->setAccessibilityIdentifier("content");
  cell->container()->setAccessibilityIdentifier("card");
  cell->line()->setAccessibilityIdentifier("line");
  cell->lineTrailing()->setAccessibilityIdentifier("lineTrailing");
  cell->headerLabel()->setAccessibilityIdentifier("header");
  cell->bodyLbl()->setAccessibilityIdentifier("body");
  cell->chevron()->setAccessibilityIdentifier("chevron");
  cell->actionButton()->setAccessibilityIdentifier("button");
  cell->translatedMessageView()->setAccessibilityIdentifier("translation");
  // The stack is the card's last subview. Its first arranged view is the header row, whose second
  // view is the spacer; both are named so the dump lines can refer to them.
  const auto stack = std::dynamic_pointer_cast<ui::StackView>(cell->container()->subviews().back());
  ASSERT_TRUE(stack);
  stack->setAccessibilityIdentifier("stack");
  const auto row = std::dynamic_pointer_cast<ui::StackView>(stack->arrangedSubviews().at(0));
  ASSERT_TRUE(row);
  row->setAccessibilityIdentifier("row");
  row->arrangedSubviews().at(1)->setAccessibilityIdentifier("spacer");
  const auto dump = ui::test_support::dumpViewTree(*cell, {.constraints = true});
  // The card is inset 15 on each side of the content view. The 4-wide stripes are pinned to its
  // edges. The stack starts 8 past the leading stripe and is inset 10 elsewhere, with spacings 5,
  // 10 and 10 after its first three items.
  test_support::expectDumpHolds(dump,
                                {
                                    "clips radius=4 border=1 borderColor=",
                                    "| View#card.top == View#content.top + 15",
                                    "| View#card.bottom == View#content.bottom - 15",
                                    "| View#card.leading == View#content.leading + 15",
                                    "| View#card.trailing == View#content.trailing - 15",
                                    "| View#line.top == View#card.top",
                                    "| View#line.bottom == View#card.bottom",
                                    "| View#line.width == 4",
                                    "| View#line.leading == View#card.leading",
                                    "| View#lineTrailing.top == View#card.top",
                                    "| View#lineTrailing.bottom == View#card.bottom",
                                    "| View#lineTrailing.width == 4",
                                    "| View#lineTrailing.trailing == View#card.trailing",
                                    "| StackView#stack.leading == View#line.trailing + 8",
                                    "| StackView#stack.top == View#card.top + 10",
                                    "| StackView#stack.bottom == View#card.bottom - 10",
                                    "| StackView#stack.trailing == View#card.trailing - 10",
                                    "StackView#stack vertical after[0]=5 after[1]=10 after[2]=10",
                                    "StackView#row resist.v=1000 horizontal align=leading",
                                    "| View#spacer.width >= 5",
                                    "| Label#chevron.width == 20",
                                    "| Label#chevron.height == 20",
                                    "View#spacer bg=#000000@0 resist.h=1000",
                                    "TranslatedMessageView#translation hidden",
                                });
  std::vector<std::string> order;
  for (const auto& view : stack->arrangedSubviews())
    order.push_back(*view->accessibilityIdentifier());
  EXPECT_EQ(order, (std::vector<std::string>{"row", "body", "translation", "button"}));
  std::vector<std::string> header;
  for (const auto& view : row->arrangedSubviews()) {
    // The details label has no identifier set, so its accessibility label stands in for it.
    header.push_back(
        view->accessibilityIdentifier().value_or(view->accessibilityLabel().value_or("")));
  }
  EXPECT_EQ(header,
            (std::vector<std::string>{"header", "spacer", "tap for more details", "chevron"}));
  // Details and chevron resist horizontal compression, so the header label gives way first when
  // the row is narrow.
  for (const auto& view : {row->arrangedSubviews().at(2), row->arrangedSubviews().at(3)}) {
    EXPECT_EQ(view->contentCompressionResistancePriority(ui::LayoutAxis::horizontal),
              ui::LayoutPriority::required());
  }
  // The card hugs its content only weakly in height, while the button and both labels resist
  // vertical compression, so the card grows to fit them.
  EXPECT_EQ(cell->container()->contentHuggingPriority(ui::LayoutAxis::vertical),
            ui::LayoutPriority::defaultLow());
  const auto& button = *cell->actionButton();
  EXPECT_EQ(button.contentCompressionResistancePriority(ui::LayoutAxis::vertical),
            ui::LayoutPriority::required());
  EXPECT_EQ(button.contentHuggingPriority(ui::LayoutAxis::vertical),
            ui::LayoutPriority::required());
  for (const auto& label : {cell->headerLabel(), cell->bodyLbl()}) {
    EXPECT_EQ(label->contentCompressionResistancePriority(ui::LayoutAxis::vertical),
              ui::LayoutPriority::required());
  }
}

}  // namespace note_event_cell_test
}  // namespace halvoran::conversation
