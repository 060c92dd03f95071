/*
 * Exercises the survey pager as opened by the fixture. The tests cover when its DONE button is
 * hidden, disabled or enabled, and how each answer becomes a PATCH in its question's type and
 * moves to the next page after 0.25 s. They also cover the skip confirmation, the layout with no
 * questions, accessibility text sizes, page-control colours and keyboard dismissal. The fake
 * session records each request as a string and replies only when a test calls answer().
 * drive::advance steps time forward by the given seconds, so the delays are pinned to the
 * hundredth. Cases close the presenter and pump before the next one opens.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SurveyFixture.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/control/PageControl.h"
#include "platform/ui/controller/PageViewController.h"
#include "support/net/FakeURLSession.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/PageDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::survey::testing {
namespace survey_pager_test {

namespace drive = ui::test_support;
using Direction = ui::PageViewController::Direction;

class SurveyPager : public SurveyFixture {};

// Two required questions and an optional one.
std::vector<QuestionSpec> threeQuestions(std::optional<std::string> first = {},
                                         std::optional<std::string> second = {}) {
  return {{"rating", QuestionType::star, true, std::move(first)},
          {"recommend", QuestionType::binary, true, std::move(second)},
          {"comment", QuestionType::text, false, {}}};
}

TEST_F(SurveyPager, DoneFollowsSavedAnswersAndTheUsersSwipeToTheLastPage) {
  struct Case {
    const char* name;
    std::vector<QuestionSpec> questions;
    int swipes;
    std::string look;
  };
  // The DONE look depends on saved answers and on where the patient swiped. With no answers, two
  // swipes reach the last of three pages and show "disabled", while one swipe leaves it "hidden".
  // With every required answer saved, or with nothing required, DONE is "enabled" on the first
  // page.
  const Case cases[] = {
      {"required questions unanswered", threeQuestions(), 0, "hidden"},
      {"one required answer saved", threeQuestions("4"), 0, "hidden"},
      {"every required answer saved", threeQuestions("4", "true"), 0, "enabled"},
      {"no required question", {{"comment", QuestionType::text, false, {}}}, 0, "enabled"},
      {"swiped to the last page, answers missing", threeQuestions(), 2, "disabled"},
      {"swiped to the middle page", threeQuestions(), 1, "hidden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pager = open(makeSurvey(c.questions));
    // Each swipe must succeed, or the case stops before checking the look.
    for (int i = 0; i < c.swipes; ++i) {
      ASSERT_TRUE(drive::swipe(*pager->pageViewController(), Direction::forward));
    }
    EXPECT_EQ(doneLook(*pager), c.look);
    presenter_->dismiss(false);
    drive::pump();
  }
}

// The first stream saves only one of the two required answers, so DONE stays hidden a full second
// later.
TEST_F(SurveyPager, DoneIsEnabledHalfASecondAfterTheStreamThatCompletesTheRequiredAnswers) {
  const auto pager = open(makeSurvey(threeQuestions()));
  setStream(makeSurveyStream(makeSurvey(threeQuestions("5"))));
  drive::advance(1);
  EXPECT_EQ(doneLook(*pager), "hidden");

  // The second stream completes the required answers. DONE is still hidden at 0.49 s and enabled
  // at exactly 0.50 s after the stream.
  setStream(makeSurveyStream(makeSurvey(threeQuestions("5", "false"))));
  drive::advance(0.49);
  EXPECT_EQ(doneLook(*pager), "hidden");
  drive::advance(0.01);
  EXPECT_EQ(doneLook(*pager), "enabled");
  // The pager's own copy of the survey has taken the stream's value for the second question.
  EXPECT_TRUE(pager->patientSatSurvey().questions[1].value);
}

TEST_F(SurveyPager, AnswersTravelInTheirQuestionsTypeAndTheNextPageFollowsAQuarterSecondLater) {
  struct Case {
    const char* name;
    int page;
    std::function<void(PatientSatSurveyViewController&)> answer;
    std::string sent;
  };
  const auto pageOf = [](PatientSatSurveyViewController& pager, int index) {
    return pager.pages()[static_cast<std::size_t>(index)];
  };
  // Each page sends its answer in its question's type: a star rating as a number, an option as a
  // string, a thumb as a boolean, and free text as a JSON string with its quotes escaped.
  const Case cases[] = {
      {"star", 0,
       [&](auto& pager) {
         std::dynamic_pointer_cast<StarRatingViewController>(pageOf(pager, 0))->rate(3);
       },
       R"(PATCH streams/s1/surveys {"q0":3})"},
      {"select", 1,
       [&](auto& pager) {
         std::dynamic_pointer_cast<SingleSelectListViewController>(pageOf(pager, 1))->select("4");
       },
       R"(PATCH streams/s1/surveys {"q1":"4"})"},
      {"binary", 2,
       [&](auto& pager) {
         std::dynamic_pointer_cast<BinaryQuetionViewController>(pageOf(pager, 2))->choose(false);
       },
       R"(PATCH streams/s1/surveys {"q2":false})"},
      {"text", 3,
       [&](auto& pager) {
         auto text = std::dynamic_pointer_cast<TextInputQuestionViewController>(pageOf(pager, 3));
         text->textView()->setText("Fine \"thanks\"");
         text->submit();
       },
       R"(PATCH streams/s1/surveys {"q3":"Fine \"thanks\""})"},
  };
  // No question is required, so DONE is enabled after any one answer.
  const auto survey = makeSurvey({{"q0", QuestionType::star, false, {}},
                                  {"q1", QuestionType::select, false, {}},
                                  {"q2", QuestionType::binary, false, {}},
                                  {"q3", QuestionType::text, false, {}}});
  // Every page runs once with a successful reply and once with a refusal. The page moves in both
  // runs, so moving does not wait on the reply's outcome.
  for (const bool fails : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (fails ? " refused" : " taken"));
      const auto pager = open(survey);
      // The wanted page is shown without animation, so the answer comes from the page on screen.
      pager->pageViewController()->setViewControllers({pageOf(*pager, c.page)}, Direction::forward,
                                                      false);
      // Requests from opening are counted first, so only the answer's own PATCH is checked.
      const auto before = session_->sent().size();
      c.answer(*pager);
      drive::pump();
      ASSERT_EQ(session_->sent().size(), before + 1);
      EXPECT_EQ(session_->sent().back(), c.sent);
      session_->answer(fails ? testing_net::httpAnswer(500, "{}")
                             : testing_net::httpAnswer(200, streamJson(survey)));
      // At 0.24 s the page has not moved, and at 0.25 s it has. The fourth page is the last, so
      // std::min keeps it at index 3.
      drive::advance(0.24);
      EXPECT_EQ(shownPage(*pager), c.page);
      drive::advance(0.01);
      // The last page stays where it is.
      EXPECT_EQ(shownPage(*pager), std::min(c.page + 1, 3));
      EXPECT_EQ(doneLook(*pager), "enabled");
      presenter_->dismiss(false);
      drive::pump();
    }
  }
}

// Answering the first two pages reaches the last page: 0.25 s after each answer, pages 1 and then
// 2 show. Unlike a swipe to the last page, this leaves DONE hidden and not disabled.
TEST_F(SurveyPager, ReachingTheLastPageByAnsweringLeavesDoneHidden) {
  const auto pager = open(makeSurvey(threeQuestions()));
  std::dynamic_pointer_cast<StarRatingViewController>(pager->pages()[0])->rate(5);
  drive::advance(0.25);
  std::dynamic_pointer_cast<BinaryQuetionViewController>(pager->pages()[1])->choose(true);
  drive::advance(0.25);
  EXPECT_EQ(shownPage(*pager), 2);
  EXPECT_EQ(doneLook(*pager), "hidden");
}

// With no active stream, or a stream whose id is empty, an answer sends nothing. The page still
// moves on after 0.25 s.
TEST_F(SurveyPager, NoRequestWithoutAnOpenStream) {
  struct Case {
    const char* name;
    StreamPtr stream;
  };
  // A survey stream built with an empty id is copied out, so it can be wrapped as a const stream
  // below.
  auto unnamed = *makeSurveyStream(makeSurvey(threeQuestions()), "");
  const Case cases[] = {
      {"no active stream", nullptr},
      {"empty stream id", std::make_shared<const model::MembershipStream>(unnamed)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart(c.stream);
    const auto pager = open(makeSurvey(threeQuestions()));
    std::dynamic_pointer_cast<StarRatingViewController>(pager->pages()[0])->rate(2);
    drive::pump();
    EXPECT_TRUE(session_->sent().empty());
    drive::advance(0.25);
    EXPECT_EQ(shownPage(*pager), 1);
    presenter_->dismiss(false);
    drive::pump();
  }
}

TEST_F(SurveyPager, SkipAsksWithTheNumberOfQuestionsAndSendsOnlyOnYes) {
  struct Case {
    const char* name;
    std::vector<QuestionSpec> questions;
    const char* count;
  };
  // The alert message counts every question, answered or not. A survey with no questions gives
  // "all 0 questions".
  const Case cases[] = {
      {"nothing answered", threeQuestions(), "all 3 questions"},
      {"answers saved", threeQuestions("3", "true"), "all 3 questions"},
      {"no questions", {}, "all 0 questions"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pager = open(makeSurvey(c.questions));
    // The alert is opened here from the navigation bar's right item and below from the skip
    // button. Both lead to the same confirmation.
    ASSERT_TRUE(drive::tap(*pager->navigationItem()->rightBarButtonItem()));
    drive::pump();
    auto alert = drive::presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Skip Survey");
    // value_or("") turns a missing message into an empty string, so the find fails instead of
    // dereferencing nothing.
    EXPECT_NE(alert->message().value_or("").find(c.count), std::string::npos);
    // NO sends nothing and never shows the overlay.
    ASSERT_TRUE(drive::tapAlertAction("NO"));
    drive::settle();
    EXPECT_TRUE(session_->sent().empty());
    EXPECT_TRUE(hud_->calls.empty());
    presenter_->dismiss(false);
    drive::pump();
  }
  // YES shows the overlay once, marks the pager skipped and sends exactly one skip PATCH.
  const auto pager = open(makeSurvey(threeQuestions()));
  ASSERT_TRUE(drive::tap(*pager->skipButton()));
  drive::pump();
  ASSERT_TRUE(drive::tapAlertAction("YES"));
  drive::settle();
  EXPECT_EQ(hud_->calls, std::vector<std::string>{"show"});
  EXPECT_TRUE(pager->surveySkipped());
  EXPECT_EQ(session_->sent(),
            std::vector<std::string>{R"(PATCH streams/s1/surveys {"is_skipped":true})"});
}

// With no questions, the page controller is never attached as a child. The footer, DONE and skip
// containers stay out of the view tree, leaving only the title and the Skip bar item.
TEST_F(SurveyPager, WithoutQuestionsOnlyTheTitleAndTheSkipItemShow) {
  const auto pager = open(makeSurvey({}));
  EXPECT_EQ(pager->navigationItem()->title(), "Survey");
  EXPECT_EQ(pager->navigationItem()->rightBarButtonItem()->title(), "Skip");
  EXPECT_FALSE(pager->pageViewController()->parent());
  EXPECT_FALSE(pager->footerLabel()->superview());
  EXPECT_FALSE(pager->doneButtonContainer()->superview());
  EXPECT_FALSE(pager->skipButtonContainer()->superview());
}

TEST_F(SurveyPager, WithoutTheResourceBundleSkipShowsNoAlert) {
  const auto pager = open(makeSurvey(threeQuestions()));
  // Pointing the bundle at a missing directory leaves the skip handler with nothing to present.
  platform::ResourceBundle::setPath(std::filesystem::path("/nonexistent/halvoran-bundle"));
  pager->skipButtonTapped();
  drive::pump();
  EXPECT_FALSE(drive::presentedAlert());
}

// At normal sizes the bottom constraint holds the question area. At an accessibility size it gives
// way to a minimum-height rule tying the question area to the view's height less 20.
TEST_F(SurveyPager, LargeTextKeepsTheQuestionAreaAScreenHighAndBackScrollsToTheTop) {
  const auto pager = open(makeSurvey(threeQuestions()));
  EXPECT_TRUE(pager->bottomConstraint()->isActive());
  EXPECT_FALSE(pager->largeFontHeightConstraint()->isActive());

  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityLarge);
  EXPECT_TRUE(pager->isAccessibilityContentSize());
  EXPECT_FALSE(pager->bottomConstraint()->isActive());
  // Constraints are recorded, not solved: the rule itself says "at least the view's height - 20".
  const auto& tall = *pager->largeFontHeightConstraint();
  EXPECT_TRUE(tall.isActive());
  EXPECT_EQ(tall.firstItem(), pager->questionArea());
  EXPECT_EQ(tall.firstAttribute(), ui::LayoutAttribute::height);
  EXPECT_EQ(tall.relation(), ui::LayoutRelation::greaterThanOrEqual);
  EXPECT_EQ(tall.secondItem(), pager->view());
  EXPECT_EQ(tall.constant(), -20);

  // The content is scrolled down 200 points first. Returning to a normal size must restore the
  // constraints and scroll back to the top.
  pager->scrollView()->setContentOffset({0, 200});
  drive::setContentSizeCategory(ui::ContentSizeCategory::large);
  drive::settle();
  EXPECT_FALSE(pager->isAccessibilityContentSize());
  EXPECT_TRUE(pager->bottomConstraint()->isActive());
  EXPECT_FALSE(pager->largeFontHeightConstraint()->isActive());
  EXPECT_EQ(pager->scrollView()->contentOffset().y, 0);
}

TEST_F(SurveyPager, OnlyItsOwnPageControlTakesTheSurveyColours) {
  // The global appearance is reset and given a white current-page tint. The test can then tell the
  // host's looks from the survey's, and it resets again at the end so later tests start clean.
  ui::PageControl::resetAppearance();
  ui::PageControl::appearance().currentPageIndicatorTintColor = ui::Color::white();
  const auto before = ui::PageControl::appearance().currentPageIndicatorTintColor;
  const auto pager = open(makeSurvey(threeQuestions()));

  const auto dots = pager->pageViewController()->pageControl();
  ASSERT_TRUE(dots);
  // The pager's own dots take the border colour, and the current dot takes the text colour.
  EXPECT_EQ(dots->pageIndicatorTintColor(), uikit::Styles::color(uikit::Styles::Color::border));
  EXPECT_EQ(dots->currentPageIndicatorTintColor(),
            uikit::Styles::color(uikit::Styles::Color::text));

  // Another pager's control and one outside any pager keep the host's looks.
  struct OnePage final : ui::PageViewControllerDataSource {
    ui::ViewControllerPtr viewControllerBefore(ui::PageViewController&,
                                               const ui::ViewControllerPtr&) override {
      return nullptr;
    }
    ui::ViewControllerPtr viewControllerAfter(ui::PageViewController&,
                                              const ui::ViewControllerPtr&) override {
      return nullptr;
    }
    std::size_t presentationCount(ui::PageViewController&) override { return 2; }
  };
  const auto source = std::make_shared<OnePage>();
  const auto other = std::make_shared<ui::PageViewController>();
  other->setDataSource(source);
  other->setViewControllers({std::make_shared<ui::ViewController>()}, Direction::forward, false);
  ASSERT_TRUE(other->pageControl());
  EXPECT_FALSE(other->pageControl()->pageIndicatorTintColor());
  EXPECT_EQ(other->pageControl()->currentPageIndicatorTintColor(), ui::Color::white());
  // A page control outside any pager, applying appearance, also keeps only the host's white.
  ui::PageControl outside;
  outside.applyAppearance(false);
  EXPECT_FALSE(outside.pageIndicatorTintColor());
  EXPECT_EQ(outside.currentPageIndicatorTintColor(), ui::Color::white());

  // Neither the global proxy nor the in-pager proxy has been changed by opening the survey.
  EXPECT_EQ(ui::PageControl::appearance().currentPageIndicatorTintColor, before);
  EXPECT_FALSE(ui::PageControl::appearance().pageIndicatorTintColor);
  EXPECT_FALSE(
      ui::PageControl::appearanceWhenContainedInPageViewController().pageIndicatorTintColor);
  EXPECT_FALSE(
      ui::PageControl::appearanceWhenContainedInPageViewController().currentPageIndicatorTintColor);
  ui::PageControl::resetAppearance();
}

// Of the three pages, only the free-text one is kept as an input view. With its page shown and its
// text view focused, dismissKeyboard takes the focus away.
TEST_F(SurveyPager, TheKeyboardGoesOnATapAndTheFreeTextPagesAreKept) {
  const auto pager = open(makeSurvey(threeQuestions()));
  ASSERT_EQ(pager->userInputViews().size(), 1U);
  const auto& text = pager->userInputViews().front()->textView();
  pager->pageViewController()->setViewControllers({pager->pages()[2]}, Direction::forward, false);
  ASSERT_TRUE(text->becomeFirstResponder());
  pager->dismissKeyboard();
  EXPECT_FALSE(text->isFirstResponder());
}

}  // namespace survey_pager_test
}  // namespace halvoran::survey::testing
