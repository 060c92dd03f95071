// The data-sharing screen over the real store and effects on a scripted session, pushed in a key
// window, with a recording HUD and analytics.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticsSender.h"
#include "core/di/DI.h"
#include "core/state/app/AppAction.h"
#include "core/state/app/AppState.h"
#include "forms/instream/ActionMessageFormScreenVC.h"
#include "model/json/Decode.h"
#include "net/ApiService.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/values/Font.h"
#include "records/documents/DocumentSession.h"
#include "records/documents/PDFViewController.h"
#include "settings/DataSharingRowLook.h"
#include "settings/datasharing/DataSharingVC.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/model/Fixtures.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::settings {
namespace data_sharing_screen_test {

namespace drive = ui::test_support;
namespace fixtures = halvoran::test_support;
using Strings = std::vector<std::string>;
using testing_net::httpAnswer;

// Stores each event serialized, so the comparison uses clickEvent's exact text. That includes key
// order, which boost::json::object keeps as inserted.
class RecordingAnalytics final : public core::AnalyticsSender {
 public:
  void trackSegmentEvent(const boost::json::object& event) override {
    events.push_back(boost::json::serialize(event));
  }
  std::vector<std::string> events;
};

// Builds the serialized click event the screen is expected to send for a button type, such as
// "opt_out" or "view".
std::string clickEvent(const std::string& button) {
  return R"({"event_name":"product_patient_settings_click","metadata":{"page_name":)"
         R"("data_sharing_settings","activity_type":"hie_consent","button_type":")" +
         button + R"("}})";
}

// Tim's signed document; the documents session decides what fetching it returns.
constexpr const char* kDocument = "https://docs.example.test/documents/one-page.pdf";

// Builds one person's JSON. An empty decision leaves out "hie_consent_decision" entirely, and a
// PDF URL appears only inside a decision. For example, (203, "Kim Lovelace", "opt_out") gives
// {"id": 203, "name": "Kim Lovelace", "initials": "XY", "hie_consent_decision": {"id": "d203",
// "decision": "opt_out"}}.
std::string person(int id, const std::string& name, const std::string& decision,
                   const std::string& pdfUrl = {}) {
  std::string text =
      R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "initials": "XY")";
  if (!decision.empty()) {
    text += R"(, "hie_consent_decision": {"id": "d)" + std::to_string(id) + R"(", "decision": ")" +
            decision + "\"";
    if (!pdfUrl.empty()) text += R"(, "hie_consent_pdf_url": ")" + pdfUrl + "\"";
    text += "}";
  }
  return text + "}";
}

// The patient needing review, with these dependents.
std::string decisions(const std::vector<std::string>& dependents) {
  // Joins the dependents with ", " and splices them in by cutting off the patient's closing brace.
  // The patient has no decision, so the primary row needs review.
  std::string list;
  for (const auto& d : dependents) list += (list.empty() ? "" : ", ") + d;
  const auto patient = person(101, "Ada Lovelace", "");
  return patient.substr(0, patient.size() - 1) + R"(, "dependents": [)" + list + "]}";
}

// Tim (202) opted in with a document, Kim (203) opted out.
std::string family(const std::string& timDecision = "opt_in") {
  return decisions({person(202, "Tim Lovelace", timDecision, kDocument),
                    person(203, "Kim Lovelace", "opt_out")});
}

// A decode failure records a non-fatal failure showing the JSON and yields an empty model, so the
// test can continue.
model::HIEConsentPatient record(const std::string& json) {
  const auto decoded = model::json::decode<model::HIEConsentPatient>(json);
  EXPECT_TRUE(decoded) << json;
  return decoded ? *decoded : model::HIEConsentPatient{};
}

using data_sharing_row_look::shownButtons;

class DataSharingScreenTest : public ::testing::Test {
 protected:
  // Failures of calls that are not silent become the application's error, as the facade has it.
  DataSharingScreenTest() {
    rig.container->resolve(core::DI::Name::apiService)
        ->setDefaultFailureCallback([store = rig.store](const net::CError& error) {
          store->dispatch(core::App::Action::error(error));
        });
  }
  // Puts back the document session that the previousDocuments_ initializer replaced with the fake
  // documents session.
  ~DataSharingScreenTest() override { records::installDocumentSession(previousDocuments_); }

