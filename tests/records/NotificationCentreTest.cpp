/*
 * Tests the notification centre of patient 101 against a real store and a REST client whose
 * requests stay held until the test answers them by index, so each step of loading, paging,
 * refreshing and tapping can be checked between answers. Free functions build the JSON the service
 * sends: single buttons and notifications, whole pages with an optional next-page link, and pages
 * of hand-built notifications. NotificationCentreTest presents the centre over a home screen and
 * reads its rows back from the data source. NotificationActionsTest restarts the store with one
 * notification carrying chosen buttons, taps them, and checks the stream, form, request and
 * analytics event each tap brings.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GoalFixture.h"
#include "forms/assessment/AssessmentsViewController.h"
#include "model/Customer.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "records/notifications/InAppNotificationsViewController.h"
#include "support/net/HeldURLSession.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::records {
namespace notification_centre_test {

using testing_net::httpAnswer;
namespace drive = ui::test_support;

// An action button as the service sends it.
boost::json::object button(const std::string& action, std::optional<std::string> name,
                           std::optional<std::string> resource) {
  // The text is always "Go " plus the action, e.g. "Go navigate"; a missing name or resource
  // leaves its key out entirely, which is how the tests model a button lacking what its action
  // needs.
  boost::json::object out{{"button_action", action}, {"button_text", "Go " + action}};
  if (name) out["action_message_name"] = *name;
  if (resource) out["resource"] = *resource;
  return out;
}
// Every notification carries the same time stamp, which the cells are expected to show as
// "3/8/2026"; the message comes from the id, so id 5 reads "Message 5".
boost::json::object notification(int id, boost::json::array buttons = {}) {
  return {{"id", id},
          {"message", "Message " + std::to_string(id)},
          {"sent_at", "2026-03-08T10:00:00Z"},
          {"action_buttons", std::move(buttons)}};
}
// One page of the centre: notifications with these ids, without buttons.
std::string page(const std::vector<int>& ids, std::optional<int> next = std::nullopt) {
  boost::json::array data;
  for (const auto id : ids) data.push_back(notification(id));
  boost::json::object out{{"data", std::move(data)}};
  // The "links" object is written only when a next page is given: page({1, 2}, 2) carries next 2,
  // while page({5}) has no links and the tests expect it to end paging.
  if (next) out["links"] = {{"next", *next}};
  return boost::json::serialize(out);
}
// Used where notifications need buttons or edited fields, which page() cannot express; it never
// adds a next-page link.
std::string pageOf(boost::json::array notifications) {
  return boost::json::serialize(boost::json::object{{"data", std::move(notifications)}});
}
// A server error the tests expect to leave rows and paging as they were.
const net::DataResult kFailure = httpAnswer(500, R"({"errors": ["Down"]})");
// The organisation id every analytics event is expected to carry as customer_id.
constexpr std::int64_t kCustomerId = 7;

// The organisation and the unread counts the centre reads.
void withCustomer(App::State& state, model::NotificationCounts::Counts counts) {
  // Only the id is set; the rest of the customer keeps its defaults.
  model::Customer customer;
  customer.id = kCustomerId;
  state.customer =
      core::Version<App::State::CustomerPtr>(std::make_shared<const model::Customer>(customer));
  // Counts are keyed by patient id as a string, so {{"101", 3}} makes the centre of patient 101
  // report "close:3", while a count under "202" leaves it at "close:0".
  state.notificationCounts = std::make_shared<const model::NotificationCounts::Counts>(counts);
}

// The centre of patient 101, presented in a navigation controller of its own over a home screen
// in a key window, over the real store (patient 101 signed in, organisation 7 known) and a REST
// client whose answers the test releases. Its view has loaded, so the first load is on its way.
class NotificationCentreTest : public goal_testing::HeldListTest {
 public:
  NotificationCentreTest() {
    // The edit runs on the new store's first state, so patient 101 starts with organisation 7 and
    // three unread notifications.
    restart(test_support::makePatient(101), held_, [](App::State& state) {
      withCustomer(state, {{"101", 3}});
    });
    window_ = drive::makeKeyWindow(home_);
    // Presenting loads the view, so each test starts with exactly one held request: the first
    // page.
    open();
  }
  // Presents a new centre, closing the one shown before.
  void open() {
    // An earlier centre is dismissed and left to finish going before the new one is presented, so
    // each open leaves one centre presented over home_.
    if (home_->presentedViewController()) {
      home_->dismiss(false);
      drive::settle();
    }
    centre_ = InAppNotificationsViewController::make(101, care_);
    home_->present(ui::NavigationController::make(centre_), false);
    // Runs the main-thread work the presentation queued, including the first page request.
    drive::pump();
  }
  ui::TableView& table() const { return *centre_->tableView(); }
  std::vector<std::int64_t> rows() const {
    std::vector<std::int64_t> ids;
    // The data source may have no section 0 yet; value_or then makes the row list empty rather
    // than failing.
    for (const auto& row : centre_->inAppNotificationsDataSource()->dataSource().items(0).value_or(
             InAppNotificationsViewController::Notifications{})) {
      ids.push_back(row.id);
    }
    return ids;
  }
  void lastRowShows() { HeldListTest::lastRowShows(table(), 0); }
  bool pull() { return HeldListTest::pull(table()); }

  // Built once per fixture; open() presents every centre over this same screen, and the key window
  // created in the constructor shows it.
  const std::shared_ptr<ui::ViewController> home_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<InAppNotificationsViewController> centre_;
  std::shared_ptr<ui::Window> window_;
};

TEST_F(NotificationCentreTest, TheScreenHasItsTitleCancelItemAndEmptyStateReady) {
  EXPECT_EQ(centre_->navigationItem()->title(), "Notifications");
  ASSERT_EQ(centre_->navigationItem()->leftBarButtonItems().size(), 1U);
  EXPECT_EQ(centre_->navigationItem()->leftBarButtonItems()[0]->title(), "Cancel");
  // The pull-to-refresh control is expected on the table itself, so pull() can drive it.
  EXPECT_EQ(table().refreshControl(), centre_->refreshControl());
  EXPECT_TRUE(centre_->emptyStateView()->isHidden());
  EXPECT_EQ(centre_->emptyStateTitleLabel()->text(), "Notifications");
  EXPECT_EQ(centre_->emptyStateDescriptionLabel()->text(),
            "You're all caught up! No new notifications.");
  const auto bell = centre_->emptyStateImageView()->image();
  ASSERT_TRUE(bell.has_value());
  EXPECT_EQ(bell->kind(), ui::Image::Kind::symbol);
  EXPECT_EQ(bell->name(), "bell.fill");
  EXPECT_EQ(centre_->numberOfSections(table()), 1U);
  // The table has one section only, so asking for section 1 must give no rows.
  EXPECT_EQ(centre_->numberOfRowsInSection(table(), 1), 0U);
  // The table keeps 16 points inside the safe area's sides and spans it from top to bottom.
  const auto safe = centre_->view()->safeAreaLayoutGuide();
  // Trailing takes -16 because the table is the first item of the constraint, so a negative
  // constant puts its edge 16 points inside the safe area.
  const std::pair<ui::LayoutAttribute, ui::CGFloat> edges[] = {
      {ui::LayoutAttribute::leading, 16},
      {ui::LayoutAttribute::trailing, -16},
      {ui::LayoutAttribute::top, 0},
      {ui::LayoutAttribute::bottom, 0},
  };
  for (const auto& [attribute, inset] : edges) {
    SCOPED_TRACE(int(attribute));
    bool found = false;
    // Any one constraint on the attribute that points at the safe area with the right constant is
    // enough; others on the same attribute are ignored.
    for (const auto& constraint : drive::constraintsOf(table(), attribute)) {
      found = found || (constraint->secondItem() == safe && constraint->constant() == inset);
    }
    EXPECT_TRUE(found);
  }
}

// Each case is a pull after the rows 1 and 2 were shown (with page 2 next); refreshing always
// ends.
TEST_F(NotificationCentreTest, AFirstLoadShowsItsRowsTheEmptyStateOrKeepsTheRowsOnAFailure) {
  struct Case {
    const char* name;
    net::DataResult answer;
    std::vector<std::int64_t> rows;
    bool emptyShown;
    std::optional<std::int64_t> next;
  };
  // In the empty case the rows 1 and 2 are expected to stay in the data source while the empty
  // state shows, and page 2 stays next.
  const Case cases[] = {
      {"rows with a next page", httpAnswer(200, page({5, 6}, 2)), {5, 6}, false, 2},
      {"rows on the last page", httpAnswer(200, page({5})), {5}, false, std::nullopt},
      {"no rows", httpAnswer(200, page({})), {1, 2}, true, 2},
      {"failure", kFailure, {1, 2}, false, 2},
  };
  // Only the constructor's first load is pending before the first case.
  ASSERT_EQ(held_->held(), 1U);
  EXPECT_EQ(held_->query(0), "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case answers both of its requests, so from the second case on a new load is started to
    // have something to answer as the baseline.
    if (held_->held() == 0) {
      centre_->loadNotifications();
      drive::pump();
    }
    // Sets the baseline of rows 1 and 2 with page 2 next before the pull.
    answer(0, page({1, 2}, 2));
    ASSERT_TRUE(pull());
    // The refresh control spins while the pulled request is still held, and must stop whatever the
    // answer.
    EXPECT_TRUE(centre_->refreshControl()->isRefreshing());
    answer(0, c.answer);
    EXPECT_EQ(rows(), c.rows);
    EXPECT_EQ(centre_->emptyStateView()->isHidden(), !c.emptyShown);
    EXPECT_EQ(centre_->nextPageNumber(), c.next);
    EXPECT_FALSE(centre_->refreshControl()->isRefreshing());
  }
}

TEST_F(NotificationCentreTest, AnEmptyFirstAnswerShowsTheBellAndASubmittedFormReloadsPageOne) {
  answer(0, page({}));
  EXPECT_FALSE(centre_->emptyStateView()->isHidden());
  EXPECT_TRUE(rows().empty());
  centre_->refreshView();
  drive::pump();
  ASSERT_EQ(held_->held(), 1U);
  EXPECT_EQ(held_->query(0), "");
  answer(0, page({3}));
  EXPECT_TRUE(centre_->emptyStateView()->isHidden());
  EXPECT_EQ(rows(), std::vector<std::int64_t>{3});
}

TEST_F(NotificationCentreTest, PagesGoOnceEachAndALatePageIsDropped) {
  answer(0, page({1, 2}, 2));
  // Two displays of the last row while page 2 is held must leave one request pending, so a page is
  // never asked for twice at once.
  lastRowShows();
  lastRowShows();
  ASSERT_EQ(held_->held(), 1U);
  EXPECT_EQ(held_->query(0), "page=2");
  answer(0, page({3}, 3));
  EXPECT_EQ(rows(), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(table().numberOfRows(0), 3U);
  // An empty page keeps its number and is asked for again at the next display.
  lastRowShows();
  EXPECT_EQ(held_->query(0), "page=3");
  // The empty page's link to page 9 is ignored: page 3 stays next and is asked for again, as the
  // following display shows.
  answer(0, page({}, 9));
  EXPECT_EQ(centre_->nextPageNumber(), 3);
  EXPECT_EQ(rows(), (std::vector<std::int64_t>{1, 2, 3}));
  lastRowShows();
  ASSERT_EQ(held_->held(), 1U);
  EXPECT_EQ(held_->query(0), "page=3");
  // A failed page changes nothing either.
  answer(0, kFailure);
  EXPECT_EQ(centre_->nextPageNumber(), 3);
  // A page answered after a refresh is dropped.
  lastRowShows();
  // The pull adds a second request while page 3 is still held; answering the refresh (index 1)
  // before the page (index 0) shows the late page dropped, leaving rows 7 and page 2 next.
  ASSERT_TRUE(pull());
  ASSERT_EQ(held_->held(), 2U);
  answer(1, page({7}, 2));
  answer(0, page({8}, 4));
  EXPECT_EQ(rows(), std::vector<std::int64_t>{7});
  EXPECT_EQ(centre_->nextPageNumber(), 2);
  // The last page ends paging.
  lastRowShows();
  answer(0, page({9}));
  EXPECT_EQ(rows(), (std::vector<std::int64_t>{7, 9}));
  // Page 9 had no next link, so displaying the last row again sends nothing.
  lastRowShows();
  EXPECT_EQ(held_->held(), 0U);
}

// A time stamp that does not parse leaves the date line empty.
TEST_F(NotificationCentreTest, EveryCellHandedOutShowsItsRowAndAnswersToTheCentre) {
  auto undated = notification(2);
  // A stamp that does not parse, which must leave the date line empty rather than fail.
  undated["sent_at"] = "last Tuesday";
  answer(0, pageOf({notification(1, {button("navigate", std::nullopt, "streams/42")}), undated}));
  struct Case {
    std::size_t row;
    const char* message;
    const char* date;
    std::size_t buttons;
  };
  // Row 0 has a date and one button; row 1 has neither.
  for (const auto& c : {Case{0, "Message 1", "3/8/2026", 1}, Case{1, "Message 2", "", 0}}) {
    SCOPED_TRACE(c.row);
    const auto cell = std::dynamic_pointer_cast<InAppNotificationsTableViewCell>(
        centre_->cellForRowAt(table(), {0, c.row}));
    ASSERT_NE(cell, nullptr);
    // Each cell reports its taps back to the centre through this delegate.
    EXPECT_EQ(cell->delegate(), centre_);
    EXPECT_EQ(cell->messageLabel()->text(), c.message);
    EXPECT_EQ(cell->sentAtLabel()->text(), c.date);
    EXPECT_EQ(cell->actionButtons().size(), c.buttons);
  }
  // Any section other than 0 hands out no notification cell.
  EXPECT_EQ(std::dynamic_pointer_cast<InAppNotificationsTableViewCell>(
                centre_->cellForRowAt(table(), {1, 0})),
            nullptr);
}

// The centre closes by its Cancel item, and every disappearance reports the patient's unread count.
TEST_F(NotificationCentreTest, ClosingReportsTheUnreadCountOfThePatient) {
  struct Case {
    model::NotificationCounts::Counts counts;
    const char* detail;
  };
  // The second case counts only patient 202, so patient 101's close reports zero.
  for (const auto& c : {Case{{{"101", 3}}, "close:3"}, Case{{{"202", 5}}, "close:0"}}) {
    SCOPED_TRACE(c.detail);
    restart(test_support::makePatient(101), held_,
            [&c](App::State& state) { withCustomer(state, c.counts); });
    open();
    // Cleared after opening, so only what the Cancel tap brings is counted.
    care_->events.clear();
    care_->buttons.clear();
    ASSERT_EQ(centre_->navigationItem()->leftBarButtonItems().size(), 1U);
    ASSERT_TRUE(drive::tap(*centre_->navigationItem()->leftBarButtonItems()[0]));
    // Settling lets the dismissal finish, so the home screen has nothing presented when checked.
    drive::settle();
    EXPECT_EQ(home_->presentedViewController(), nullptr);
    ASSERT_EQ(care_->events.size(), 1U);
    const auto& metadata = care_->events[0].at("metadata").as_object();
    EXPECT_EQ(care_->events[0].at("event_name").as_string(), "product_patient_care");
    EXPECT_EQ(metadata.at("button_type").as_string(), "close");
    EXPECT_EQ(metadata.at("detail").as_string(), c.detail);
    EXPECT_EQ(metadata.at("page_name").as_string(), "notification_center_home");
    EXPECT_EQ(metadata.at("activity_type").as_string(), "notification_center");
    EXPECT_EQ(metadata.at("customer_id").as_int64(), kCustomerId);
    EXPECT_EQ(metadata.at("patient_type").as_string(), "patient");
  }
}

// The centre of a new store (`edit` makes its first state) showing one notification with
// `buttons`; taps reach the buttons of its row as the table hands it out.
class NotificationActionsTest : public NotificationCentreTest {
 protected:
  void reopen(
      boost::json::array buttons,
      const std::function<void(App::State&)>& edit =
          [](App::State& state) { withCustomer(state, {}); },
      std::shared_ptr<const model::Patient> user = test_support::makePatient(101)) {
    // Requests held for the previous store are dropped before the restart, so index 0 afterwards
    // is the new centre's first load.
    held_->drop();
    restart(std::move(user), held_, edit);
    open();
    // The first load is answered at once, so the centre shows one row whose buttons tap() reaches.
    answer(0, pageOf({notification(1, std::move(buttons))}));
    care_->events.clear();
    care_->buttons.clear();
  }
  void tap(std::size_t index) {
    // The cell is handed out anew on each tap, as the table would hand it out.
    const auto cell = std::dynamic_pointer_cast<InAppNotificationsTableViewCell>(
        centre_->cellForRowAt(table(), {0, 0}));
    ASSERT_NE(cell, nullptr);
    ASSERT_LT(index, cell->actionButtons().size());
    ASSERT_TRUE(drive::tap(*cell->actionButtons()[index]));
    drive::pump();
  }
  // The path of held request `index` under the API root.
  std::string heldPath(std::size_t index) {
    // The session's request log grows when a held request is answered; if it does not, the path is
    // "". For ".../sdk/v2/streams/42/messages?limit=100" the result is
    // "streams/42/messages?limit=100", 8 being the length of "/sdk/v2/".
    const auto before = session_->requests().size();
    answer(index, R"({"data": [], "links": {}})");
    const auto requests = session_->requests();
    if (requests.size() == before) return "";
    const auto& url = requests.back().url;
    const auto at = url.find("/sdk/v2/");
    return at == std::string::npos ? url : url.substr(at + 8);
  }
  bool centreShown() const { return home_->presentedViewController() != nullptr; }
};

TEST_F(NotificationActionsTest, NavigateOpensTheButtonsOwnStreamAndClosesTheCentre) {
  struct Case {
    const char* name;
    boost::json::array buttons;
    std::size_t tapped;
    std::string stream;  // none: nothing happens
  };
  // Only a resource of the form "streams/<id>" with a non-empty id opens a stream: a bare "42",
  // "streams/" and a missing resource do nothing.
  const Case cases[] = {
      {"a stream path", {button("navigate", std::nullopt, "streams/42")}, 0, "42"},
      {"the second of two",
       {button("navigate", std::nullopt, "streams/42"),
        button("navigate", std::nullopt, "streams/43")},
       1,
       "43"},
      {"the first of two",
       {button("navigate", std::nullopt, "streams/42"),
        button("navigate", std::nullopt, "streams/43")},
       0,
       "42"},
      {"no second part", {button("navigate", std::nullopt, "42")}, 0, ""},
      {"an empty second part", {button("navigate", std::nullopt, "streams/")}, 0, ""},
      {"no resource", {button("navigate", std::nullopt, std::nullopt)}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reopen(c.buttons);
    tap(c.tapped);
    drive::settle();
    EXPECT_EQ(openStream(), c.stream);
    // The centre closes only when a stream opened; a tap that does nothing leaves it shown.
    EXPECT_EQ(centreShown(), c.stream.empty());
    if (c.stream.empty()) {
      EXPECT_EQ(held_->held(), 0U);
      EXPECT_TRUE(care_->events.empty());
      continue;
    }
    ASSERT_EQ(held_->held(), 1U);
    // Opening the stream asks for its first 100 messages.
    EXPECT_EQ(heldPath(0), "streams/" + c.stream + "/messages?limit=100");
    ASSERT_GE(care_->events.size(), 1U);
    const auto& metadata = care_->events[0].at("metadata").as_object();
    EXPECT_EQ(metadata.at("button_type").as_string(), "start_chat");
    EXPECT_EQ(metadata.at("detail").as_string(), "navigate");
    EXPECT_EQ(metadata.at("customer_id").as_int64(), kCustomerId);
    // The closing event follows as the centre goes.
    EXPECT_EQ(care_->buttons, (std::vector<std::string>{"start_chat", "close"}));
  }
}

TEST_F(NotificationActionsTest, AFormButtonPresentsItsAssessmentOverTheCentre) {
  struct Case {
    const char* name;
    std::string formName;
    ui::UserInterfaceIdiom idiom;
    ui::ModalPresentationStyle style;
    std::vector<std::string> events;  // a full-screen form hides the centre: it reports a close
  };
  using Idiom = ui::UserInterfaceIdiom;
  using Style = ui::ModalPresentationStyle;
  // On a pad the form is a sheet over the visible centre, so no close is reported; on a phone the
  // full-screen form hides it and a close follows.
  const Case cases[] = {
      {"complete on a phone",
       "goal_complete_confirmation",
       Idiom::phone,
       Style::fullScreen,
       {"yes", "close"}},
      {"complete on a pad", "goal_complete_confirmation", Idiom::pad, Style::formSheet, {"yes"}},
      {"abandon", "goal_abandon_with_reason", Idiom::phone, Style::fullScreen, {"no", "close"}},
      {"another form", "intake", Idiom::phone, Style::fullScreen, {"", "close"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The idiom is set before reopening so the presentation style follows it.
    drive::setIdiom(c.idiom);
    reopen({button("load_action_message", c.formName, "m-1")});
    // Cleared after reopening so only the form load's progress calls are counted.
    hud_->calls.clear();
    tap(0);
    ASSERT_EQ(held_->held(), 1U);
    answer(0, R"({"name": ")" + c.formName + R"(", "form": {"screens": []}})");
    drive::settle();
    EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss"}));
    // The form is fetched by its name and the button's resource, e.g.
    // "action_messages/intake/model/m-1".
    EXPECT_EQ(session_->requests().back().url.substr(
                  session_->requests().back().url.find("/sdk/v2/") + 8),
              "action_messages/" + c.formName + "/model/m-1");
    const auto wrapper = std::dynamic_pointer_cast<ui::NavigationController>(
        centre_->navigationController()->presentedViewController());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->modalPresentationStyle(), c.style);
    const auto assessment =
        std::dynamic_pointer_cast<forms::AssessmentsViewController>(wrapper->topViewController());
    ASSERT_NE(assessment, nullptr);
    // A form opened from the centre is expected not to send a stream id.
    EXPECT_FALSE(assessment->shouldSendStreamId());
    EXPECT_EQ(care_->buttons, c.events);
    // The event's detail is the form name, whatever the tapped button reported.
    EXPECT_EQ(care_->events[0].at("metadata").at("detail").as_string(), c.formName);
    // A submission reloads the centre from its first page.
    assessment->refreshDelegate()->refreshView();
    drive::pump();
    ASSERT_EQ(held_->held(), 1U);
    EXPECT_EQ(held_->query(0), "");
    answer(0, page({4}));
    EXPECT_EQ(rows(), std::vector<std::int64_t>{4});
  }
}

TEST_F(NotificationActionsTest, AButtonWithoutWhatItsActionNeedsDoesNothing) {
  // Each button lacks something its action needs: no message name, no resource, or an action the
  // centre does not handle.
  const boost::json::array buttons{
      button("load_action_message", std::nullopt, "m-1"),
      button("load_action_message", "goal_complete_confirmation", std::nullopt),
      button("open_settings", "goal_complete_confirmation", "m-1"),
  };
  reopen(buttons);
  // All three are tapped on the same centre; none may send a request, report an event or present
  // anything.
  for (std::size_t i = 0; i < buttons.size(); ++i) tap(i);
  drive::settle();
  EXPECT_EQ(held_->held(), 0U);
  EXPECT_TRUE(care_->events.empty());
  EXPECT_EQ(centre_->navigationController()->presentedViewController(), nullptr);
}

TEST_F(NotificationActionsTest, AFailedFormShowsNothingButTheTapIsReported) {
  reopen({button("load_action_message", "goal_complete_confirmation", "m-1")});
  tap(0);
  // A missing form must present nothing, though the tap was already reported.
  answer(0, httpAnswer(404, R"({"errors": ["gone"]})"));
  drive::settle();
  EXPECT_EQ(centre_->navigationController()->presentedViewController(), nullptr);
  EXPECT_EQ(care_->buttons, std::vector<std::string>{"yes"});
}

// The action runs with or without an organisation; the event needs one, and counts the signed-in
// record as the patient whatever type its profile carries.
TEST_F(NotificationActionsTest, EventsNeedAnOrganisationAndCountAnyProfileAsThePatient) {
  // A copy of patient 101 whose profile type is provider, to show the event still reports a
  // patient.
  auto provider = *test_support::makePatient(101);
  provider.type = model::UserType::provider;
  struct Case {
    const char* name;
    std::function<void(App::State&)> edit;
    std::shared_ptr<const model::Patient> user;
    bool reported;
  };
  // With no organisation the stream still opens but no event goes out; a provider profile with an
  // organisation is reported.
  const Case cases[] = {
      {"no organisation", [](App::State&) {}, test_support::makePatient(101), false},
      {"a profile of another type", [](App::State& state) { withCustomer(state, {}); },
       std::make_shared<const model::Patient>(provider), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reopen({button("navigate", std::nullopt, "streams/42")}, c.edit, c.user);
    tap(0);
    drive::settle();
    EXPECT_EQ(openStream(), "42");
    EXPECT_FALSE(centreShown());
    // Whether any event was recorded must match whether the case expects a report.
    EXPECT_EQ(!care_->events.empty(), c.reported);
  }
}

TEST_F(NotificationActionsTest, ADependentsCentreReportsADependent) {
  // A centre for 202, not the signed-in patient 101, reports a dependent; the event is tracked
  // directly, without presenting the centre.
  centre_ = InAppNotificationsViewController::make(202, care_);
  centre_->trackNotificationCenterEvent("close", "close:0");
  ASSERT_EQ(care_->events.size(), 1U);
  EXPECT_EQ(care_->events[0].at("metadata").at("patient_type").as_string(), "dependent");
}

}  // namespace notification_centre_test
}  // namespace halvoran::records
