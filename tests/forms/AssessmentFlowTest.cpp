#include <gtest/gtest.h>

#include "AssessmentFixture.h"
#include "core/state/conversation/EventStreamState.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/PageViewController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {
namespace assessment_flow_test {

using namespace assessment_fixture;

// What a page told its delegate, one line per report: "value:NAME=TEXT", "add:NAME=TEXT",
// "remove:NAME=TEXT", "pharmacy".
class RecordingPager final : public AssessmentScreenViewControllerDelegate {
 public:
  void updateValue(const std::string& name, const std::optional<std::string>& value) override {
    reports.push_back("value:" + name + "=" + value.value_or("<none>"));
  }
  void addSelection(const std::string& name, const std::string& value) override {
    reports.push_back("add:" + name + "=" + value);
  }
  void removeSelection(const std::string& name, const std::string& value) override {
    reports.push_back("remove:" + name + "=" + value);
  }
  void openPharmacySearch(std::shared_ptr<PharmacySelectSearchDelegate>) override {
    reports.push_back("pharmacy");
  }
  std::vector<std::string> reports;
};

Field listPrefilled(Type type, std::string name, std::vector<std::string> values) {
  auto made = form_page_fixture::optionField(type, std::move(name));
  made.value = model::PrefillValue{std::nullopt, std::move(values)};
  return made;
}

// ---- the page

// A page reports its prefills when its view loads: texts as they came (a date too), lists element
// by element, "hidden" without a view; a signature gets no view, and the empty text is passed on.
TEST(AssessmentPageTest, ReportsPrefillsWhenBuilt) {
  const drive::UiEnvironment env;
  auto date = form_page_fixture::field(Type::date, "when", false, "2024-03-05T10:20:30Z");
  auto page = AssessmentScreenViewController::make(
      screenOf({form_page_fixture::field(Type::hidden, "source", true, "abc"),
                listPrefilled(Type::multiSelect, "m", {"a", "b"}), date,
                form_page_fixture::field(Type::signature, "sig", false, "x"),
                form_page_fixture::field(Type::text, "empty", false, ""),
                form_page_fixture::field(Type::text, "plain")}),
      "Please answer");
  const auto pager = std::make_shared<RecordingPager>();
  page->setDelegate(pager);
  EXPECT_TRUE(pager->reports.empty()) << "nothing before the view loads";
  const auto window = drive::makeKeyWindow(page);
  drive::settle();
  EXPECT_EQ(pager->reports,
            (std::vector<std::string>{"value:source=abc", "add:m=a", "add:m=b",
                                      "value:when=2024-03-05T10:20:30Z", "value:empty="}));
  // multi-select, date and two text inputs; no view for "hidden" or the signature.
  EXPECT_EQ(page->page().fieldViews().size(), 4U);
  EXPECT_EQ(page->page().topBodyLabel()->text(), "Please answer");
  EXPECT_FALSE(page->page().requiredFieldsLabel()->superview()) << "the only required one hides";
  EXPECT_FALSE(page->view()->backgroundColor());
  EXPECT_FALSE(page->navigationItem()->title());
}

// Every field view's report reaches the delegate unchanged; without a delegate it is dropped.
TEST(AssessmentPageTest, ForwardsReportsUnchanged) {
  const drive::UiEnvironment env;
  auto page = AssessmentScreenViewController::make(screenOf({}), std::nullopt);
  const auto pager = std::make_shared<RecordingPager>();
  page->textInputChanged("a", "1");
  page->setDelegate(pager);
  page->textInputChanged("t", std::nullopt);
  page->textAreaChanged("ta", "x");
  page->selectOptionSelected("s", "o");
  page->dateSelected("d", "2024");
  page->radioOptionSelected("r", "");
  page->pharmacyFieldValueChanged("p", "7");
  page->multiSelectOptionSelected("m", "a");
  page->multiSelectOptionDeselected("m", "a");
  page->openPharmacySearch(nullptr);
  EXPECT_EQ(pager->reports, (std::vector<std::string>{"value:t=<none>", "value:ta=x", "value:s=o",
                                                      "value:d=2024", "value:r=", "value:p=7",
                                                      "add:m=a", "remove:m=a", "pharmacy"}));
}

// ---- prefills through the pager

using AssessmentFlowTest = AssessmentTest;

// A hidden prefill is held once its page is built (the second page: after NEXT); the empty
// prefill holds nothing.
TEST_F(AssessmentFlowTest, HiddenPrefillIsHeldOnceItsPageIsBuilt) {
  open(assessmentOf({screenOf({form_page_fixture::field(Type::hidden, "blank", false, ""),
                               form_page_fixture::field(Type::text, "q0")}),
                     screenOf({form_page_fixture::field(Type::hidden, "source", false, "abc")})}));
  EXPECT_TRUE(pager_->assessmentResults().empty());
  ASSERT_TRUE(drive::tap(*pager_->nextButton()));
  EXPECT_EQ(pager_->assessmentResults(), (FormModel::Answers{{"source", "abc"}}));
  EXPECT_TRUE(pager_->submitButton()->isEnabled());
}

// A pharmacy field has its view on a page: its matching prefill is held once, as the view reports
// it; a pharmacy added on one page is offered by the same field on a later page.
TEST_F(AssessmentFlowTest, PharmacyFieldsShareTheAddedPharmaciesAcrossPages) {
  auto pharmacyOn = [](std::optional<std::string> prefill) {
    auto made = form_page_fixture::optionField(Type::pharmacySelect, "rx", true);
    if (prefill) made.value = model::PrefillValue{std::move(prefill), std::nullopt};
    return made;
  };
  open(assessmentOf({screenOf({pharmacyOn("b")}), screenOf({pharmacyOn(std::nullopt)})}));
  const auto first = std::dynamic_pointer_cast<ActionMessagePharmacySelectFieldView>(
      pager_->pages()[0]->page().fieldViews().at(0));
  ASSERT_TRUE(first);
  EXPECT_EQ(pager_->assessmentResults(), (FormModel::Answers{{"rx", "b"}}));
  EXPECT_TRUE(pager_->nextButton()->isEnabled());

  model::Pharmacies::Pharmacy found{.id = "77",
                                    .addressLine1 = "1 Main St",
                                    .addressLine2 = std::nullopt,
                                    .city = "albany",
                                    .name = "Corner Drug",
                                    .specialties = {},
                                    .state = "ny",
                                    .zipcode = "12207"};
  ASSERT_TRUE(first->didChoosePharmacy(found));
  EXPECT_EQ(pager_->assessmentResults(), (FormModel::Answers{{"rx", "77"}}));
  ASSERT_TRUE(drive::tap(*pager_->nextButton()));
  const auto second = std::dynamic_pointer_cast<ActionMessagePharmacySelectFieldView>(
      pager_->pages()[1]->page().fieldViews().at(0));
  ASSERT_TRUE(second);
  ASSERT_EQ(second->options().size(), 4U);
  EXPECT_EQ(second->options()[0].value, "77");
  EXPECT_EQ(pager_->assessmentResults(), (FormModel::Answers{{"rx", "77"}}));
}

// A page whose required, named field gets no view can never be answered: SUBMIT stays off.
TEST_F(AssessmentFlowTest, RequiredSignatureKeepsSubmitOff) {
  open(assessmentOf({screenOf({form_page_fixture::field(Type::signature, "sig", true),
                               form_page_fixture::field(Type::text, "q0")})}));
  answer("typed");
  EXPECT_FALSE(pager_->submitButton()->isEnabled());
  EXPECT_TRUE(pager_->pages()[0]->page().requiredFieldsLabel()->superview());
}

// ---- Cancel

// No answers: closed at once, no event. Answers (a prefill counts): the question; "Cancel" keeps
// everything, "OK" closes and sends "exit_action".
TEST_F(AssessmentFlowTest, CancelAsksOnlyWhenAnswersWouldBeLost) {
  open(assessmentOf({requiredTextScreen("q0"), requiredTextScreen("q1")}));
  auto cancel = pager_->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(drive::tap(*cancel));
  drive::settle();
  EXPECT_FALSE(root_->presentedViewController());
  EXPECT_FALSE(drive::presentedAlert());
  EXPECT_TRUE(events_->events.empty());

  open(assessmentOf({requiredTextScreen("q0", "given"), requiredTextScreen("q1")}));
  cancel = pager_->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(drive::tap(*cancel));
  drive::settle();
  auto alert = drive::presentedAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Are you sure you want to exit this assessment?");
  EXPECT_EQ(alert->message(), "Your progress will be lost if you close this modal.");
  ASSERT_EQ(alert->actions().size(), 2U);
  EXPECT_EQ(alert->actions()[0]->style(), ui::AlertActionStyle::cancel);
  ASSERT_TRUE(drive::tapAlertAction("Cancel"));
  drive::settle();
  EXPECT_TRUE(root_->presentedViewController());
  EXPECT_EQ(pager_->assessmentResults().size(), 1U);
  EXPECT_TRUE(events_->events.empty());

  ASSERT_TRUE(drive::tap(*cancel));
  drive::settle();
  ASSERT_TRUE(drive::tapAlertAction("OK"));
  drive::settle();
  EXPECT_FALSE(root_->presentedViewController());
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"exit_action"}));
}