  // Pushes the screen; its first two loads (the view's, then the first state's) answer `body`.
  void open(const std::string& body = family()) {
    rig.session->script(httpAnswer(200, body));
    rig.session->script(httpAnswer(200, body));
    screen = DataSharingVC::make(analytics);
    navigation->pushViewController(screen, false);
    drive::pump();
    layOut();
    hud->calls.clear();
  }
  // A 3000-point-tall frame lets every row of these small lists be created, so row() can return
  // any of them.
  void layOut() {
    screen->tableView()->setFrame({{0, 0}, {390, 3000}});
    screen->tableView()->layoutIfNeeded();
  }
  std::shared_ptr<DataSharingTableViewCell> row(std::size_t section, std::size_t index) {
    layOut();
    return std::dynamic_pointer_cast<DataSharingTableViewCell>(
        screen->tableView()->cellForRow({section, index}));
  }
  std::size_t rows(std::size_t section) const {
    return screen->numberOfRowsInSection(*screen->tableView(), section);
  }
  // Keeps each sent line up to the first space after position 5, which skips the space after "GET"
  // or "POST" and cuts at the space after the path. For example, "POST
  // patients/202/hie_consent/decisions {…}" becomes "POST patients/202/hie_consent/decisions".
  Strings requests() const {
    Strings lines;
    for (const auto& line : rig.sent()) lines.push_back(line.substr(0, line.find(' ', 5)));
    return lines;
  }
  // Taps OPT-OUT on the row and answers the alert with `choice`.
  void optOut(std::size_t section, std::size_t index, const std::string& choice) {
    const auto cell = row(section, index);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(drive::tap(*cell->optOutButton()));
    const auto alert = drive::presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Opt-out?");
    EXPECT_EQ(alert->message(), "Are you sure you want to opt-out?");
    ASSERT_TRUE(drive::tapAlertAction(choice));
    drive::settle();
  }
  // Forms are presented inside a navigation controller. Null means nothing, or something other
  // than a form, is presented.
  std::shared_ptr<ui::NavigationController> presentedForm() const {
    return std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
  }

  const drive::UiEnvironment env;
  const drive::InstalledRecordingHud hud;
  // Members are built in order: the rig takes env's runtime, and documents exists before the
  // previousDocuments_ initializer installs it.
  fixtures::ScriptedScreenRig rig{env.runtime(), fixtures::signedIn(fixtures::makePatient(101))};
  const std::shared_ptr<testing_net::FakeURLSession> documents =
      std::make_shared<testing_net::FakeURLSession>(env.runtime());
  const std::shared_ptr<net::NetworkURLSession> previousDocuments_ =
      records::installDocumentSession(documents);
  const std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<DataSharingVC> screen;
  const std::shared_ptr<ui::NavigationController> navigation =
      ui::NavigationController::make(std::make_shared<ui::ViewController>());
  const std::shared_ptr<ui::Window> window = drive::makeKeyWindow(navigation);
};

// Opening with the family answer gives one primary row and two dependent rows, and phones get a
// back arrow.
TEST_F(DataSharingScreenTest, ANewScreenLoadsForItsViewAndForItsFirstState) {
  open();
  EXPECT_EQ(requests(), (Strings{"GET hie_consent/decisions", "GET hie_consent/decisions"}));
  EXPECT_EQ(rows(0), 1U);
  EXPECT_EQ(rows(1), 2U);
  EXPECT_TRUE(screen->backButton()) << "a phone goes back with the arrow";
}

