/*
 * Checks what the screen ends up showing after the patient finishes a survey. SurveyOutcome opens
 * a survey, sends it through DONE or a confirmed skip, and checks the PATCH that goes out and the
 * overlay that shows. It then plays the service's reply, sometimes after a stream update that
 * reaches the state first, and classifies the presented stack with shown(). ThankYouPage builds
 * PostSurveyViewController directly and checks its views, its link run and how it reacts to
 * text-size changes. Every outcome case dismisses and settles before the next, so no presentation
 * carries over.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SurveyFixture.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/net/FakeURLSession.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/LinkDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::survey::testing {
namespace survey_outcome_test {

namespace drive = ui::test_support;

class SurveyOutcome : public SurveyFixture {
 protected:
  // A survey whose one required question is answered, so DONE is enabled.
  static Survey answered() { return makeSurvey({{"rating", QuestionType::star, true, "4"}}); }

  // What the presenter shows now: "nothing", "survey" or "thank-you".
  std::string shown() const {
    // Two levels are read. The presenter's own presented controller must be a navigation
    // controller, which is the survey. A second navigation controller presented above it counts as
    // the thank-you page only when its top is a PostSurveyViewController shown full screen. Any
    // other stack gives "unexpected", which fails every expected string.
    const auto navigation =
        std::dynamic_pointer_cast<ui::NavigationController>(presenter_->presentedViewController());
    if (!navigation) return "nothing";
    const auto above =
        std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    if (!above) return "survey";
    const bool thanks =
        std::dynamic_pointer_cast<PostSurveyViewController>(above->topViewController()) &&
        above->modalPresentationStyle() == ui::ModalPresentationStyle::fullScreen;
    return thanks ? "thank-you" : "unexpected";
  }

  // A fatal assertion in this helper returns only from the helper, so the calling case goes on and
  // fails at its later checks.
  void submit(PatientSatSurveyViewController& pager, bool skip) {
    // The skip path calls the handler directly and pumps, so the confirmation alert is up before
    // YES is tapped. DONE is tapped through the driver, which fails when the button cannot be
    // tapped.
    if (skip) {
      pager.skipButtonTapped();
      drive::pump();
      ASSERT_TRUE(drive::tapAlertAction("YES"));
    } else {
      ASSERT_TRUE(drive::tap(*pager.doneButton()));
    }
    // Settling lets the request reach the fake session before the caller inspects it.
    drive::settle();
  }
};

TEST_F(SurveyOutcome, TheServicesAnswerAndStreamSettleDoneAndSkipInEitherOrder) {
  struct Case {
    const char* name;
    bool skip;
    // The stream put in the state before the request is answered, when any.
    std::optional<bool> streamFirstWithSurvey;
    // The service's answer: nullopt refuses, else the stream with or without the survey.
    std::optional<bool> answerWithSurvey;
    std::string shown;
    bool skipped;
  };
  // Trace "YES taken, survey still there": the skip PATCH goes out and the service answers 200
  // with a stream that still holds the survey. The survey stays on screen, but the pager still
  // reports itself skipped. In "YES refused" the reply is a 500, so the survey stays and skipped
  // is false.
  const Case cases[] = {
      {"DONE, survey closed", false, std::nullopt, false, "thank-you", false},
      {"DONE, survey closed, stream first", false, false, false, "thank-you", false},
      {"DONE refused", false, std::nullopt, std::nullopt, "survey", false},
      {"DONE taken, survey still there", false, std::nullopt, true, "survey", false},
      {"DONE taken, survey still there, stream first", false, true, true, "survey", false},
      {"YES, survey closed", true, std::nullopt, false, "nothing", true},
      {"YES, survey closed, stream first", true, false, false, "nothing", true},
      {"YES refused", true, std::nullopt, std::nullopt, "survey", false},
      {"YES taken, survey still there", true, std::nullopt, true, "survey", true},
      {"YES taken, survey still there, stream first", true, true, true, "survey", true},
  };
  // Each of the ten cases runs once on phone and once on pad, 20 runs in all.
  for (const auto idiom : {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad}) {
    drive::setIdiom(idiom);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (idiom == ui::UserInterfaceIdiom::pad ? " (pad)" : ""));
      // The overlay recorder is shared by every run, so it is emptied before the run's own show.
      hud_->calls.clear();
      const auto pager = open(answered());
      submit(*pager, c.skip);
      EXPECT_EQ(session_->sent().back(),
                c.skip ? R"(PATCH streams/s1/surveys {"is_skipped":true})"
                       : R"(PATCH streams/s1/surveys {"is_completed_mobile":true})");
      // Before the reply, the overlay has been shown and not yet dismissed.
      EXPECT_EQ(hud_->calls, std::vector<std::string>{"show"});
      // This puts the stream into the state before the HTTP reply arrives, to check that either
      // order settles the same way.
      if (c.streamFirstWithSurvey) {
        setStream(
            makeSurveyStream(*c.streamFirstWithSurvey ? std::optional(answered()) : std::nullopt));
      }
      // A refusal is a 500 with an empty JSON object. An answer is a 200 whose stream body holds
      // the survey or leaves it out.
      const auto body =
          c.answerWithSurvey
              ? streamJson(*c.answerWithSurvey ? std::optional(answered()) : std::nullopt)
              : std::string("{}");
      ASSERT_TRUE(session_->answer(testing_net::httpAnswer(c.answerWithSurvey ? 200 : 500, body)));
      drive::settle();
      EXPECT_EQ(shown(), c.shown);
      EXPECT_EQ(pager->surveySkipped(), c.skipped);
      // The overlay always goes, once.
      EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss"}));
      // Dismissing clears whatever stayed presented, so the next run starts from "nothing".
      presenter_->dismiss(false);
      drive::settle();
    }
  }
}

// A 200 reply whose stream no longer holds the survey brings up the thank-you page over the
// survey. That page's texts are checked, then its close button is tapped.
TEST_F(SurveyOutcome, CloseOnTheThankYouPageLeavesNothingPresented) {
  const auto pager = open(answered());
  submit(*pager, false);
  ASSERT_TRUE(session_->answer(testing_net::httpAnswer(200, streamJson(std::nullopt))));
  drive::settle();
  ASSERT_EQ(shown(), "thank-you");
  // The thank-you navigation controller is presented by the pager itself, and its top controller
  // is the page.
  const auto navigation =
      std::dynamic_pointer_cast<ui::NavigationController>(pager->presentedViewController());
  const auto thanks =
      std::dynamic_pointer_cast<PostSurveyViewController>(navigation->topViewController());
  EXPECT_EQ(thanks->titleString(), "Thank you!");
  EXPECT_EQ(thanks->body(), "We appreciate your feedback.");
  EXPECT_EQ(thanks->urlString(), "https://example.test/more");
  // Closing takes away both the thank-you page and the survey, so nothing stays presented.
  ASSERT_TRUE(drive::tap(*thanks->closeButton()));
  drive::settle();
  EXPECT_EQ(shown(), "nothing");
  EXPECT_FALSE(pager->presentedViewController());
}

class ThankYouPage : public SurveyFixture {};

// With empty link text the stack holds only the title and body labels. The link view is never
// added, and the close button sits on the page's view outside the stack.
TEST_F(ThankYouPage, WithoutLinkTextOnlyTitleBodyAndCloseShow) {
  const auto page = PostSurveyViewController::make("Thanks", "Body", "", "https://example.test");
  EXPECT_EQ(page->stackView()->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{page->titleLabel(), page->bodyLabel()}));
  EXPECT_FALSE(page->urlTextView()->superview());
  EXPECT_EQ(page->closeButton()->superview(), page->view());
  EXPECT_EQ(page->closeButton()->title(), "CLOSE");
  EXPECT_EQ(page->navigationItem()->title(), "Survey");
  // The handler is called with no delegate set, only to show that the call goes through.
  page->closeButtonTapped();  // without a delegate nothing happens
}

TEST_F(ThankYouPage, TheLinkRunsOverTheWholeTextAndATapOpensItsAddress) {
  struct Case {
    const char* text;
    std::size_t utf16Length;
    const char* tapped;
  };
  const Case cases[] = {
      {"Tell us more", 12, "more"},
      {"Dí más 👍🏽", 11, "más"},
      {"👨‍👩‍👧 Café", 13, "Café"},
  };
  // Only https is openable in the fake application, so tapping the https link records the address.
  ui::Application::shared().setOpenableSchemes({"https"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto page =
        PostSurveyViewController::make("Thanks", "Body", c.text, "https://example.test/x");
    const auto& view = *page->urlTextView();
    ASSERT_EQ(page->stackView()->arrangedSubviews().back(), page->urlTextView());
    ASSERT_TRUE(view.attributedText());
    const auto runs = view.attributedText()->runs();
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].range.location, 0U);
    EXPECT_EQ(runs[0].range.length, c.utf16Length);
    EXPECT_EQ(runs[0].attributes.link, "https://example.test/x");
    EXPECT_FALSE(view.isEditable());
    EXPECT_EQ(view.accessibilityLabel(), c.text);
    // openedURLs is shared across cases, so the check counts one new entry instead of an absolute
    // size.
    const auto before = ui::Application::shared().openedURLs().size();
    EXPECT_TRUE(drive::tapLink(*page->urlTextView(), c.tapped));
    const auto opened = ui::Application::shared().openedURLs();
    ASSERT_EQ(opened.size(), before + 1);
    EXPECT_EQ(opened.back(), "https://example.test/x");
  }
}

// count walks the whole tree and adds up views and the constraints each holds. After two text-size
// changes both totals must match, so fonts are renewed in place without rebuilding. The title must
// grow, and the stack must still hold three views.
TEST_F(ThankYouPage, TraitChangesRenewTheFontsInTheSameViewsAndConstraints) {
  const auto page =
      PostSurveyViewController::make("Thanks", "Body", "Link", "https://example.test");
  const auto window = drive::makeKeyWindow(page);
  const auto count = [](const ui::View& root) {
    std::size_t views = 0;
    std::size_t constraints = 0;
    const std::function<void(const ui::View&)> walk = [&](const ui::View& view) {
      ++views;
      constraints += view.constraints().size();
      for (const auto& child : view.subviews()) walk(*child);
    };
    walk(root);
    return std::pair(views, constraints);
  };
  const auto before = count(*page->view());
  const auto titleSize = page->titleLabel()->font().pointSize();
  drive::setContentSizeCategory(ui::ContentSizeCategory::extraExtraLarge);
  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityLarge);
  EXPECT_EQ(count(*page->view()), before);
  EXPECT_GT(page->titleLabel()->font().pointSize(), titleSize);
  EXPECT_EQ(page->stackView()->arrangedSubviews().size(), 3U);
}

}  // namespace survey_outcome_test
}  // namespace halvoran::survey::testing