// ---- submission

// The body: "form_data" with every page's answers (lists as arrays), and "stream_id" (empty
// without an open stream) only when asked for.
TEST_F(AssessmentFlowTest, SubmitPostsTheAnswersAsJson) {
  for (const bool sendStream : {false, true}) {
    SCOPED_TRACE(sendStream);
    open(assessmentOf({requiredTextScreen("q0"),
                       screenOf({listPrefilled(Type::multiSelect, "m", {"a", "b"})})}),
         sendStream);
    answer("first");
    ASSERT_TRUE(drive::tap(*pager_->nextButton()));
    rig_.session->script(testing_net::httpAnswer(200, "{}"));
    ASSERT_TRUE(drive::tap(*pager_->submitButton()));
    drive::settle();
    const auto posts = submissions();
    ASSERT_EQ(posts.size(), sendStream ? 2U : 1U);
    EXPECT_TRUE(posts.back().starts_with("POST action_messages/intake/submissions "))
        << posts.back();
    const auto expected = sendStream
                              ? R"({"stream_id":"","form_data":{"m":["a","b"],"q0":"first"}})"
                              : R"({"form_data":{"m":["a","b"],"q0":"first"}})";
    EXPECT_EQ(submissionBody(posts.size() - 1), boost::json::parse(expected));
  }
}