// The screen opens with an error answer, so the table starts empty. The cases then feed
// updateTable directly. Passing nullopt after a list keeps the previous rows, as "none keeps the
// list" expects. The dependents header and its automatic height appear only when section 1 has
// rows. Section 2 is beyond the two sections, so it has no header and no rows.
TEST_F(DataSharingScreenTest, UpdateTableFillsBothSectionsAndTheHeaderOnlyForDependents) {
  open(R"({"errors": ["no"]})");
  EXPECT_EQ(rows(0), 0U);
  auto& table = *screen->tableView();
  struct Case {
    const char* name;
    std::optional<std::string> answer;
    std::size_t primaryRows;
    Strings dependents;
  };
  const std::vector<Case> cases{
      {"none", std::nullopt, 0, {}},
      {"no dependents", decisions({}), 1, {}},
      {"two dependents", family(), 1, {"Tim Lovelace", "Kim Lovelace"}},
      {"none keeps the list", std::nullopt, 1, {"Tim Lovelace", "Kim Lovelace"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen->updateTable(c.answer ? std::optional(record(*c.answer)) : std::nullopt);
    drive::pump();
    layOut();
    EXPECT_EQ(screen->numberOfSections(table), 2U);
    EXPECT_EQ(rows(0), c.primaryRows);
    EXPECT_EQ(table.numberOfRows(0), c.primaryRows) << "the table was reloaded";
    ASSERT_EQ(rows(1), c.dependents.size());
    for (std::size_t i = 0; i < c.dependents.size(); ++i) {
      const auto cell = row(1, i);
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->nameLabel()->text(), c.dependents[i]);
      // Each dependent row must report taps to the screen.
      EXPECT_EQ(cell->delegate(), screen);
    }
    const bool header = !c.dependents.empty();
    EXPECT_EQ(screen->viewForHeaderInSection(table, 0), screen->mainSectionHeader());
    EXPECT_EQ(screen->heightForHeaderInSection(table, 0), ui::TableView::automaticDimension);
    EXPECT_EQ(screen->viewForHeaderInSection(table, 1),
              header ? screen->dependentsSectionHeader() : nullptr);
    EXPECT_EQ(screen->heightForHeaderInSection(table, 1),
              header ? ui::TableView::automaticDimension : 0);
    EXPECT_EQ(screen->viewForHeaderInSection(table, 2), nullptr);
    EXPECT_EQ(rows(2), 0U);
  }
  EXPECT_EQ(screen->mainSectionHeader()->label()->text(),
            "Health Information Exchange (HIE) is a secure electronic network that allows your "
            "providers to access and share your health information.");
  EXPECT_EQ(screen->dependentsSectionHeader()->label()->text(), "Dependents");
}

// At each text size the explanation uses body − 2 in regular weight, the Dependents header uses
// 1.5 times that in bold, and row names match the explanation. For a body size of 17 that is 15,
// 22.5 and 15.
TEST_F(DataSharingScreenTest, ATextSizeChangeResizesTheHeadersAndRedrawsTheRows) {
  open();
  for (const auto category :
       {ui::ContentSizeCategory::large, ui::ContentSizeCategory::accessibilityExtraLarge}) {
    drive::setContentSizeCategory(category);
    const auto body = ui::Font::preferredFont(ui::TextStyle::body).pointSize();
    const auto& explanation = screen->mainSectionHeader()->label()->font();
    EXPECT_EQ(explanation.pointSize(), body - 2);
    EXPECT_EQ(explanation.weight(), ui::FontWeight::regular);
    const auto& dependents = screen->dependentsSectionHeader()->label()->font();
    EXPECT_EQ(dependents.pointSize(), (body - 2) * 1.5);
    EXPECT_EQ(dependents.weight(), ui::FontWeight::bold);
    EXPECT_EQ(row(0, 0)->nameLabel()->font().pointSize(), body - 2);
  }
}

// Answering NO leaves only the two opening loads, with no analytics event and no HUD.
TEST_F(DataSharingScreenTest, NoToTheOptOutQuestionSendsNothing) {
  open();
  optOut(1, 0, "NO");
  drive::pump();
  EXPECT_EQ(requests().size(), 2U);
  EXPECT_TRUE(analytics->events.empty());
  EXPECT_TRUE(hud->calls.empty());
}

// The answers are queued in the order they are used: the decision POST, then the profile, then the
// list. The click event must already be recorded before the pump runs the requests. Request 2 is
// the POST, right after the two opening loads.
TEST_F(DataSharingScreenTest, YesOptsThePersonOutReloadsTheProfileAndThenTheList) {
  open();
  rig.session->script(httpAnswer(200, "{}"));
  rig.session->script(httpAnswer(200, std::string(halvoran::fixtures::kPatient)));
  rig.session->script(httpAnswer(200, family("opt_out")));
  optOut(1, 0, "YES");
  EXPECT_EQ(analytics->events, Strings{clickEvent("opt_out")}) << "sent as the request starts";
  drive::pump();
  EXPECT_EQ(requests(), (Strings{"GET hie_consent/decisions", "GET hie_consent/decisions",
                                 "POST patients/202/hie_consent/decisions", "GET profile",
                                 "GET hie_consent/decisions"}));
  const auto sent = rig.session->requests().at(2);
  ASSERT_TRUE(sent.httpBody);
  EXPECT_EQ(boost::json::parse(std::string(sent.httpBody->begin(), sent.httpBody->end())),
            boost::json::parse(R"({"hie_consent_decision": {"decision": "opt_out"}})"));
  // There is one HUD for the decision and one for the reload that follows it.
  EXPECT_EQ(hud->calls, (Strings{"show", "dismiss", "show", "dismiss"}));
  const auto tim = row(1, 0);
  ASSERT_TRUE(tim);
  EXPECT_EQ(shownButtons(*tim), "--R-");
  EXPECT_FALSE(tim->optOutButton()->loading());
}

// After a 500 answer, only the POST was sent: no profile or list reload follows. The row keeps its
// opted-in buttons, and loading ends. The final NO round shows that OPT-OUT can open its alert
// again.
TEST_F(DataSharingScreenTest, AFailedOptOutLeavesTheRowAndTheProfileAndCanBeTriedAgain) {
  open();
  rig.session->script(httpAnswer(500, R"({"errors": ["down"]})"));
  optOut(1, 0, "YES");
  drive::pump();
  EXPECT_EQ(requests().back(), "POST patients/202/hie_consent/decisions");
  EXPECT_EQ(hud->calls, (Strings{"show", "dismiss"}));
  EXPECT_TRUE(rig.store->state()->error) << "the failure is the application's error";
  EXPECT_EQ(analytics->events, Strings{clickEvent("opt_out")});
  const auto tim = row(1, 0);
  ASSERT_TRUE(tim);
  EXPECT_EQ(shownButtons(*tim), "O--V");
  EXPECT_FALSE(tim->optOutButton()->loading());
  optOut(1, 0, "NO");
}

// hold() keeps the queued answer back, so the opt-out stays in flight while the checks run. During
// that time, a tap on the button is refused, a direct delegate call asks nothing, and even a
// reloaded row keeps showing loading. Once the answer is released, loading ends.
TEST_F(DataSharingScreenTest, OptOutIsIgnoredWhileAnOptOutRuns) {
  open();
  rig.session->script(httpAnswer(500, R"({"errors": ["down"]})"));
  rig.session->hold();
  optOut(1, 0, "YES");
  ASSERT_EQ(requests().size(), 3U);
  const auto tim = row(1, 0);
  ASSERT_TRUE(tim);
  EXPECT_TRUE(tim->optOutButton()->loading());
  EXPECT_FALSE(drive::tap(*tim->optOutButton()));
  // Even a tap that reaches the screen (another row's, or a redrawn row's) asks nothing.
  screen->didTapOptOut(*tim->patientModel());
  screen->tableView()->reloadData();
  EXPECT_TRUE(row(1, 0)->optOutButton()->loading()) << "a redrawn row keeps its loading state";
  drive::settle();
  EXPECT_FALSE(drive::presentedAlert());
  EXPECT_EQ(requests().size(), 3U);
  rig.session->release();
  drive::pump();
  EXPECT_FALSE(row(1, 0)->optOutButton()->loading());
  optOut(1, 0, "NO");
}

// The phone case reviews Ada, 101, from section 0, and is shown full screen with a back arrow. The
// pad case revises Kim, 203, the opted-out second dependent, in a form sheet with no back arrow.
// Each case fetches that person's consent form and shows its first screen for the same person.
TEST_F(DataSharingScreenTest, ReviewAndReviseOpenThatPersonsConsentForm) {
  struct Case {
    ui::UserInterfaceIdiom idiom;
    std::size_t section;
    std::int64_t person;
    const char* click;
    ui::ModalPresentationStyle style;
  };
  const std::vector<Case> cases{
      {ui::UserInterfaceIdiom::phone, 0, 101, "needs_review",
       ui::ModalPresentationStyle::fullScreen},
      {ui::UserInterfaceIdiom::pad, 1, 203, "revise", ui::ModalPresentationStyle::formSheet},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.click);
    drive::setIdiom(c.idiom);
    open();
    EXPECT_EQ(screen->backButton() != nullptr, c.idiom == ui::UserInterfaceIdiom::phone);
    rig.session->script(httpAnswer(
        200, R"({"name": "hie", "form": {"screens": [{"header": "First"}, {"header": "Two"}]}})"));
    const auto cell = row(c.section, c.section == 0 ? 0 : 1);
    ASSERT_TRUE(cell);
    analytics->events.clear();
    ASSERT_TRUE(drive::tap(c.section == 0 ? *cell->needsReviewButton() : *cell->reviseButton()));
    EXPECT_EQ(analytics->events, Strings{clickEvent(c.click)});
    drive::pump();
    EXPECT_EQ(requests().back(), "GET patients/" + std::to_string(c.person) + "/hie_consent");
    EXPECT_EQ(hud->calls, (Strings{"show", "dismiss"}));
    const auto form = presentedForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->modalPresentationStyle(), c.style);
    const auto first =
        std::dynamic_pointer_cast<forms::ActionMessageFormScreenVC>(form->topViewController());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->formScreen()->header, "First");
    EXPECT_EQ(first->model()->currentPatient(), c.person);
    // A sent decision keeps the HUD up until the list reloads.
    first->model()->succsessCallback()();
    drive::pump();
    EXPECT_EQ(hud->calls.back(), "show");
    // Dismisses, pops and clears the HUD record so the next idiom starts from a fresh screen.
    screen->dismiss(false);
    drive::settle();
    navigation->popViewController(false);
    drive::settle();
    hud->calls.clear();
  }
}

