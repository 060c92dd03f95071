/*
 * Runs the pharmacy search screen against a scripted network rig with a signed-in patient, a
 * recording HUD and recording click analytics. It covers searching, the results list, choosing a
 * pharmacy, going back, cancelling, presentation and layout. Each test opens the search over
 * home_, which sits in a navigation controller inside a key window. The search is presented
 * modally in its own navigation controller, results are pushed onto it, and modal() and results()
 * find them. Every search first scripts its HTTP answer on the rig's session and then taps SEARCH.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsSender.h"
#include "forms/pharmacy/PharmacySearchDelegates.h"
#include "forms/pharmacy/PharmacySelectResultsViewController.h"
#include "forms/pharmacy/PharmacySelectSearchViewController.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "shell/cards/UniversalCardCell.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/TableDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "support/ui/ValueDriver.h"

namespace halvoran::forms {
namespace pharmacy_search_screen_test {

namespace drive = ui::test_support;

// The first pharmacy is complete and has lower-case city and state to test formatting. The second
// has no zipcode, so the recording field refuses it.
constexpr auto kTwoPharmacies = R"({"data":[
    {"id":1,"name":"Corner Drug","address_line1":"1 Main St","city":"new york","state":"ny",
     "zipcode":"10001","specialties":["24 Hours"]},
    {"id":2,"name":"No Zip Pharmacy","address_line1":"2 Side St","city":"boston","state":"ma"}]})";

// The pharmacy field's side: records what reaches it and takes only complete pharmacies.
class RecordingPharmacyField final : public PharmacySelectSearchDelegate {
 public:
  bool didChoosePharmacy(const model::Pharmacies::Pharmacy& pharmacy) override {
    chosen.push_back(pharmacy.name.value_or(""));
    // Only pharmacies with a ZIP code are accepted, so a refused card can be tested.
    return pharmacy.zipcode.has_value();
  }
  std::vector<std::string> chosen;
};

class RecordingClicks final : public core::AnalyticsSender {
 public:
  void trackSegmentEvent(const boost::json::object& event) override { events.push_back(event); }
  std::vector<boost::json::object> events;
};

class PharmacySearchScreenTest : public ::testing::Test {
 protected:
  // The page number goes into the page names, for example "action_message_screen_3".
  std::shared_ptr<PharmacySelectSearchViewController> open(int page = 1) {
    auto search = presentPharmacySearch(home_, field_, page, analytics_);
    drive::settle();
    return search;
  }
  std::shared_ptr<ui::NavigationController> modal() const {
    // Null when nothing is presented, which is how closing is detected.
    return std::dynamic_pointer_cast<ui::NavigationController>(home_->presentedViewController());
  }
  std::shared_ptr<PharmacySelectResultsViewController> results() const {
    const auto navigation = modal();
    auto list = navigation ? std::dynamic_pointer_cast<PharmacySelectResultsViewController>(
                                 navigation->topViewController())
                           : nullptr;
    if (list) {  // constraints are not solved here: the table gets a phone's area by hand
      list->tableView()->setFrame({0, 0, 390, 700});
      list->tableView()->layoutIfNeeded();
    }
    return list;
  }
  // Sent requests are recorded as text beginning with method and path, such as "GET
  // pharmacies/search".
  std::vector<std::string> sentMatching(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& request : rig_.sent()) {
      if (request.starts_with(prefix)) found.push_back(request);
    }
    return found;
  }
  // How many click events named this page, button and detail.
  std::size_t events(const std::string& page, const std::string& button,
                     const std::optional<std::string>& detail = std::nullopt) const {
    return static_cast<std::size_t>(
        std::count_if(analytics_->events.begin(), analytics_->events.end(), [&](const auto& e) {
          const auto& metadata = e.at("metadata").as_object();
          // With no detail asked for, an event counts only if it has no detail key at all.
          const auto* found = metadata.if_contains("detail");
          return e.at("event_name") == "product_patient_instream_click" &&
                 metadata.at("page_name") == page.c_str() &&
                 metadata.at("button_type") == button.c_str() &&
                 (detail ? found && *found == detail->c_str() : !found);
        }));
  }
  void search(PharmacySelectSearchViewController& screen, const std::string& answer) {
    rig_.session->script(testing_net::httpAnswer(200, answer));
    // A failed ASSERT here returns only from this helper, and the test then fails on its own later
    // checks.
    ASSERT_TRUE(drive::tap(*screen.searchButton()));
    drive::settle();
  }

  const drive::UiEnvironment env_;
  const drive::InstalledRecordingHud hud_;
  // The rig is built from env_.runtime(), so env_ must stay declared above it.
  halvoran::test_support::ScriptedScreenRig rig_{
      env_.runtime(), halvoran::test_support::signedIn(halvoran::test_support::makePatient(101))};
  const std::shared_ptr<RecordingPharmacyField> field_ = std::make_shared<RecordingPharmacyField>();
  const std::shared_ptr<RecordingClicks> analytics_ = std::make_shared<RecordingClicks>();
  // home_ is the root of navigation_, which the key window shows, so presenting from home_ works.
  const ui::ViewControllerPtr home_ = std::make_shared<ui::ViewController>();
  const std::shared_ptr<ui::NavigationController> navigation_ =
      ui::NavigationController::make(home_);
  const std::shared_ptr<ui::Window> window_ = drive::makeKeyWindow(navigation_);
};

TEST_F(PharmacySearchScreenTest, SearchSendsTheTypedQueryOnceAndPushesTheCards) {
  const auto screen = open();
  screen->radioOptionSelected("specialtyFilter", "open_24hr");
  ASSERT_TRUE(drive::focus(*screen->zipcodeFieldView()->textField()));
  // The ZIP code is left in editing, so the search must pick up text that is still being typed.
  drive::type(*screen->zipcodeFieldView()->textField(), "10001");  // still being typed

  rig_.session->script(testing_net::httpAnswer(200, kTwoPharmacies));
  ASSERT_TRUE(drive::tap(*screen->searchButton()));
  // The button is loading right after the tap, while the request is still pending.
  EXPECT_TRUE(screen->searchButton()->loading());
  // This tap lands while the button is loading and must send no second request and no second
  // click.
  screen->searchButton()->sendActions(ui::touchUpInside);  // a second tap meanwhile
  drive::settle();

  const auto searches = sentMatching("GET pharmacies/search");
  ASSERT_EQ(searches.size(), 1U);
  EXPECT_NE(searches[0].find("zipcode=10001"), std::string::npos) << searches[0];
  EXPECT_NE(searches[0].find("open_24hr=true"), std::string::npos) << searches[0];
  // One show and one dismiss prove that the HUD ran for a single request.
  EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss"}));
  EXPECT_FALSE(screen->searchButton()->loading());
  EXPECT_EQ(events("action_message_screen_1_subscreen_2", "search"), 1U);
  // Opening page 1 sends the add_pharmacy click, which together with the search click makes two
  // events.
  EXPECT_EQ(events("action_message_screen_1_subscreen_1", "add_pharmacy"), 1U);
  EXPECT_EQ(analytics_->events.size(), 2U) << "the ignored tap sends nothing";

  const auto list = results();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->tableView()->numberOfRows(0), 2U);
  const auto card = std::dynamic_pointer_cast<shell::UniversalCardCell>(
      list->cellForRowAt(*list->tableView(), {0, 0}));
  ASSERT_TRUE(card);
  EXPECT_EQ(card->nameLabel()->text(), "Corner Drug");
  // The details line is joined and capitalised as pharmacyAddressLine does: "new york", "ny"
  // become "New York, NY".
  EXPECT_EQ(card->detailsLabel()->text(), "1 Main St New York, NY");
  // With results present, the zero-state label is not in the view hierarchy.
  EXPECT_FALSE(list->zeroStateMessageLabel()->superview());
}

TEST_F(PharmacySearchScreenTest, AnEmptyListShowsTheMessage) {
  const auto screen = open();
  search(*screen, R"({"data":[]})");
  const auto list = results();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->tableView()->numberOfRows(0), 0U);
  EXPECT_TRUE(list->zeroStateMessageLabel()->superview());
  EXPECT_EQ(list->zeroStateMessageLabel()->text(),
            "No pharmacies available. Please update your search parameters and try again.");
  // Even with no values entered the search is sent.
  EXPECT_EQ(sentMatching("GET pharmacies/search").size(), 1U) << "an empty query is sent too";
}

TEST_F(PharmacySearchScreenTest, AFailureKeepsEveryValueAndSearchWorksAgain) {
  const auto screen = open();
  // Values are entered through the delegate methods, bypassing the text and picker views.
  screen->textInputChanged("city", "Boston");
  screen->selectOptionSelected("state", "MA");
  // Two failing searches in a row: each shows and dismisses the HUD, and neither loses the values.
  rig_.session->script(testing_net::httpAnswer(500, R"({"errors":["down"]})"));
  ASSERT_TRUE(drive::tap(*screen->searchButton()));
  drive::settle();
  rig_.session->script(testing_net::httpAnswer(500, R"({"errors":["down"]})"));
  ASSERT_TRUE(drive::tap(*screen->searchButton()));
  drive::settle();
  EXPECT_EQ(modal()->topViewController(), screen) << "nothing is pushed";
  EXPECT_EQ(screen->apiParameters(), (boost::json::object{{"city", "Boston"}, {"state", "MA"}}));
  EXPECT_FALSE(screen->searchButton()->loading());
  EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss", "show", "dismiss"}));
  EXPECT_EQ(sentMatching("GET pharmacies/search").size(), 2U);
}

TEST_F(PharmacySearchScreenTest, ATakenCardClosesTheModalAndARefusedOneExplainsWhy) {
  const auto screen = open(3);
  search(*screen, kTwoPharmacies);
  const auto list = results();
  ASSERT_TRUE(list);

  // Row 1 is the pharmacy without a ZIP code: the field sees it and refuses it, so the modal stays
  // open, the row is deselected and an alert explains why.
  ASSERT_TRUE(drive::tapRow(*list->tableView(), {0, 1}));
  drive::settle();
  EXPECT_EQ(field_->chosen, (std::vector<std::string>{"No Zip Pharmacy"}));
  EXPECT_TRUE(modal()) << "the modal stays open";
  ASSERT_TRUE(list->tableView()->cellForRow({0, 1}));
  EXPECT_FALSE(list->tableView()->cellForRow({0, 1})->isSelected());
  ASSERT_TRUE(drive::presentedAlert());
  EXPECT_EQ(drive::presentedAlert()->message(),
            "This pharmacy cannot be chosen because its address is incomplete. Please choose "
            "another one.");
  // A refused card sends no preferred_pharmacy_added click.
  EXPECT_EQ(events("action_message_screen_3", "pharmacy_click", "preferred_pharmacy_added"), 0U);
  ASSERT_TRUE(drive::tapAlertAction("OK"));
  drive::settle();

  // Row 0 is accepted, which closes the modal and sends the click once.
  ASSERT_TRUE(drive::tapRow(*list->tableView(), {0, 0}));
  drive::settle();
  EXPECT_EQ(field_->chosen.back(), "Corner Drug");
  EXPECT_FALSE(home_->presentedViewController()) << "search and results close together";
  EXPECT_EQ(events("action_message_screen_3", "pharmacy_click", "preferred_pharmacy_added"), 1U);
}

TEST_F(PharmacySearchScreenTest, BackReturnsToTheSearchWithItsValues) {
  const auto screen = open(2);
  screen->textInputChanged("zipcode", "10001");
  search(*screen, kTwoPharmacies);
  const auto list = results();
  ASSERT_TRUE(list && list->backButton());
  // Going back sends the "previous" click for page 2's subscreen 1.
  list->backButton()->goBack();
  drive::settle();
  EXPECT_EQ(modal()->topViewController(), screen);
  EXPECT_EQ(screen->apiParameters(), (boost::json::object{{"zipcode", "10001"}}));
  EXPECT_EQ(events("action_message_screen_2_subscreen_1", "previous"), 1U);
  // The second search reuses the kept ZIP code, as the last request shows.
  search(*screen, kTwoPharmacies);
  const auto searches = sentMatching("GET pharmacies/search");
  ASSERT_EQ(searches.size(), 2U);
  EXPECT_NE(searches[1].find("zipcode=10001"), std::string::npos);
}

TEST_F(PharmacySearchScreenTest, TheStatePickerStoresTheCodeAndSelectStateRemovesIt) {
  const auto screen = open();
  const auto& state = *screen->stateFieldView();
  ASSERT_TRUE(drive::focus(*state.textField()));
  auto& picker = *state.pickerView();
  // Row 32 is titled "New York", and selecting it stores the code "NY".
  EXPECT_EQ(picker.title(32, 0), "New York");
  ASSERT_TRUE(drive::selectRow(picker, 32));
  EXPECT_EQ(screen->apiParameters(), (boost::json::object{{"state", "NY"}}));
  // Row 0 is the "Select State" entry, which removes the state key completely.
  ASSERT_TRUE(drive::selectRow(picker, 0));  // back to "Select State"
  EXPECT_TRUE(screen->apiParameters().empty());
}

TEST_F(PharmacySearchScreenTest, CancelClosesWithoutAChoiceAndSaysPrevious) {
  const auto screen = open(2);
  const auto& cancel = screen->navigationItem()->leftBarButtonItems();
  ASSERT_EQ(cancel.size(), 1U);
  EXPECT_EQ(cancel[0]->title(), "Cancel");
  // Cancelling closes the modal without calling the field, and sends "previous" for page 2.
  ASSERT_TRUE(drive::tap(*cancel[0]));
  drive::settle();
  EXPECT_FALSE(home_->presentedViewController());
  EXPECT_TRUE(field_->chosen.empty());
  EXPECT_EQ(events("action_message_screen_2", "previous"), 1U);
}

TEST_F(PharmacySearchScreenTest, OpensAsAFormSheetOnAPadAndFullScreenElsewhere) {
  for (const auto idiom : {ui::UserInterfaceIdiom::pad, ui::UserInterfaceIdiom::phone}) {
    // The trait collection is copied, its idiom is changed and it is set on the main screen before
    // opening.
    auto traits = ui::Screen::main().traitCollection();
    traits.userInterfaceIdiom = idiom;
    ui::Screen::main().setTraitCollection(traits);
    open();
    ASSERT_TRUE(modal());
    EXPECT_EQ(modal()->modalPresentationStyle(), idiom == ui::UserInterfaceIdiom::pad
                                                     ? ui::ModalPresentationStyle::formSheet
                                                     : ui::ModalPresentationStyle::fullScreen);
    // Dismissed so that the next idiom can present the search again.
    home_->dismiss(false);
    drive::settle();
  }
}

// A refused pharmacy is explained under the library's shared failure title.
TEST_F(PharmacySearchScreenTest, TheRefusedPharmacyAlertHasTheSharedTitle) {
  const auto screen = open();
  search(*screen, kTwoPharmacies);
  const auto list = results();
  ASSERT_TRUE(list);
  // Row 1 is the pharmacy without a ZIP code, so tapping it raises the refusal alert.
  ASSERT_TRUE(drive::tapRow(*list->tableView(), {0, 1}));
  drive::settle();
  ASSERT_TRUE(drive::presentedAlert());
  EXPECT_EQ(drive::presentedAlert()->title(), "Oops, something went wrong");
}

// The search stack sits 24 points inside the top and the bottom of its scrolling content, 16 from
// either side.
TEST_F(PharmacySearchScreenTest, TheStackIsInsetOnEverySide) {
  const auto screen = open();
  const auto& stack = *screen->stackView();
  // Keeps only constraints whose first item is the stack and expects exactly one. If none is found
  // it returns -1, so the value check fails as well.
  const auto constant = [&](ui::LayoutAttribute attribute) {
    auto found = drive::constraintsOf(stack, attribute);
    std::erase_if(found, [&](const auto& made) { return made->firstItem().get() != &stack; });
    EXPECT_EQ(found.size(), 1U) << ui::name(attribute);
    return found.empty() ? -1 : found.front()->constant();
  };
  EXPECT_EQ(constant(ui::LayoutAttribute::top), 24);
  // Bottom and trailing are negative because the stack is the first item, sitting 24 and 16 points
  // inside the content.
  EXPECT_EQ(constant(ui::LayoutAttribute::bottom), -24);
  EXPECT_EQ(constant(ui::LayoutAttribute::leading), 16);
  EXPECT_EQ(constant(ui::LayoutAttribute::trailing), -16);
}

}  // namespace pharmacy_search_screen_test
}  // namespace halvoran::forms