// Success: the HUD comes and goes, the pager is dismissed, then the refresh delegate hears.
TEST_F(AssessmentFlowTest, SuccessDismissesThenRefreshes) {
  open(assessmentOf({requiredTextScreen("q0")}));
  answer("yes");
  rig_.session->script(testing_net::httpAnswer(200, "{}"));
  ASSERT_TRUE(drive::tap(*pager_->submitButton()));
  EXPECT_TRUE(pager_->submitButton()->loading());
  pager_->submitButton()->sendActions(ui::touchUpInside);  // a second tap meanwhile
  drive::settle();
  EXPECT_EQ(submissions().size(), 1U);
  EXPECT_FALSE(root_->presentedViewController());
  EXPECT_EQ(heard_->refreshes, 1);
  EXPECT_TRUE(heard_->dismissedFirst);
  EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss"}));
}

// Failure: the pager stays with every answer, SUBMIT leaves its loading state and sends again.
TEST_F(AssessmentFlowTest, FailureKeepsEverythingAndSubmitWorksAgain) {
  open(assessmentOf({requiredTextScreen("q0")}));
  answer("yes");
  rig_.session->script(testing_net::httpAnswer(500, R"({"error":"down"})"));
  ASSERT_TRUE(drive::tap(*pager_->submitButton()));
  drive::settle();
  EXPECT_TRUE(root_->presentedViewController());
  EXPECT_EQ(pager_->assessmentResults(), (FormModel::Answers{{"q0", "yes"}}));
  EXPECT_FALSE(pager_->submitButton()->loading());
  EXPECT_TRUE(pager_->submitButton()->isEnabled());
  EXPECT_EQ(heard_->refreshes, 0);
  EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss"}));
  rig_.session->script(testing_net::httpAnswer(200, "{}"));
  ASSERT_TRUE(drive::tap(*pager_->submitButton()));
  drive::settle();
  EXPECT_EQ(submissions().size(), 2U);
  EXPECT_EQ(heard_->refreshes, 1);
}

