// A document that cannot be shown, on each screen that opens one, whenever the failure comes: the
// screens over the real store on a scripted session, pushed in a key window, their documents
// answered when the test says.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsSender.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/PresentationLog.h"
#include "records/documents/DocumentSession.h"
#include "records/documents/PDFViewController.h"
#include "records/labs/PatientLabsViewController.h"
#include "settings/datasharing/DataSharingTableViewCell.h"
#include "settings/datasharing/DataSharingVC.h"
#include "support/Layers.h"
#include "support/net/FakeURLSession.h"
#include "support/net/HeldURLSession.h"
#include "support/records/TestDocuments.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/alerts/AlertBuilder.h"

namespace halvoran::records {
namespace document_failure_test {

namespace drive = ui::test_support;
using testing_net::httpAnswer;

constexpr const char* kDocument = "https://docs.example.test/documents/missing.pdf";

class NoAnalytics final : public core::AnalyticsSender {
 public:
  void trackSegmentEvent(const boost::json::object&) override {}
};

// A screen that opens a document: how it is made and loaded, how the patient opens its document,
// and the alert it answers a failure with.
struct Opener {
  const char* name;
  std::vector<std::string> answers;  // the screen's loads
  std::function<ui::ViewControllerPtr()> make;
  std::function<void(const ui::ViewControllerPtr&)> openDocument;
  const char* alert;
};

std::shared_ptr<ui::TableView> tableOf(const ui::ViewControllerPtr& screen) {
  if (const auto labs = std::dynamic_pointer_cast<PatientLabsViewController>(screen)) {
    return labs->tableView();
  }
  return std::dynamic_pointer_cast<settings::DataSharingVC>(screen)->tableView();
}

const std::string kLabs = boost::json::serialize(
    boost::json::object{{"lab_orders",
                         {{"data", boost::json::array{{{"id", "o1"},
                                                       {"lab_organization", "Quest"},
                                                       {"lab_types", boost::json::array{"CBC"}},
                                                       {"ordered_at", "2026-03-07T10:00:00Z"},
                                                       {"ordered_by", "Dr Who"},
                                                       {"requisition_pdf_url", kDocument}}}}}},
                        {"lab_results", {{"data", boost::json::array{}}}}});
// The patient opted in, with the signed document.
const std::string kConsent =
    std::string(R"({"id": 101, "name": "Ada Lovelace", "initials": "AL", "dependents": [],)") +
    R"( "hie_consent_decision": {"id": "d1", "decision": "opt_in", "hie_consent_pdf_url": ")" +
    kDocument + "\"}}";

const Opener kOpeners[] = {
    {"labs",
     {kLabs},
     [] { return PatientLabsViewController::make(101, std::make_shared<NoAnalytics>()); },
     [](const ui::ViewControllerPtr& screen) {
       ASSERT_TRUE(drive::tapRow(*tableOf(screen), {0, 0}));
     },
     "There was an error accessing your lab, please reload the page and try again"},
    {"data sharing",
     {kConsent, kConsent},  // the view's load and the first state's
     [] { return settings::DataSharingVC::make(std::make_shared<NoAnalytics>()); },
     [](const ui::ViewControllerPtr& screen) {
       const auto row = std::dynamic_pointer_cast<settings::DataSharingTableViewCell>(
           tableOf(screen)->cellForRow({0, 0}));
       ASSERT_NE(row, nullptr);
       ASSERT_TRUE(drive::tap(*row->viewButton()));
     },
     "There was an error accessing your form, please reload the page and try again"},
};

// Where the viewer is when its document fails.
enum class Moment { onScreen, beingClosed, gone };

class DocumentFailureTest : public ::testing::Test {
 protected:
  ~DocumentFailureTest() override {
    documents_->drop();
    installDocumentSession(previousDocuments_);
  }