// Each HUD ends: the decision's with its answer, the one over the list reload with that reload,
// or at once when the profile could not be reloaded and so no list reload comes.
TEST_F(DataSharingScreenTest, AnOptInThroughTheFormEndsEveryHudItShows) {
  struct Case {
    const char* name;
    net::DataResult profile;
    Strings requestsAfterDecision;
    Strings hudCalls;
  };
  const Case cases[] = {
      {"the profile reloads",
       httpAnswer(200, std::string(halvoran::fixtures::kPatient)),
       {"GET profile", "GET hie_consent/decisions"},
       {"show", "dismiss", "show", "show", "dismiss"}},
      {"the profile reload fails",
       httpAnswer(500, R"({"errors": ["down"]})"),
       {"GET profile"},
       {"show", "dismiss", "show", "dismiss"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    rig.session->script(httpAnswer(
        200, R"({"name": "hie_consent", "form": {"screens": [{"header": "Share?", "buttons":
                 [{"text": "Opt in", "action": "hie_consent_opt_in", "skip_validation": true}]}]}})"));
    ASSERT_TRUE(drive::tap(*row(0, 0)->needsReviewButton()));
    drive::pump();
    const auto form = presentedForm();
    ASSERT_TRUE(form);
    const auto first =
        std::dynamic_pointer_cast<forms::ActionMessageFormScreenVC>(form->topViewController());
    ASSERT_TRUE(first);
    const auto sentBefore = requests().size();
    rig.session->script(httpAnswer(200, "{}"));
    // This answer is the case's profile reply. The queued list answer after it is used only when
    // the profile reloads.
    rig.session->script(c.profile);
    rig.session->script(httpAnswer(200, family()));
    hud->calls.clear();
    ASSERT_TRUE(drive::tap(*first->page().screenButtons().at(0)));
    drive::settle();
    const auto sent = requests();
    Strings expected{"POST patients/101/hie_consent/decisions"};
    expected.insert(expected.end(), c.requestsAfterDecision.begin(), c.requestsAfterDecision.end());
    // Only the requests sent after the form opened are compared, so the expected list starts with
    // the POST of patient 101's decision.
    EXPECT_EQ(Strings(sent.begin() + static_cast<std::ptrdiff_t>(sentBefore), sent.end()),
              expected);
    EXPECT_FALSE(screen->presentedViewController());
    // With a reloaded profile, the record holds three shows and two dismisses. When the profile
    // fails, the record holds two shows and two dismisses, with no list reload.
    EXPECT_EQ(hud->calls, c.hudCalls);
    navigation->popViewController(false);
    drive::settle();
  }
}

