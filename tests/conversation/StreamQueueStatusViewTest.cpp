/*
 * Unit tests for StreamQueueStatusView, built on the OnboardingTest fixture with its scripted
 * session, analytics recorder and fake screen. The helpers build a "stream-1" stream with a chosen
 * patient and visit look, plus a QueueStatus with a chosen headline and body. Each test configures
 * the panel, then checks which subviews show, the colours, the button's title and binding, the
 * accessibility posts and the requests sent. The two-argument configure applies a queue status,
 * and the one-argument form switches to the onboarding cards. Answers must be scripted on session_
 * in the order requests go out; sent() reads them back in short "METHOD path body" form.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OnboardingFixture.h"
#include "conversation/panels/StreamQueueStatusView.h"
#include "conversation/subscriber/SubscriberIDCaptureViewController.h"
#include "model/Customer.h"
#include "platform/ui/app/Accessibility.h"
#include "platform/ui/control/TextField.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/model/Fixtures.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::conversation {
namespace queue_status_view_test {

using Status = model::QueueStatus::Status;
using test_support::lightAndDark;
using test_support::OnboardingTest;
using testing_net::httpAnswer;
using uikit::Styles;
namespace drive = ui::test_support;

// The button's two titles: exit for the waiting statuses, and verify only for subscriberVerify, as
// the case table below lays out.
const std::string kExit = "EXIT QUEUE";
const std::string kVerify = "VERIFY INSURANCE";
// The two requests an End Session sends, in sent()'s short form; the cancel always comes first and
// the stream fetch second.
const std::string kCancelPut = R"(PUT encounters/enc-stream-1 {"state":"canceled"})";
const std::string kStreamGet = "GET streams/stream-1";

model::QueueStatus queueStatus(Status status, std::string headline = "You are in line",
                               std::string body = "Call 555-123-4567 for help.") {
  // Only status, headline and body are set; every other QueueStatus field keeps its default.
  model::QueueStatus q;
  q.status = status;
  q.headline = std::move(headline);
  q.body = std::move(body);
  return q;
}

// Stream "stream-1"; its patient is `patientId`, its visit `look`.
model::MembershipStream stream(
    std::int64_t patientId = 101,
    halvoran::test_support::EncounterLook look = halvoran::test_support::EncounterLook::waiting) {
  // Dereferences what makeStream gives so that each caller holds its own copy, which tests then
  // edit, such as the plan's action message name.
  return *halvoran::test_support::makeStream("stream-1", patientId, look);
}

model::MembershipStream streamWithoutVisit() {
  // EncounterLook::none leaves the stream without a visit, which disables exit.
  return stream(101, halvoran::test_support::EncounterLook::none);
}

class StreamQueueStatusViewTest : public OnboardingTest {
 protected:
  // Every fixture panel reports to screen_, whose locationSet and captures the tests read
  // afterwards.
  StreamQueueStatusViewTest() { panel_->setDelegate(screen_); }

  // Taps the panel's button and runs the queues.
  bool tapButton() {
    const bool tapped = drive::tap(*panel_->button());
    // A tap's effects run on queued work, so the queues are pumped before anything is checked; the
    // tap result says whether the button accepted it.
    drive::pump();
    return tapped;
  }

  // Exits the queue of a waiting visit, answering the cancel with `cancelAnswer`.
  void endSession(net::DataResult cancelAnswer) {
    panel_->configure(stream(), queueStatus(Status::unassigned));
    // Answers are used in scripted order: first the cancel PUT, then the stream GET that follows
    // whatever the cancel returned.
    session_->script(std::move(cancelAnswer));
    session_->script(httpAnswer(200, std::string(fixtures::kStream)));
    ASSERT_TRUE(tapButton());
    ASSERT_TRUE(drive::tapAlertAction("End Session"));
    // Lets the confirm's requests and their answers run through before the caller reads sent() or
    // the button.
    drive::settle();
  }

  // Made once per test with the fixture's analytics recorder; the table tests build their own
  // panels so that one case's binding can't carry into the next.
  const std::shared_ptr<StreamQueueStatusView> panel_ = StreamQueueStatusView::make(analytics_);
};

TEST_F(StreamQueueStatusViewTest, StartsWithBothCardsHiddenEmptyTextsAndTheExitTitle) {
  EXPECT_TRUE(panel_->preEncounterActionMessageView()->isHidden());
  EXPECT_TRUE(panel_->stateSelectionView()->isHidden());
  EXPECT_EQ(panel_->headline()->text().value_or(""), "");
  EXPECT_EQ(panel_->body()->text(), "");
  EXPECT_EQ(panel_->button()->title(), kExit);
  EXPECT_FALSE(panel_->buttonClosure());
  EXPECT_FALSE(panel_->isDependent().has_value());
  // Before any configure the button has the exit title, no closure bound and a dark background,
  // and isDependent is unset.
  EXPECT_EQ(panel_->button()->background().hexString(), "#1A1A1A");
  const std::vector<std::shared_ptr<ui::View>> order{
      panel_->preEncounterActionMessageView(), panel_->stateSelectionView(), panel_->headline(),
      panel_->body(), panel_->buttonContainerView()};
  // Stack order from top to bottom: the two onboarding cards, the headline, the body, then the
  // button's container.
  EXPECT_EQ(panel_->stackView()->arrangedSubviews(), order);
  EXPECT_EQ(panel_->body()->dataDetectorTypes(),
            ui::dataDetectorPhoneNumber | ui::dataDetectorLink | ui::dataDetectorAddress);
  EXPECT_FALSE(panel_->body()->isEditable());
}

TEST_F(StreamQueueStatusViewTest, EachStatusChoosesItsBodyColourAndButton) {
  struct Case {
    Status status;
    bool bodyShown;
    Styles::Color background;
    bool buttonShown;
    std::string title;
    bool enabled;
    bool bound;
  };
  // Only unassigned and subscriberVerify show the button and bind a closure. subscriberVerify
  // alone hides the body, uses the error colour and takes the verify title.
  const std::vector<Case> cases{
      {Status::assigned, true, Styles::Color::assigned, false, kExit, true, false},
      {Status::offHours, true, Styles::Color::offHours, false, kExit, true, false},
      {Status::preAssigned, true, Styles::Color::preAssigned, false, kExit, true, false},
      {Status::unassigned, true, Styles::Color::unassigned, true, kExit, true, true},
      {Status::subscriberVerify, false, Styles::Color::error, true, kVerify, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    // A fresh panel per case, because configure leaves an earlier binding in place when the button
    // is hidden, as the next test shows.
    const auto panel = StreamQueueStatusView::make(analytics_);
    panel->configure(stream(), queueStatus(c.status, "Headline", "<b>as sent</b>"));
    EXPECT_TRUE(panel->preEncounterActionMessageView()->isHidden());
    EXPECT_TRUE(panel->stateSelectionView()->isHidden());
    EXPECT_FALSE(panel->headline()->isHidden());
    EXPECT_EQ(panel->headline()->text(), "Headline");
    EXPECT_EQ(panel->body()->text(), "<b>as sent</b>") << "shown as the service sends it";
    EXPECT_EQ(!panel->body()->isHidden(), c.bodyShown);
    EXPECT_EQ(lightAndDark(panel->backgroundColor()), lightAndDark(c.background));
    EXPECT_EQ(!panel->buttonContainerView()->isHidden(), c.buttonShown);
    EXPECT_EQ(panel->button()->title(), c.title);
    EXPECT_EQ(panel->button()->isEnabled(), c.enabled);
    EXPECT_EQ(static_cast<bool>(panel->buttonClosure()), c.bound);
    EXPECT_EQ(panel->streamId(), "stream-1");
  }
}

TEST_F(StreamQueueStatusViewTest, StatusesThatHideTheButtonKeepWhatItIsBoundTo) {
  for (const auto status : {Status::assigned, Status::offHours, Status::preAssigned}) {
    SCOPED_TRACE(static_cast<int>(status));
    // Binding the exit through unassigned first shows that a status hiding the button keeps that
    // closure, so buttonAction still opens the exit alert.
    panel_->configure(stream(), queueStatus(Status::unassigned));
    panel_->configure(stream(), queueStatus(status));
    ASSERT_TRUE(panel_->buttonClosure());
    panel_->buttonAction();
    drive::pump();
    const auto alert = drive::presentedAlert();
    ASSERT_TRUE(alert) << "still the exit of the waiting visit";
    // Cancelling dismisses without sending, so the next round starts from no alert.
    ASSERT_TRUE(drive::tapAlertAction(*alert, "Cancel"));
    drive::settle();
  }
}

TEST_F(StreamQueueStatusViewTest, ExitQueueWithoutAWaitingVisitIsDisabledAndRunsNothing) {
  panel_->configure(stream(), queueStatus(Status::unassigned));
  ASSERT_TRUE(panel_->buttonClosure());
  ASSERT_TRUE(panel_->button()->isEnabled());

  // Same unassigned status but no visit: the button stays visible with the exit title, yet it is
  // disabled and unbound, so neither a tap nor a direct buttonAction alerts or sends.
  panel_->configure(streamWithoutVisit(), queueStatus(Status::unassigned));
  EXPECT_FALSE(panel_->buttonContainerView()->isHidden());
  EXPECT_EQ(panel_->button()->title(), kExit);
  EXPECT_FALSE(panel_->button()->isEnabled());
  EXPECT_FALSE(panel_->buttonClosure()) << "the earlier visit's exit is gone";
  EXPECT_FALSE(tapButton());
  panel_->buttonAction();
  drive::pump();
  EXPECT_FALSE(drive::presentedAlert());
  EXPECT_TRUE(sent().empty());

  // Binding follows the visit on every configure, so a waiting visit rebinds it.
  panel_->configure(stream(), queueStatus(Status::unassigned));
  EXPECT_TRUE(panel_->button()->isEnabled()) << "a new waiting visit can be left again";
  EXPECT_TRUE(panel_->buttonClosure());
}

TEST_F(StreamQueueStatusViewTest, OnboardingShowsTheCardThePlanAsksForAndHidesTheStatus) {
  // Status parts are shown first so the onboarding configure below must hide each of them and
  // reset the background.
  panel_->configure(stream(), queueStatus(Status::subscriberVerify));
  auto withQuestions = stream();
  // A plan naming a pre-encounter action message makes the panel show that card, with the name
  // passed on.
  withQuestions.plan.preEncounterActionMessageName = "pre_visit_intake";
  panel_->configure(withQuestions);
  EXPECT_FALSE(panel_->preEncounterActionMessageView()->isHidden());
  EXPECT_EQ(panel_->preEncounterActionMessageView()->actionMessageName(), "pre_visit_intake");
  EXPECT_TRUE(panel_->stateSelectionView()->isHidden());
  EXPECT_TRUE(panel_->headline()->isHidden());
  EXPECT_TRUE(panel_->body()->isHidden());
  EXPECT_TRUE(panel_->buttonContainerView()->isHidden());
  EXPECT_EQ(lightAndDark(panel_->backgroundColor()), lightAndDark(Styles::Color::background));
  EXPECT_EQ(panel_->streamId(), "stream-1");
  // The signed-in patient is 101 and so is this stream's, so this is false rather than unset.
  EXPECT_EQ(panel_->isDependent(), false);

  // Without that name the state selection card shows; the action card shown earlier is not hidden
  // by this configure.
  panel_->configure(stream());
  EXPECT_FALSE(panel_->stateSelectionView()->isHidden());
  EXPECT_EQ(panel_->stateSelectionView()->streamId(), "stream-1");
  EXPECT_FALSE(panel_->preEncounterActionMessageView()->isHidden())
      << "the card it did not choose keeps its visibility";
  EXPECT_EQ(panel_->preEncounterActionMessageView()->delegate(), panel_);
  EXPECT_EQ(panel_->stateSelectionView()->delegate(), panel_);
  EXPECT_EQ(panel_->streamInfoDelegate(), screen_);
}

TEST_F(StreamQueueStatusViewTest, TheStreamOfAnotherPatientIsADependents) {
  struct Case {
    const char* name;
    bool signedIn;
    std::int64_t streamPatient;
    bool dependent;
  };
  // Dependent means someone is signed in and the stream's patient is not them. 101 is the
  // signed-in patient and 202 another, and with nobody signed in the answer is false.
  for (const auto& c : {Case{"own stream", true, 101, false}, Case{"a child's", true, 202, true},
                        Case{"nobody signed in", false, 202, false}}) {
    SCOPED_TRACE(c.name);
    restart(nullptr, c.signedIn);
    panel_->configure(stream(c.streamPatient), queueStatus(Status::assigned));
    EXPECT_EQ(panel_->isDependent(), c.dependent);
    // Both configure forms set isDependent the same way.
    panel_->configure(stream(c.streamPatient));
    EXPECT_EQ(panel_->isDependent(), c.dependent);
  }
}

TEST_F(StreamQueueStatusViewTest, ANewHeadlineIsAnnouncedOnceAndAnEmptyOneNever) {
  // An empty headline posts no announcement.
  panel_->configure(stream(), queueStatus(Status::unassigned, ""));
  EXPECT_TRUE(ui::Accessibility::posts().empty());

  panel_->configure(stream(), queueStatus(Status::unassigned, "You are next"));
  // Repeating a headline posts nothing more, because the panel keeps the last text it announced.
  panel_->configure(stream(), queueStatus(Status::unassigned, "You are next"));
  auto posts = ui::Accessibility::posts();
  ASSERT_EQ(posts.size(), 1U);
  EXPECT_EQ(posts[0].notification, ui::AccessibilityNotification::layoutChanged);
  EXPECT_EQ(posts[0].element.lock(), panel_->headline());
  EXPECT_EQ(panel_->lastAccessibilitySent(), "You are next");

  // An empty headline still posts nothing, and a different non-empty one posts a second
  // announcement, two in all.
  panel_->configure(stream(), queueStatus(Status::assigned, ""));
  panel_->configure(stream(), queueStatus(Status::assigned, "A provider joined"));
  EXPECT_EQ(ui::Accessibility::posts().size(), 2U);
}

TEST_F(StreamQueueStatusViewTest, ExitQueueClosesTheKeyboardAndAsksFirst) {
  // A focused text field on the screen lets the test see the exit tap resign the keyboard before
  // the alert shows.
  const auto field = std::make_shared<ui::TextField>();
  screen_->controller->view()->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());
  screen_->locationSet = true;
  panel_->configure(stream(), queueStatus(Status::unassigned));

  ASSERT_TRUE(tapButton());
  EXPECT_FALSE(field->isFirstResponder());
  const auto alert = drive::presentedAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Exit Queue?");
  EXPECT_EQ(alert->message(),
            "By exiting the queue, you will lose your place in line and end your session.");
  ASSERT_EQ(alert->actions().size(), 2U);
  EXPECT_EQ(alert->actions()[0]->title(), "Cancel");
  EXPECT_EQ(alert->actions()[0]->style(), ui::AlertActionStyle::cancel);
  EXPECT_EQ(alert->actions()[1]->title(), "End Session");
  EXPECT_EQ(alert->actions()[1]->style(), ui::AlertActionStyle::defaultStyle);

  // Cancel sends nothing, leaves the spinner off and keeps the screen's locationSet.
  ASSERT_TRUE(drive::tapAlertAction(*alert, "Cancel"));
  drive::settle();
  EXPECT_FALSE(drive::presentedAlert());
  EXPECT_TRUE(sent().empty());
  EXPECT_FALSE(panel_->button()->loading());
  EXPECT_TRUE(screen_->locationSet);
}

TEST_F(StreamQueueStatusViewTest, EndSessionCancelsTheVisitThenRefreshesTheStreamEvenOnFailure) {
  struct Case {
    const char* name;
    int cancelStatus;
  };
  // A 500 on the cancel still leads to the stream GET. In both cases the panel stays loading and
  // disabled, and the screen's locationSet is cleared.
  for (const auto& c : {Case{"cancelled", 200}, Case{"refused", 500}}) {
    SCOPED_TRACE(c.name);
    const auto before = sent().size();
    screen_->locationSet = true;
    endSession(httpAnswer(c.cancelStatus, c.cancelStatus == 200 ? std::string(fixtures::kEncounter)
                                                                : R"({"errors": ["down"]})"));
    const auto all = sent();
    // Only this round's requests are compared, since sent() keeps those from earlier cases.
    EXPECT_EQ(std::vector(all.begin() + std::ptrdiff_t(before), all.end()),
              (std::vector<std::string>{kCancelPut, kStreamGet}));
    EXPECT_TRUE(panel_->button()->loading());
    EXPECT_FALSE(panel_->button()->isEnabled());
    EXPECT_FALSE(screen_->locationSet);
  }
}

TEST_F(StreamQueueStatusViewTest, TheCancelRunsOnAfterThePanelIsGone) {
  auto panel = StreamQueueStatusView::make(analytics_);
  panel->setDelegate(screen_);
  panel->configure(stream(), queueStatus(Status::unassigned));
  session_->script(httpAnswer(200, std::string(fixtures::kEncounter)));
  session_->script(httpAnswer(200, std::string(fixtures::kStream)));
  ASSERT_TRUE(drive::tap(*panel->button()));
  drive::pump();
  const auto alert = drive::presentedAlert();
  ASSERT_TRUE(alert);
  // The panel is dropped while its alert is up; confirming still sends both requests, so the exit
  // does not need the panel alive.
  panel.reset();
  ASSERT_TRUE(drive::tapAlertAction(*alert, "End Session"));
  drive::settle();
  EXPECT_EQ(sent(), (std::vector<std::string>{kCancelPut, kStreamGet}));
}

TEST_F(StreamQueueStatusViewTest, WithoutAKeyWindowExitQueueShowsNothing) {
  // With no key window the tap is still accepted, but nothing is presented and nothing is sent.
  window_.reset();
  panel_->configure(stream(), queueStatus(Status::unassigned));
  ASSERT_TRUE(tapButton());
  EXPECT_FALSE(screen_->controller->presentedViewController());
  EXPECT_TRUE(sent().empty());
}

TEST_F(StreamQueueStatusViewTest, TheNextConfigureClearsTheSpinnerWhateverTheStatus) {
  // endSession reconfigures unassigned each round, so every status starts from a bound exit with
  // the spinner on.
  for (const auto status : {Status::assigned, Status::offHours, Status::preAssigned,
                            Status::unassigned, Status::subscriberVerify}) {
    SCOPED_TRACE(static_cast<int>(status));
    endSession(httpAnswer(200, std::string(fixtures::kEncounter)));
    ASSERT_TRUE(panel_->button()->loading());
    panel_->configure(stream(), queueStatus(status));
    EXPECT_FALSE(panel_->button()->loading());
  }
  endSession(httpAnswer(200, std::string(fixtures::kEncounter)));
  // The onboarding configure clears the spinner as well.
  panel_->configure(stream());
  EXPECT_FALSE(panel_->button()->loading()) << "the onboarding card too";
}

TEST_F(StreamQueueStatusViewTest, VerifyInsuranceReportsTheClickThenAsksTheScreen) {
  struct Case {
    std::int64_t streamPatient;
    const char* patientType;
  };
  for (const auto& c : {Case{101, "patient"}, Case{202, "dependent"}}) {
    SCOPED_TRACE(c.patientType);
    // Both recorders are cleared per case so each check sees only that round's click.
    analytics_->events.clear();
    screen_->captures.clear();
    // Patient 202 is not the signed-in 101, so the click reports a dependent and the screen is
    // asked for a capture with true.
    panel_->configure(stream(c.streamPatient), queueStatus(Status::subscriberVerify));
    ASSERT_TRUE(tapButton());
    ASSERT_EQ(analytics_->events.size(), 1U);
    const auto expected = boost::json::parse(
        std::string(R"({"event_name": "product_patient_instream_click", "metadata": {)") +
        R"("click_type": "verify_insurance", "patient_type": ")" + c.patientType +
        R"(", "stream_id": "stream-1"}})");
    // The event is compared as parsed JSON, so metadata key order does not matter.
    EXPECT_EQ(boost::json::value(analytics_->events[0]), expected);
    EXPECT_EQ(screen_->captures, std::vector<bool>{c.streamPatient != 101});
  }
}

TEST_F(StreamQueueStatusViewTest, SubmittingAStateSavesItForTheScreen) {
  // The signed-in patient is in TX, the same state that is submitted.
  restart([](model::Patient& p) { p.currentLocation = "TX"; });
  session_->script(httpAnswer(200, std::string(fixtures::kStream)));
  int done = 0;
  // Submitting fetches the stream once, marks the screen's location set and calls the completion
  // exactly once.
  panel_->stateSelectionDidSubmit("TX", [&done] { ++done; });
  drive::pump();
  EXPECT_EQ(sent(), std::vector<std::string>{kStreamGet});
  EXPECT_TRUE(screen_->locationSet);
  EXPECT_EQ(done, 1);
}

class SubscriberIDCapturePresentationTest : public OnboardingTest {
 protected:
  // Signs in a patient holding `plans` and asks for the capture from the screen.
  void show(std::vector<std::string> plans, bool isDependent) {
    restart([&plans](model::Patient& p) {
      for (const auto& name : plans) {
        auto plan = std::make_shared<model::PayorPlan>();
        plan->name = name;
        // Each plan's subscriber ID comes from its name, e.g. Gold gives sub-Gold.
        plan->subscriberId = "sub-" + name;
        p.payorPlans.push_back(std::move(plan));
      }
    });
    showSubscriberIDCapture(*screen_->controller, isDependent, analytics_);
    drive::pump();
  }

  std::shared_ptr<SubscriberIDCaptureViewController> capture() const {
    // The capture is presented inside a navigation controller; this returns null when nothing, or
    // anything else, is presented.
    const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(presented());
    return navigation ? std::dynamic_pointer_cast<SubscriberIDCaptureViewController>(
                            navigation->topViewController())
                      : nullptr;
  }
  ui::ViewControllerPtr presented() const { return screen_->controller->presentedViewController(); }
};

TEST_F(SubscriberIDCapturePresentationTest, WithoutPayorPlansOrAPatientNothingShows) {
  // No plans, or no one signed in, presents nothing and shows no HUD.
  show({}, false);
  EXPECT_FALSE(presented());
  restart(nullptr, false);
  showSubscriberIDCapture(*screen_->controller, false, analytics_);
  drive::pump();
  EXPECT_FALSE(presented());
  EXPECT_TRUE(hud_->calls.empty());
}

TEST_F(SubscriberIDCapturePresentationTest, TheFirstPlanOpensFullScreenOnAPhoneAndAsASheetOnAPad) {
  struct Case {
    ui::UserInterfaceIdiom idiom;
    ui::ModalPresentationStyle style;
    bool dependent;
  };
  // Only the first plan, Gold, is shown; phones present full screen and pads as a form sheet, and
  // the dependent flag passes through.
  for (const auto& c :
       {Case{ui::UserInterfaceIdiom::phone, ui::ModalPresentationStyle::fullScreen, false},
        Case{ui::UserInterfaceIdiom::pad, ui::ModalPresentationStyle::formSheet, true}}) {
    SCOPED_TRACE(c.dependent);
    drive::setIdiom(c.idiom);
    show({"Gold", "Silver"}, c.dependent);
    const auto screen = capture();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->payorPlan().name, "Gold");
    EXPECT_EQ(screen->isDependent(), c.dependent);
    EXPECT_EQ(presented()->modalPresentationStyle(), c.style);
    // Dismissed without animation so the next case presents onto a clear controller.
    screen_->controller->dismiss(false);
    drive::settle();
  }
}

}  // namespace queue_status_view_test
}  // namespace halvoran::conversation