  // Pushes the screen, lets it load and has the patient open its document.
  ui::ViewControllerPtr open(const Opener& opener) {
    for (const auto& answer : opener.answers) rig_.session->script(httpAnswer(200, answer));
    auto screen = opener.make();
    navigation_->pushViewController(screen, false);
    drive::settle();
    const auto table = tableOf(screen);
    table->setFrame({{0, 0}, {390, 2000}});
    table->layoutIfNeeded();
    opener.openDocument(screen);
    drive::settle();
    return screen;
  }
  // The patient taps the viewer's Close.
  static void tapClose(const ui::ViewControllerPtr& screen) {
    const auto viewer =
        std::dynamic_pointer_cast<PDFViewController>(screen->presentedViewController());
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(drive::tap(*viewer->closeButton()));
  }
  // The controllers that presented each alert shown since the log was cleared.
  static std::vector<std::string> alertsShown() {
    std::vector<std::string> presenters;
    for (const auto& entry : ui::PresentationLog::entries()) {
      if (entry.kind == ui::PresentationLog::Kind::presented &&
          entry.controller.find("AlertController") != std::string::npos) {
        presenters.push_back(entry.presenter);
      }
    }
    return presenters;
  }
  static std::shared_ptr<PDFViewController> viewerOver(const ui::ViewControllerPtr& screen) {
    return std::dynamic_pointer_cast<PDFViewController>(screen->presentedViewController());
  }

  const drive::UiEnvironment env_;
  const drive::InstalledRecordingHud hud_;
  test_support::ScriptedScreenRig rig_{env_.runtime(),
                                       test_support::signedIn(test_support::makePatient(101))};
  const std::shared_ptr<testing_net::HeldURLSession> documents_ =
      std::make_shared<testing_net::HeldURLSession>(
          std::make_shared<testing_net::FakeURLSession>(env_.runtime()));
  const std::shared_ptr<net::NetworkURLSession> previousDocuments_ =
      installDocumentSession(documents_);
  const std::shared_ptr<ui::NavigationController> navigation_ =
      ui::NavigationController::make(std::make_shared<ui::ViewController>());
  const std::shared_ptr<ui::Window> window_ = drive::makeKeyWindow(navigation_);
};

// The screen's alert shows once and over the screen, whether the viewer is on screen, sliding out
// after the patient's Close, or closed and released when its document fails.
TEST_F(DocumentFailureTest, AFailedDocumentShowsTheScreensAlertOnceWhereverTheViewerIs) {
  const std::pair<Moment, const char*> moments[] = {{Moment::onScreen, "on screen"},
                                                    {Moment::beingClosed, "being closed"},
                                                    {Moment::gone, "gone"}};
  for (const auto& opener : kOpeners) {
    for (const auto& [moment, name] : moments) {
      SCOPED_TRACE(std::string(opener.name) + ", " + name);
      const auto screen = open(opener);
      const std::weak_ptr<PDFViewController> viewer =
          std::dynamic_pointer_cast<PDFViewController>(screen->presentedViewController());
      ASSERT_FALSE(viewer.expired());
      ASSERT_EQ(documents_->held(), 1U);
      ui::PresentationLog::clear();
      if (moment != Moment::onScreen) tapClose(screen);
      if (moment == Moment::beingClosed) {
        ASSERT_TRUE(viewer.lock()->isBeingDismissed());
      }
      if (moment == Moment::gone) drive::settle();
      // Closed, the viewer is released: nothing holds it any more.
      ASSERT_EQ(viewer.expired(), moment == Moment::gone);
      documents_->answer(0, httpAnswer(404, "<html>Not Found</html>"));
      drive::settle();
      const auto alert = drive::presentedAlert();
      ASSERT_NE(alert, nullptr);
      EXPECT_EQ(alert->message(), opener.alert);
      EXPECT_EQ(alert->presentingViewController(), navigation_);
      EXPECT_EQ(alertsShown().size(), 1U);
      EXPECT_TRUE(ui::PresentationLog::refusals().empty());
      ASSERT_TRUE(drive::tapAlertAction("OK"));
      drive::settle();
      EXPECT_EQ(drive::presentedAlert(), nullptr);
      EXPECT_EQ(alertsShown().size(), 1U);
      navigation_->popViewController(false);
      drive::settle();
    }
  }
}

// How the download of the viewer opened again ends.
enum class Second { loads, fails, loading };

// The patient opens a document, closes the viewer during its download and opens the document
// again. However the second download ends, and whenever the first one fails, no alert comes up
// over a viewer, a viewer that failed is gone, and the screen's alert shows over the screen, once,
// when the second viewer fails: the closed viewer's failure is not told, as the patient closed it
// and the newer viewer tells its own outcome.
TEST_F(DocumentFailureTest, AClosedViewersLateFailureNeverCoversTheViewerOpenedAfterIt) {
  struct Case {
    const char* name;
    Second second;
    bool firstFailsBefore;  // before the second's outcome, else after it
  } const cases[] = {
      {"the second loads, the first fails before", Second::loads, true},
      {"the second loads, the first fails after", Second::loads, false},
      {"the second fails, the first fails before", Second::fails, true},
      {"the second fails, the first fails after", Second::fails, false},
      {"the second still loads when the first fails", Second::loading, true},
  };
  const auto failFirst = [this] {
    documents_->answer(0, httpAnswer(404, "<html>Not Found</html>"));
    drive::settle();
  };
  for (const auto& opener : kOpeners) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(opener.name) + ", " + c.name);
      const auto screen = open(opener);
      tapClose(screen);
      drive::settle();
      ASSERT_EQ(screen->presentedViewController(), nullptr);
      ui::PresentationLog::clear();
      opener.openDocument(screen);
      drive::settle();
      const std::weak_ptr<PDFViewController> second = viewerOver(screen);
      ASSERT_FALSE(second.expired());
      ASSERT_EQ(documents_->held(), 2U);
      if (c.firstFailsBefore) failFirst();
      if (c.second != Second::loading) {
        documents_->answer(documents_->held() - 1, c.second == Second::loads
                                                       ? net::DataResult(net::DataAnswer{
                                                             testing_records::onePagePdf(), {200}})
                                                       : httpAnswer(404, "<html>Not Found</html>"));
        drive::settle();
      }
      if (!c.firstFailsBefore) failFirst();