// Each of the three answers (an empty object, a form with no screens, and a 500) must present
// nothing. At debug level, exactly the one line shown is logged; at error level, no debug message
// is kept.
TEST_F(DataSharingScreenTest, AFormThatCannotBeShownOnlyWritesTheDebugLine) {
  open();
  for (const auto level : {HalvoranLogLevel::debug, HalvoranLogLevel::error}) {
    for (const auto& [status, body] : {std::pair{200, std::string("{}")},
                                       std::pair{200, std::string(R"({"form": {"screens": []}})")},
                                       std::pair{500, std::string(R"({"errors": ["no"]})")}}) {
      SCOPED_TRACE(body);
      // The log capture lives for one iteration, so each answer's messages are checked on their
      // own.
      fixtures::CapturedLog log(level);
      rig.session->script(httpAnswer(status, body));
      const auto patient = row(0, 0);
      ASSERT_TRUE(patient);
      ASSERT_TRUE(drive::tap(*patient->needsReviewButton()));
      drive::pump();
      EXPECT_FALSE(screen->presentedViewController());
      if (level == HalvoranLogLevel::debug) {
        EXPECT_EQ(log.messages(), Strings{"\U0001F539Not parsed properly\U0001F539"});
      } else {
        EXPECT_EQ(log.messages(platform::LogSeverity::debug), Strings{});
      }
    }
  }
}

