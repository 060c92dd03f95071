// The assessment pager through the library's own store, effects and REST layer against the local
// service.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "FormPageFixture.h"
#include "forms/assessment/AssessmentsViewController.h"
#include "support/Layers.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/controllers/StyledNavigation.h"

namespace halvoran::forms {
namespace assessment_integration_test {

namespace drive = ui::test_support;
using form_page_fixture::Type;

// The service's patient signed in; a two-page assessment presented over the host's screen.
class AssessmentIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  // Starts the local service with `options` and signs its patient in, then, on the main thread,
  // presents a two-page form over a fresh root. Each fatal check stops before the next step uses a
  // service or session that failed, and callers check again because an ASSERT here only leaves
  // this helper.
  void open(testing_service::LocalService::Options options) {
    start(std::move(options));
    ASSERT_FALSE(HasFatalFailure());
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    onMain([this] {
      root_ = std::make_shared<ui::ViewController>();
      window_ = drive::makeKeyWindow(root_);
      auto tags = form_page_fixture::optionField(Type::multiSelect, "tags");
      // "tags" starts with "a" and "c" chosen, so the submitted body carries them without any tap
      // on the options.
      tags.value = model::PrefillValue{std::nullopt, std::vector<std::string>{"a", "c"}};
      model::ActionMessages form;
      form.name = "phq_2";
      form.header = "Check-in";
      auto made = std::make_shared<model::ActionMessages::Form>();
      // Page one holds only the required "mood" text; page two holds a hidden "source" prefilled
      // with "app", the tags, and the required "notes" text area, which the submission test
      // expects to receive the second answer.
      made->screens = {
          form_page_fixture::screenOf({form_page_fixture::field(Type::text, "mood", true)}, {}),
          form_page_fixture::screenOf(
              {form_page_fixture::field(Type::hidden, "source", false, "app"), tags,
               form_page_fixture::field(Type::textArea, "notes", true)},
              {})};
      form.form = std::move(made);
      pager_ = AssessmentsViewController::make(std::move(form), false);
      root_->present(uikit::styled(pager_), false);
    });
  }
  // Types into the shown page's field `i`, a text input or a text area.
  void answer(std::size_t i, const std::string& text) {
    // The shown page is the page view controller's first child, so `i` indexes that page's field
    // views.
    const auto& shown = pager_->pageViewController()->viewControllers().at(0);
    const auto& view =
        std::static_pointer_cast<AssessmentScreenViewController>(shown)->page().fieldViews().at(i);
    // A text input is tried first; anything else must be a text area or the ASSERT ends this call.
    if (const auto input = std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(view)) {
      ASSERT_TRUE(drive::focus(*input->textField()));
      drive::type(*input->textField(), text);
    } else {
      const auto area = std::dynamic_pointer_cast<ActionMessageTextAreaFieldView>(view);
      ASSERT_TRUE(area);
      ASSERT_TRUE(drive::focus(*area->textView()));
      drive::type(*area->textView(), text);
    }
    // Editing is ended in the window once typing is done, before the caller taps NEXT or SUBMIT.
    drive::endEditing(*window_);
  }
  void answerBothPages() {
    // A failed ASSERT in `answer` or a tap only leaves this lambda, so the tests check
    // `HasFatalFailure` or what the service received afterwards.
    onMain([this] {
      answer(0, "fine");
      ASSERT_TRUE(drive::tap(*pager_->nextButton()));
      answer(1, "slept well");
      ASSERT_TRUE(drive::tap(*pager_->submitButton()));
    });
  }
  // Keeps only the POSTs to this form's submission path, in the order the service received them,
  // each body parsed as JSON.
  std::vector<boost::json::value> submissions() const {
    std::vector<boost::json::value> bodies;
    for (const auto& request : service_->received()) {
      if (request.method == "POST" &&
          request.path == "/api/sdk/v2/action_messages/phq_2/submissions") {
        bodies.push_back(boost::json::parse(request.bodyText()));
      }
    }
    return bodies;
  }

  ui::ViewControllerPtr root_;
  std::shared_ptr<AssessmentsViewController> pager_;
};

TEST_F(AssessmentIntegrationTest, SubmitPostsBothPagesAndCloses) {
  open({});
  ASSERT_FALSE(HasFatalFailure());
  answerBothPages();
  // The pager leaving the root is what a successful submission looks like from the screen.
  ASSERT_TRUE(eventually([this] { return !root_->presentedViewController(); }));
  const auto bodies = submissions();
  ASSERT_EQ(bodies.size(), 1U);
  EXPECT_EQ(bodies[0], boost::json::parse(R"({"form_data":{"mood":"fine","notes":"slept well",
      "source":"app","tags":["a","c"]}})"));
}

TEST_F(AssessmentIntegrationTest, AFailedSubmissionKeepsThePagerAndSubmitSendsAgain) {
  // These options make the service fail the POST to the submissions path.
  open({{{"POST", "action_messages/phq_2/submissions"}}, std::nullopt});
  ASSERT_FALSE(HasFatalFailure());
  answerBothPages();
  // Waits for the one failed POST and for SUBMIT to stop loading and come back on, so it can be
  // tapped again.
  ASSERT_TRUE(eventually([this] {
    return submissions().size() == 1 && !pager_->submitButton()->loading() &&
           pager_->submitButton()->isEnabled();
  }));
  onMain([this] {
    EXPECT_TRUE(root_->presentedViewController());
    // All four answers survive the failure: mood, source, tags and notes.
    EXPECT_EQ(pager_->assessmentResults().size(), 4U);
    ASSERT_TRUE(drive::tap(*pager_->submitButton()));
  });
  EXPECT_TRUE(eventually([this] { return submissions().size() == 2; }));
  // The retry sends the same body as the failed attempt.
  EXPECT_EQ(submissions().at(0), submissions().at(1));
}

}  // namespace assessment_integration_test
}  // namespace halvoran::forms
