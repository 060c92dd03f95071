/*
 * Tests for the checkbox component: a tap on the whole view, its text or its box flips the
 * selection, the picture and the config and tells a delegate if one is set. The constraints keep
 * long text wrapped inside the padding with the box on the first line. A config that says selected
 * starts selected. Unticking and new text tell no delegate. A change of text size keeps the
 * minimum height fixed at creation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComponentFixture.h"
#include "forms/components/CheckboxView.h"

namespace halvoran::forms {
namespace checkbox_view_test {

using namespace component_fixture;
using ui::LayoutAttribute;

// Records each state the box reports, in order, so a test can compare the whole sequence.
class HeardStates : public CheckBoxViewDelegate {
 public:
  void checkBoxDidChange(bool isSelected) override { heard.push_back(isSelected); }
  std::vector<bool> heard;
};

std::string pictureOf(const CheckboxView& box) {
  const auto& image = box.checkmark()->image();
  // "(none)" stands for a checkmark with no image, so a missing picture shows up as a plain string
  // mismatch.
  return image ? image->name() : "(none)";
}

TEST(CheckboxView, EachTapFlipsTheBoxAndTellsTheDelegate) {
  struct Case {
    const char* name;
    std::function<ui::View&(CheckboxView&)> where;
    bool withDelegate;
  };
  // Three taps reach the component through different subviews; the fourth taps without any
  // delegate set.
  const Case cases[] = {
      {"on the component", [](CheckboxView& b) -> ui::View& { return b; }, true},
      {"on the text", [](CheckboxView& b) -> ui::View& { return *b.label(); }, true},
      {"on the box", [](CheckboxView& b) -> ui::View& { return *b.checkButton(); }, true},
      {"without a delegate", [](CheckboxView& b) -> ui::View& { return b; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture in each case gives each box its own key window and theme container.
    ComponentFixture fixture;
    const auto box = CheckboxView::make({false, 0, "I am the guardian"});
    const auto delegate = std::make_shared<HeardStates>();
    if (c.withDelegate) box->setDelegate(delegate);
    fixture.show(box);
    EXPECT_EQ(pictureOf(*box), "checkBoxUnselected");

    // `touch` climbs from the chosen view to the nearest one that has recognizers, so a tap on the
    // text or the box reaches whichever ancestor holds them.
    touch(c.where(*box));
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(box->config().isSelected);
    EXPECT_EQ(pictureOf(*box), "checkBoxSelected");
    touch(c.where(*box));
    EXPECT_FALSE(box->isSelected());
    EXPECT_FALSE(box->config().isSelected);
    EXPECT_EQ(pictureOf(*box), "checkBoxUnselected");
    // With no delegate set, the shared recorder is never attached and must stay empty.
    const std::vector<bool> heard =
        c.withDelegate ? std::vector<bool>{true, false} : std::vector<bool>{};
    EXPECT_EQ(delegate->heard, heard);
    // One element, a button named by the text, whatever the state.
    EXPECT_TRUE(box->isAccessibilityElement());
    EXPECT_EQ(box->accessibilityLabel(), "I am the guardian");
    EXPECT_EQ(box->accessibilityTraits(), ui::accessibilityTraitButton);
  }
}

TEST(CheckboxView, ALongTextWrapsInsideThePaddingWithTheBoxOnItsFirstLine) {
  ComponentFixture fixture;
  const auto box = CheckboxView::make(
      {false, 5,
       "I confirm that I am the parent or legal guardian of this child and that I may "
       "act for them in every matter of their care."});
  // The first subview is the padded container; the padding of 5 is +5 on the left and -5 on the
  // right.
  const auto& container = *box->subviews().at(0);
  const auto& label = *box->label();
  const auto& square = *box->checkbox();
  EXPECT_EQ(label.numberOfLines(), 0);
  EXPECT_EQ(label.text(), box->config().labelText);
  EXPECT_EQ(constantOf(container, LayoutAttribute::left, box.get()), 5);
  EXPECT_EQ(constantOf(container, LayoutAttribute::right, box.get()), -5);
  // A top offset of 0 from the square to the label puts the box beside the first line, however
  // many lines the text wraps to.
  EXPECT_EQ(constantOf(square, LayoutAttribute::top, &label), 0);
  EXPECT_EQ(constantOf(square, LayoutAttribute::width, nullptr), CheckboxView::kBoxSide);
  EXPECT_EQ(constantOf(label, LayoutAttribute::left, &square), CheckboxView::kLabelGap);
  EXPECT_EQ(constantOf(label, LayoutAttribute::right, &container), 0);
  EXPECT_EQ(constantOf(label, LayoutAttribute::bottom, &container), 0);
  // The tappable button reaches `kLabelGap` past the square's right edge.
  EXPECT_EQ(constantOf(*box->checkButton(), LayoutAttribute::right, &square),
            CheckboxView::kLabelGap);
}

TEST(CheckboxView, AConfigThatSaysSelectedStartsSelected) {
  ComponentFixture fixture;
  const auto box = CheckboxView::make({true, 0, "Yes"});
  EXPECT_TRUE(box->isSelected());
  EXPECT_EQ(pictureOf(*box), "checkBoxSelected");
  box->toggle();
  EXPECT_FALSE(box->config().isSelected);
}

TEST(CheckboxView, UntickingAndANewTextTellNobody) {
  ComponentFixture fixture;
  const auto box = CheckboxView::make({true, 0, "Yes"});
  const auto delegate = std::make_shared<HeardStates>();
  box->setDelegate(delegate);
  box->setLabelText("I am the guardian of Ann");
  EXPECT_EQ(box->config().labelText, "I am the guardian of Ann");
  EXPECT_EQ(box->label()->text(), "I am the guardian of Ann");
  EXPECT_EQ(box->accessibilityLabel(), "I am the guardian of Ann");
  // Unticking clears the selection, the config and the picture without a delegate call.
  box->untick();
  EXPECT_FALSE(box->isSelected());
  EXPECT_FALSE(box->config().isSelected);
  EXPECT_EQ(pictureOf(*box), "checkBoxUnselected");
  EXPECT_TRUE(delegate->heard.empty());
}

TEST(CheckboxView, ATextSizeChangeResizesTheTextButKeepsTheMinimumHeightOfCreation) {
  ComponentFixture fixture;
  const auto box = CheckboxView::make({false, 0, "Yes"});
  fixture.show(box);
  // The minimum is taken before the size changes: with a body size of 17 it would be 2 × 15 = 30.
  const auto minimum = 2 * (bodySize() - 2);
  ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::accessibilityExtraLarge);
  EXPECT_DOUBLE_EQ(box->label()->font().pointSize(), (bodySize() - 2) * 0.87);
  // Confirms the body size really moved off 17, so a height still equal to `minimum` shows that it
  // was kept.
  EXPECT_NE(bodySize(), 17);
  EXPECT_EQ(constantOf(*box->subviews().at(0), LayoutAttribute::height, nullptr), minimum);
}

}  // namespace checkbox_view_test
}  // namespace halvoran::forms