TEST_F(DataSharingScreenTest, ViewShowsTheSignedDocumentOrSaysItIsNotReady) {
  open(decisions({person(202, "Tim Lovelace", "opt_in", kDocument),
                  person(203, "Kim Lovelace", "opt_in"),
                  person(204, "Lou Lovelace", "opt_in", "not a url")}));
  // Tim's document answers 404, so the viewer opens and then fails to load.
  documents->script(httpAnswer(404, "<html>Not Found</html>"));
  ASSERT_TRUE(drive::tap(*row(1, 0)->viewButton()));
  const auto viewer =
      std::dynamic_pointer_cast<records::PDFViewController>(screen->presentedViewController());
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->urlToDisplay(), kDocument);
  EXPECT_EQ(viewer->fileName(), "HIE_consent_pdf");
  EXPECT_EQ(viewer->modalPresentationStyle(), ui::ModalPresentationStyle::fullScreen);
  EXPECT_EQ(viewer->delegate(), screen);
  // The viewer opens at once for Tim's URL under the file name shown, is full screen, and has the
  // screen as its delegate. Only this tap sends the view event.
  EXPECT_EQ(analytics->events, Strings{clickEvent("view")});
  // The document cannot be had: the viewer goes and the screen says so.
  drive::settle();
  auto alert = drive::presentedAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), std::nullopt);
  EXPECT_EQ(alert->message(),
            "There was an error accessing your form, please reload the page and try again");
  ASSERT_TRUE(drive::tapAlertAction("OK"));
  drive::settle();
  // Kim has no PDF URL and Lou's is not a URL. Both get the "generating" alert instead of a
  // viewer, with no analytics event.
  for (const std::size_t index : {1U, 2U}) {
    analytics->events.clear();
    ASSERT_TRUE(drive::tap(*row(1, index)->viewButton()));
    drive::settle();
    alert = drive::presentedAlert();
    ASSERT_TRUE(alert) << index;
    EXPECT_EQ(alert->message(),
              "We are working on generating your PDF. Please wait a moment and reload the page");
    EXPECT_TRUE(analytics->events.empty());
    ASSERT_TRUE(drive::tapAlertAction("OK"));
    drive::settle();
  }
}