// A text still being typed when SUBMIT is tapped is part of the answers sent.
TEST_F(AssessmentFlowTest, TextBeingTypedIsSent) {
  open(assessmentOf({screenOf({form_page_fixture::field(Type::text, "q0")})}));
  const auto field = textField();
  ASSERT_TRUE(drive::focus(*field));
  drive::type(*field, "still typing");
  rig_.session->script(testing_net::httpAnswer(200, "{}"));
  ASSERT_TRUE(drive::tap(*pager_->submitButton()));
  drive::settle();
  EXPECT_EQ(submissionBody(0), boost::json::parse(R"({"form_data":{"q0":"still typing"}})"));
}

// Without a name SUBMIT sends nothing and shows nothing.
TEST_F(AssessmentFlowTest, NoNameSendsNothing) {
  open(assessmentOf({screenOf({})}, std::nullopt));
  ASSERT_TRUE(pager_->submitButton()->isEnabled());
  ASSERT_TRUE(drive::tap(*pager_->submitButton()));
  drive::settle();
  EXPECT_TRUE(submissions().empty());
  EXPECT_TRUE(hud_->calls.empty());
  EXPECT_FALSE(pager_->submitButton()->loading());
}

// ---- analytics

// NEXT and BACK send the click of the page left; with no open stream the patient counts as a
// dependent and the stream id is empty.
TEST_F(AssessmentFlowTest, NavigationSendsTheClickOfThePageLeft) {
  open(assessmentOf(
      {requiredTextScreen("q0", "a"), requiredTextScreen("q1", "b"), requiredTextScreen("q2")}));
  ASSERT_TRUE(drive::tap(*pager_->nextButton()));
  ASSERT_TRUE(drive::tap(*pager_->nextButton()));
  ASSERT_TRUE(drive::tap(*pager_->previousButton()));
  ASSERT_EQ(events_->events.size(), 3U);
  const auto metadata = [this](std::size_t i) { return events_->events[i].at("metadata"); };
  EXPECT_EQ(metadata(1), boost::json::parse(R"({"page_name":"action_message_screen_2",
      "click_type":"intake","patient_type":"dependent","stream_id":"","button_type":"next"})"));
  EXPECT_EQ(metadata(2).at("page_name"), "action_message_screen_3");
  EXPECT_EQ(metadata(2).at("button_type"), "previous");
  EXPECT_EQ(eventNames(), std::vector<std::string>(3, "product_patient_instream_click"));
  EXPECT_TRUE(pager_->isDependent());
  EXPECT_EQ(pager_->currentPageNumberText(), "2");
}

// With an open stream: its id and encounter, and the patient type by whose stream it is.
class AssessmentStreamTest : public AssessmentTest,
                             public ::testing::WithParamInterface<std::int64_t> {
 protected:
  AssessmentStreamTest() : AssessmentTest(stateWithStream(GetParam())) {}
  static App::State stateWithStream(std::int64_t streamPatient) {
    auto state = halvoran::test_support::signedIn(halvoran::test_support::makePatient(101));
    state.activeStream =
        EventStream::State(halvoran::test_support::makeStream("stream-1", streamPatient));
    return state;
  }
};

