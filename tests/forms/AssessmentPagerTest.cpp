#include <gtest/gtest.h>

#include "AssessmentFixture.h"
#include "core/state/conversation/EventStreamState.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {
namespace assessment_pager_test {

using namespace assessment_fixture;

using AssessmentPagerTest = AssessmentTest;

// Which buttons a page shows: BACK, NEXT, SUBMIT.
struct Shown {
  bool back, next, submit;
  friend bool operator==(const Shown&, const Shown&) = default;
};

// On every page of forms of one, two and three screens: which buttons show, NEXT or SUBMIT off
// until the page's required answer is typed, off again once it is cleared, BACK always on.
TEST_F(AssessmentPagerTest, ButtonsFollowThePageAndItsRequiredAnswers) {
  const std::vector<std::vector<Shown>> cases{
      {{false, false, true}},
      {{false, true, false}, {true, false, true}},
      {{false, true, false}, {true, true, false}, {true, false, true}},
  };
  for (const auto& pages : cases) {
    SCOPED_TRACE(pages.size());
    std::vector<std::shared_ptr<const Screen>> screens;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      screens.push_back(requiredTextScreen("q" + std::to_string(i)));
    }
    open(assessmentOf(screens));
    for (std::size_t i = 0; i < pages.size(); ++i) {
      SCOPED_TRACE(i);
      const Shown shownNow{shown(pager_->previousButtonContainer()),
                           shown(pager_->nextButtonContainer()),
                           shown(pager_->submitButtonContainer())};
      EXPECT_EQ(shownNow, pages[i]);
      EXPECT_EQ(pager_->currentPageNumberText(), std::to_string(i + 1));
      const auto& forward = pages[i].submit ? pager_->submitButton() : pager_->nextButton();
      EXPECT_FALSE(forward->isEnabled());
      EXPECT_TRUE(pager_->previousButton()->isEnabled());
      answer("yes");
      EXPECT_TRUE(forward->isEnabled());
      clear();
      EXPECT_FALSE(forward->isEnabled());
      EXPECT_FALSE(pager_->assessmentResults().contains("q" + std::to_string(i)));
      answer("yes");
      if (!pages[i].submit) {
        ASSERT_TRUE(drive::tap(*pager_->nextButton()));
      }
    }
    // Back to the first page: its answer is still there, NEXT on.
    for (std::size_t i = 1; i < pages.size(); ++i) {
      ASSERT_TRUE(drive::tap(*pager_->previousButton()));
    }
    EXPECT_EQ(pager_->currentPageNumberText(), "1");
    if (pages.size() > 1) {
      EXPECT_TRUE(pager_->nextButton()->isEnabled());
    }
    EXPECT_EQ(pager_->assessmentResults().size(), pages.size());
    pager_->dismiss(false);
    drive::settle();
  }
}

// A required answer prefilled on the page counts from the start.
TEST_F(AssessmentPagerTest, PrefilledRequiredAnswerEnablesNextAtOnce) {
  open(assessmentOf({requiredTextScreen("q0", "given"), requiredTextScreen("q1")}));
  EXPECT_TRUE(pager_->nextButton()->isEnabled());
  EXPECT_EQ(pager_->assessmentResults().at("q0"), FormAnswer("given"));
  ASSERT_TRUE(drive::tap(*pager_->nextButton()));
  EXPECT_FALSE(pager_->submitButton()->isEnabled());
}

// Without screens (or without a form) only the title, the background and Cancel are there, and
// Cancel closes at once.
TEST_F(AssessmentPagerTest, NoScreensShowsTitleAndCancelOnly) {
  for (const bool withForm : {true, false}) {
    SCOPED_TRACE(withForm);
    auto form = assessmentOf({});
    if (!withForm) form.form.reset();
    open(form);
    EXPECT_EQ(pager_->navigationItem()->title(), "INTAKE");
    EXPECT_TRUE(pager_->pages().empty());
    EXPECT_TRUE(pager_->containerStackView()->arrangedSubviews().empty());
    EXPECT_FALSE(pager_->pageViewController()->parent());
    const auto cancel = pager_->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->title(), "Cancel");
    ASSERT_TRUE(drive::tap(*cancel));
    drive::settle();
    EXPECT_FALSE(root_->presentedViewController());
    EXPECT_TRUE(events_->events.empty());
  }
}

// The answers kept by the three reports, and whether a report re-evaluated SUBMIT (which the test
// switches on beforehand on a page that is not answered).
TEST_F(AssessmentPagerTest, ResultsFollowTheReports) {
  auto multi = form_page_fixture::optionField(Type::multiSelect, "m", true);
  open(assessmentOf({screenOf({multi})}));
  struct Step {
    enum { value, add, remove } kind;
    std::string name, text;
  };
  struct Case {
    const char* title;
    std::vector<Step> steps;
    FormModel::Answers expected;
    bool reevaluated;
  };
  const std::vector<Case> cases{
      {"duplicates kept",
       {{Step::add, "m", "a"}, {Step::add, "m", "a"}},
       {{"m", std::vector<std::string>{"a", "a"}}},
       true},
      {"first equal removed",
       {{Step::add, "m", "a"},
        {Step::add, "m", "b"},
        {Step::add, "m", "a"},
        {Step::remove, "m", "a"}},
       {{"m", std::vector<std::string>{"b", "a"}}},
       true},
      {"emptied list goes", {{Step::add, "m", "a"}, {Step::remove, "m", "a"}}, {}, true},
      {"value not held",
       {{Step::add, "m", "a"}, {Step::remove, "m", "z"}},
       {{"m", std::vector<std::string>{"a"}}},
       false},
      {"text not a list", {{Step::value, "m", "t"}, {Step::remove, "m", "t"}}, {{"m", "t"}}, false},
      {"nothing held", {{Step::remove, "m", "a"}}, {}, false},
      {"selection replaces text",
       {{Step::value, "m", "t"}, {Step::add, "m", "a"}},
       {{"m", std::vector<std::string>{"a"}}},
       true},
      {"value replaces list", {{Step::add, "m", "a"}, {Step::value, "m", "t"}}, {{"m", "t"}}, true},
      {"empty value removes", {{Step::value, "m", "t"}, {Step::value, "m", ""}}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Empty what the last case left.
    pager_->updateValue("m", std::nullopt);
    const bool answered = !c.expected.empty();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const auto& step = c.steps[i];
      // Before the last step SUBMIT is set against what the answers will say, so that only a
      // re-evaluation puts it right.
      if (i + 1 == c.steps.size()) pager_->submitButton()->setEnabled(!answered);
      if (step.kind == Step::value) pager_->updateValue(step.name, step.text);
      if (step.kind == Step::add) pager_->addSelection(step.name, step.text);
      if (step.kind == Step::remove) pager_->removeSelection(step.name, step.text);
    }
    EXPECT_EQ(pager_->submitButton()->isEnabled(), c.reevaluated ? answered : !answered);
    EXPECT_EQ(pager_->assessmentResults(), c.expected);
  }
}

}  // namespace assessment_pager_test
}  // namespace halvoran::forms