// After three updates with different row counts, the table must still have exactly one height
// constraint. It is the screen's own constraint, at priority 250 so the edge pins win, and its
// constant equals the current content height.
TEST_F(DataSharingScreenTest, TheTableHeightFollowsItsContentUnderTheEdgePins) {
  open();
  auto& table = *screen->tableView();
  for (const auto& answer : {decisions({}), family(), decisions({person(202, "Tim", "")})}) {
    screen->updateTable(record(answer));
    drive::pump();
    layOut();
  }
  const auto heights = drive::constraintsOf(table, ui::LayoutAttribute::height);
  ASSERT_EQ(heights.size(), 1U);
  EXPECT_EQ(heights[0], screen->tableHeightConstraint());
  EXPECT_EQ(heights[0]->priority(), ui::LayoutPriority{250});
  EXPECT_EQ(heights[0]->constant(), table.contentSize().height);
}

TEST_F(DataSharingScreenTest, ASizeTransitionReloadsOnceItHasCompleted) {
  open();
  // The name is overwritten by hand so that only a real reload can bring back "Ada Lovelace".
  row(0, 0)->nameLabel()->setText("stale");
  drive::transitionToSize({844, 390});
  EXPECT_EQ(row(0, 0)->nameLabel()->text(), "stale") << "not before the transition completes";
  drive::settle();
  EXPECT_EQ(row(0, 0)->nameLabel()->text(), "Ada Lovelace");
}

TEST_F(DataSharingScreenTest, APullReloadsAndEndsRefreshingWhateverTheAnswer) {
  open();
  // A failed pull and a successful pull must each end refreshing and show and dismiss the HUD
  // once. After the failure Tim keeps his buttons; after the success he turns opted out. Four
  // requests in all: the two opening loads plus one per pull.
  for (const auto& [status, body, tim] :
       {std::tuple{500, std::string(R"({"errors": ["no"]})"), "O--V"},
        std::tuple{200, family("opt_out"), "--R-"}}) {
    rig.session->script(httpAnswer(status, body));
    hud->calls.clear();
    ASSERT_TRUE(drive::pullToRefresh(*screen->tableView()));
    EXPECT_TRUE(screen->refreshControl()->isRefreshing());
    drive::pump();
    EXPECT_FALSE(screen->refreshControl()->isRefreshing()) << status;
    EXPECT_EQ(hud->calls, (Strings{"show", "dismiss"}));
    EXPECT_EQ(shownButtons(*row(1, 0)), tim);
  }
  EXPECT_EQ(requests().size(), 4U);
}

TEST_F(DataSharingScreenTest, WhileCoveredTheScreenDoesNotListenAndCatchesUpOnReturn) {
  open();
  rig.session->script(httpAnswer(200, R"({"name": "hie", "form": {"screens": [{}]}})"));
  ASSERT_TRUE(drive::tap(*row(0, 0)->needsReviewButton()));
  drive::settle();
  ASSERT_TRUE(presentedForm());
  const auto before = requests().size();
  // A user update while the form covers the screen sends no request. The screen catches up with
  // one list load when it is shown again.
  rig.store->dispatch(core::App::Action::updateCurrentUser(fixtures::makePatient(101)));
  drive::pump();
  EXPECT_EQ(requests().size(), before);
  rig.session->script(httpAnswer(200, family()));
  screen->dismiss(false);
  drive::settle();
  EXPECT_EQ(requests().size(), before + 1);
  EXPECT_EQ(requests().back(), "GET hie_consent/decisions");
  // Back again without a new version: nothing.
  rig.session->script(httpAnswer(200, R"({"name": "hie", "form": {"screens": [{}]}})"));
  ASSERT_TRUE(drive::tap(*row(0, 0)->needsReviewButton()));
  drive::settle();
  screen->dismiss(false);
  drive::settle();
  EXPECT_EQ(requests().back(), "GET patients/101/hie_consent");
}

}  // namespace data_sharing_screen_test
}  // namespace halvoran::settings