TEST_P(AssessmentStreamTest, EventsNameTheOpenStream) {
  const bool own = GetParam() == 101;
  open(assessmentOf({requiredTextScreen("q0", "a"), requiredTextScreen("q1", "b")}), true);
  ASSERT_TRUE(drive::tap(*pager_->nextButton()));
  ASSERT_TRUE(drive::tap(*pager_->navigationItem()->leftBarButtonItem()));
  drive::settle();
  ASSERT_TRUE(drive::tapAlertAction("OK"));
  drive::settle();
  ASSERT_EQ(events_->events.size(), 2U);
  EXPECT_EQ(events_->events[0].at("metadata").at("patient_type"), own ? "patient" : "dependent");
  EXPECT_EQ(events_->events[1],
            boost::json::parse(std::string(R"({"event_name":"exit_action","metadata":{
      "page_name":"action_message_screen_2","patient_type":")") +
                               (own ? "patient" : "dependent") +
                               R"(","activity_type":"intake",
      "activation_type":"exit_action_message","stream_id":"stream-1",
      "encounter_id":"enc-stream-1"}})"));
  EXPECT_EQ(pager_->isDependent(), !own);
}

TEST_P(AssessmentStreamTest, SubmissionNamesTheOpenStream) {
  open(assessmentOf({requiredTextScreen("q0", "a")}), true);
  rig_.session->script(testing_net::httpAnswer(200, "{}"));
  ASSERT_TRUE(drive::tap(*pager_->submitButton()));
  drive::settle();
  EXPECT_EQ(submissionBody(0),
            boost::json::parse(R"({"stream_id":"stream-1","form_data":{"q0":"a"}})"));
}

INSTANTIATE_TEST_SUITE_P(OwnAndDependentStream, AssessmentStreamTest, ::testing::Values(101, 202));

// ---- page controls

// The pager styles its own dots only: a page view controller elsewhere and a page control outside
// any keep their looks, and neither appearance registry changes.
TEST_F(AssessmentFlowTest, StylesOnlyItsOwnPageControl) {
  open(assessmentOf({requiredTextScreen("q0"), requiredTextScreen("q1")}));
  const auto dots = pager_->pageViewController()->pageControl();
  ASSERT_TRUE(dots);
  EXPECT_EQ(dots->pageIndicatorTintColor(), uikit::Styles::color(uikit::Styles::Color::border));
  EXPECT_EQ(dots->currentPageIndicatorTintColor(),
            uikit::Styles::color(uikit::Styles::Color::text));
  EXPECT_FALSE(dots->isUserInteractionEnabled());
  EXPECT_EQ(dots->numberOfPages(), 2U);

  const auto& general = ui::PageControl::appearance();
  const auto& contained = ui::PageControl::appearanceWhenContainedInPageViewController();
  for (const auto* registry : {&general, &contained}) {
    EXPECT_FALSE(registry->pageIndicatorTintColor);
    EXPECT_FALSE(registry->currentPageIndicatorTintColor);
    EXPECT_FALSE(registry->isUserInteractionEnabled);
  }
  // Another pager of the host, built after this one.
  class TwoPages final : public ui::PageViewControllerDataSource {
   public:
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
  const auto source = std::make_shared<TwoPages>();
  const auto other = std::make_shared<ui::PageViewController>();
  other->setDataSource(source);
  other->setViewControllers({std::make_shared<ui::ViewController>()},
                            ui::PageViewControllerNavigationDirection::forward, false);
  ASSERT_TRUE(other->pageControl());
  EXPECT_FALSE(other->pageControl()->pageIndicatorTintColor());
  EXPECT_FALSE(other->pageControl()->currentPageIndicatorTintColor());
  EXPECT_TRUE(other->pageControl()->isUserInteractionEnabled());
  ui::PageControl outside;
  outside.applyAppearance(false);
  EXPECT_FALSE(outside.pageIndicatorTintColor());
  EXPECT_TRUE(outside.isUserInteractionEnabled());
}

}  // namespace assessment_flow_test
}  // namespace halvoran::forms
