/*
 * Tests StatePickerStackView, a field backed by a state wheel plus an enter-chat button. preselect
 * seeds the choice only from a code found in SupportedStates, a choice made on the wheel outranks
 * later preselects, row 0 clears the choice, and submit hands the chosen code to the delegate only
 * when there is one. SubmitRecorder keeps each submitted code and runs its done callback at once.
 * rowOf maps a code to the row the wheel uses, and shown() reports what the field displays.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConversationCellsFixture.h"
#include "conversation/onboarding/StatePickerStackView.h"
#include "model/MembershipStream.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/navigation/Toolbar.h"
#include "support/ui/UiDriver.h"

namespace halvoran::conversation {
namespace {

using model::SupportedStates;

struct SubmitRecorder : StatePickerStackViewDelegate {
  std::vector<std::string> codes;
  void statePickerDidSubmit(const std::string& code, std::function<void()> done) override {
    codes.push_back(code);
    if (done) done();
  }
};

// Linear search of SupportedStates; the index found is used directly as the wheel row, and an
// unknown code yields states.size(), one past the last index.
std::size_t rowOf(const std::string& code) {
  const auto& states = SupportedStates::states();
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].code == code) return i;
  }
  return states.size();
}

class StatePickerStackViewTest : public test_support::ConversationCellsTest {
 protected:
  std::shared_ptr<StatePickerStackView> picker = StatePickerStackView::make();
  std::shared_ptr<SubmitRecorder> recorder = std::make_shared<SubmitRecorder>();

  StatePickerStackViewTest() { picker->setDelegate(recorder); }

  std::string shown() const {
    const auto& field = *picker->inputTextField();
    // Typed or chosen text wins; only an empty field falls back to its placeholder, which is what
    // a user sees.
    return field.text().empty() ? field.placeholder() : field.text();
  }
};

TEST_F(StatePickerStackViewTest, PreselectStartsOnTheProfileStateOnly) {
  struct Case {
    const char* name;
    std::optional<std::string> code;
    std::string shown;
    std::size_t wheelRow;
    bool enabled;
  };
  // A missing code, an empty code and a code not in SupportedStates ("PR") all leave row 0
  // selected with the button disabled; only "TX" makes a choice.
  const std::vector<Case> cases{
      {"no location", std::nullopt, "Select\u2026", 0, false},
      {"Texas", "TX", "Texas", rowOf("TX"), true},
      {"an empty location is no choice", "", "Select\u2026", 0, false},
      {"a territory is not offered", "PR", "Select\u2026", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh picker for each case, because preselect does not replace a choice already made.
    picker = StatePickerStackView::make();
    picker->preselect(c.code);
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(picker->pickerView()->selectedRow(0), int(c.wheelRow));
    EXPECT_EQ(picker->pickerView()->title(c.wheelRow, 0),
              c.wheelRow == 0 ? "Select State" : c.shown);
    EXPECT_EQ(picker->enterChatButton()->isEnabled(), c.enabled);
    EXPECT_EQ(picker->selectedState().has_value(), c.enabled);
  }
}

TEST_F(StatePickerStackViewTest, ThePatientsChoiceSurvivesLaterPreselectsAndTheRowClearsIt) {
  ASSERT_TRUE(picker->pickerView()->userSelectRow(rowOf("CA"), 0));
  EXPECT_EQ(shown(), "California");
  EXPECT_TRUE(picker->enterChatButton()->isEnabled());

  // A later preselect keeps the wheel choice: both the selected state and the wheel row stay on
  // California.
  picker->preselect("TX");
  EXPECT_EQ(picker->selectedState()->code, "CA");
  EXPECT_EQ(picker->pickerView()->selectedRow(0), int(rowOf("CA")));

  // Choosing row 0 clears the choice and puts "Select State" into the field as text, so shown() no
  // longer falls back to the placeholder.
  ASSERT_TRUE(picker->pickerView()->userSelectRow(0, 0));
  EXPECT_EQ(picker->selectedState(), std::nullopt);
  EXPECT_FALSE(picker->enterChatButton()->isEnabled());
  EXPECT_EQ(picker->inputTextField()->text(), "Select State");
}

TEST_F(StatePickerStackViewTest, EnterChatHandsTheChosenCodeOnOnlyWithAChoice) {
  // With nothing chosen, tapping submit reaches no delegate.
  picker->submitButtonTapped();
  EXPECT_TRUE(recorder->codes.empty());

  picker->preselect("WV");
  ASSERT_TRUE(ui::test_support::tap(*picker->enterChatButton()));
  EXPECT_EQ(recorder->codes, std::vector<std::string>{"WV"});

  recorder.reset();
  picker->submit();  // a gone delegate is skipped
}

TEST_F(StatePickerStackViewTest, TheRowHoldsIconsFieldAndDividerAndSetUpKeepsTheChoice) {
  // The field is edited through the wheel, topped by a two-item toolbar whose second item is done.
  EXPECT_EQ(picker->inputTextField()->inputView(), picker->pickerView());
  const auto toolbar =
      std::dynamic_pointer_cast<ui::Toolbar>(picker->inputTextField()->inputAccessoryView());
  ASSERT_NE(toolbar, nullptr);
  ASSERT_EQ(toolbar->items().size(), 2u);
  EXPECT_EQ(toolbar->items()[1]->systemItem(), ui::BarButtonSystemItem::done);
  EXPECT_EQ(picker->inputStackView()->arrangedSubviews().size(), 3u);
  EXPECT_TRUE(picker->chatBubbleImageView()->image().has_value());
  EXPECT_TRUE(picker->dropArrowImageView()->image().has_value());
  EXPECT_EQ(picker->arrangedSubviews().size(), 3u);
  EXPECT_EQ(picker->spacingAfter(*picker->inputStackView()), 5);
  EXPECT_EQ(picker->enterChatButton()->title(), "ENTER CHAT");

  // traitCollectionDidChange must neither add constraints again nor drop the preselected Ohio
  // choice.
  picker->preselect("OH");
  const auto constraintsBefore = picker->chatBubbleImageView()->constraints().size();
  picker->traitCollectionDidChange(std::nullopt);
  EXPECT_EQ(picker->chatBubbleImageView()->constraints().size(), constraintsBefore);
  EXPECT_EQ(picker->arrangedSubviews().size(), 3u);
  EXPECT_EQ(shown(), "Ohio");
  EXPECT_TRUE(picker->enterChatButton()->isEnabled());
}

}  // namespace
}  // namespace halvoran::conversation