      if (c.second == Second::loading) {
        EXPECT_EQ(hud_->calls.back(), "show") << "the second viewer's progress stays";
      }
      const bool failed = c.second == Second::fails;
      EXPECT_EQ(alertsShown(),
                failed ? std::vector{navigation_->description()} : std::vector<std::string>{});
      EXPECT_EQ(viewerOver(screen), failed ? nullptr : second.lock());
      if (!failed) {
        EXPECT_EQ(second.lock()->pdfView()->document() != nullptr, c.second == Second::loads);
        navigation_->dismiss(false);
      } else {
        const auto alert = drive::presentedAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->message(), opener.alert);
        ASSERT_TRUE(drive::tapAlertAction("OK"));
      }
      drive::settle();
      EXPECT_EQ(drive::presentedAlert(), nullptr);
      EXPECT_EQ(alertsShown().size(), failed ? 1U : 0U);
      documents_->drop();
      navigation_->popViewController(false);
      drive::settle();
    }
  }
}

// A viewer that fails leaves the screen with whatever it presents, an alert of the app shown over
// it meanwhile too; the screen's alert then shows over the screen.
TEST_F(DocumentFailureTest, AFailedViewerLeavesWithWhatItPresents) {
  for (const auto& opener : kOpeners) {
    SCOPED_TRACE(opener.name);
    const auto screen = open(opener);
    const std::weak_ptr<PDFViewController> viewer = viewerOver(screen);
    ASSERT_FALSE(viewer.expired());
    uikit::alertBuilder()
        ->init(screen, "Offline", "The service cannot be reached", ui::AlertControllerStyle::alert)
        ->present();
    drive::settle();
    ASSERT_NE(drive::presentedAlert(), nullptr);
    ASSERT_EQ(drive::presentedAlert()->presentingViewController(), viewer.lock());
    ui::PresentationLog::clear();
    documents_->answer(0, httpAnswer(404, "<html>Not Found</html>"));
    drive::settle();
    EXPECT_EQ(viewerOver(screen), nullptr);
    const auto alert = drive::presentedAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), opener.alert);
    EXPECT_EQ(alertsShown(), std::vector{navigation_->description()});
    ASSERT_TRUE(drive::tapAlertAction("OK"));
    drive::settle();
    EXPECT_EQ(drive::presentedAlert(), nullptr);
    navigation_->popViewController(false);
    drive::settle();
  }
}

}  // namespace document_failure_test
}  // namespace halvoran::records
