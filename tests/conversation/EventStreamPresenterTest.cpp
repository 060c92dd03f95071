/*
 * Tests for the event-stream presenter. They cover three areas: the date, time and separator texts
 * it makes by locale and zone; how it fills each kind of dequeued cell for each row; and what
 * note-row action taps do. The action tests run over the real main store, with a middleware
 * recording stream switches, a session whose requests wait until the test answers them, and
 * recording analytics and HUD. Each test reads results only after pumping the run loop, because
 * effects finish on queues.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConversationContentFixture.h"
#include "conversation/cells/DateSeparatorCell.h"
#include "conversation/cells/MessageEventCell.h"
#include "conversation/cells/NoteEventCell.h"
#include "conversation/eventtable/EventRows.h"
#include "conversation/eventtable/EventStreamViewController.h"
#include "conversation/eventtable/StreamEventItemBuilder.h"
#include "conversation/presenter/EventStreamPresenter.h"
#include "conversation/presenter/MessageEventCellPresenter.h"
#include "conversation/presenter/NoteCellContent.h"
#include "core/analytics/AnalyticsSender.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "core/store/Middleware.h"
#include "forms/assessment/AssessmentsViewController.h"
#include "model/helpers/DateHelper.h"
#include "model/helpers/StringHelpers.h"
#include "net/NetworkURLSession.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/table/TableView.h"
#include "support/core/EffectContainer.h"
#include "support/model/ProcessLocale.h"
#include "support/model/TestDates.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/TreeDump.h"
#include "support/ui/UiDriver.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation {
namespace event_stream_presenter_test {

namespace drive = ui::test_support;
namespace fixtures = halvoran::test_support;
using model::ActionButtonAction;
using model::StreamEvent;
using model::StreamEventType;
using Strings = std::vector<std::string>;

// 20:05 UTC on 10 December 2025: 15:05 in New York, 05:05 the next day in Tokyo.
const platform::Date kEvening = testing_support::utc(2025, 12, 10, 20, 5);

// ---- texts

class EventStreamPresenterTextsTest : public test_support::ConversationCellsTest {};

// The time and the day follow the zone the presenter was made with, the separator the device's
// zone of the moment; the time and the separator take the user's form, the day its fixed pattern
// in the user's language.
TEST_F(EventStreamPresenterTextsTest, TimesDaysAndSeparatorsByLocaleAndZone) {
  // One row per check: the locale of the process, the zone the presenter is made with, the device
  // zone before and after it is made, and the four texts expected.
  struct Case {
    const char* locale;
    const char* creationZone;  // "": the device's
    const char* deviceAtCreation;
    const char* deviceLater;
    const char* time;
    const char* date;
    const char* separator;
    const char* spoken;
  };
  // In the second case the presenter is made for Tokyo, so its time and day read 5:05 AM on 11
  // December, while the separator follows the New York device: Wednesday the 10th. In the last
  // case the creation zone is empty, and time, day and separator all follow the device zone of the
  // moment, Tokyo, not the New York zone at creation.
  const Case cases[] = {
      {"en_US", "America/New_York", "America/New_York", "America/New_York", "3:05\u202fPM",
       "December 10, 2025", "WEDNESDAY, DECEMBER 10, 2025", "Wednesday, December 10, 2025"},
      {"en_US", "Asia/Tokyo", "America/New_York", "America/New_York", "5:05\u202fAM",
       "December 11, 2025", "WEDNESDAY, DECEMBER 10, 2025", "Wednesday, December 10, 2025"},
      {"de_DE", "America/New_York", "America/New_York", "America/New_York", "15:05",
       "Dezember 10, 2025", "MITTWOCH, 10. DEZEMBER 2025", "Mittwoch, 10. Dezember 2025"},
      {"es_ES", "America/New_York", "America/New_York", "America/New_York", "15:05",
       "diciembre 10, 2025", "MIÉRCOLES, 10 DE DICIEMBRE DE 2025",
       "miércoles, 10 de diciembre de 2025"},
      {"fr_FR", "America/New_York", "America/New_York", "America/New_York", "15:05",
       "décembre 10, 2025", "MERCREDI 10 DÉCEMBRE 2025", "mercredi 10 décembre 2025"},
      {"en_US", "", "America/New_York", "Asia/Tokyo", "5:05\u202fAM", "December 11, 2025",
       "THURSDAY, DECEMBER 11, 2025", "Thursday, December 11, 2025"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " made in '" + c.creationZone + "', device " +
                 c.deviceLater);
    // The order matters: the locale and the creation-time device zone are set before the presenter
    // is made, and the device zone is changed afterwards to show which texts read it later.
    const testing_support::ProcessLocale user(c.locale);
    const testing_support::ScopedDeviceZone zone(c.deviceAtCreation);
    const auto presenter = EventStreamPresenter::make(c.creationZone);
    model::DateHelper::setDeviceTimeZone(c.deviceLater);
    EXPECT_EQ(presenter->dateAndTime(kEvening),
              (EventStreamPresenter::DateAndTime{c.date, c.time}));
    // The separator label shows the text upper-cased while its accessibility label keeps the mixed
    // case for speech.
    const auto cell = DateSeparatorCell::make(std::string(kDateSeparatorCellIdentifier));
    presenter->cell(model::DateSeparatorRow{kEvening}, {cell, {0, 0}, nullptr});
    EXPECT_EQ(cell->label()->text(), c.separator);
    EXPECT_EQ(cell->label()->accessibilityLabel(), c.spoken);
  }
}

// ---- cells

enum class CellKind { separator, message, note, plain };

std::shared_ptr<ui::TableViewCell> makeCell(CellKind kind) {
  switch (kind) {
    case CellKind::separator:
      return DateSeparatorCell::make(std::string(kDateSeparatorCellIdentifier));
    case CellKind::message:
      return MessageEventCell::make(std::string(kMessageEventCellIdentifier));
    case CellKind::note:
      return NoteEventCell::make(std::string(kNoteEventCellIdentifier));
    case CellKind::plain:
      return std::make_shared<ui::TableViewCell>();
  }
  // Only reached for a value outside the four kinds the switch names.
  return nullptr;
}

const char* nameOf(CellKind kind) {
  // The names are indexed by the enum's value, so their order must match `CellKind`.
  constexpr const char* names[] = {"separator cell", "message cell", "note cell", "plain cell"};
  return names[static_cast<int>(kind)];
}

// Every event shares the same ids, stream, author and time; only the type and body vary per row.
std::shared_ptr<const StreamEvent> event(StreamEventType type, std::string body) {
  auto made = std::make_shared<StreamEvent>();
  made->id = 40;
  made->localId = "local-40";
  made->streamId = "s1";
  made->type = type;
  made->body = std::move(body);
  made->createdAt = kEvening;
  made->author.id = 7;
  made->author.name = "Dr Ada Lee";
  made->author.type = model::UserType::provider;
  made->author.initials = "AL";
  return made;
}

// The event gets an assessment button naming the form "intake" on stream s1.
std::shared_ptr<const StreamEvent> withAction(StreamEventType type) {
  auto made = std::make_shared<StreamEvent>(*event(type, "Please fill in the intake form"));
  made->metadata =
      model::ActionContent{model::StreamEventAction::actionMessage, std::nullopt,
                           model::StreamEventMetadata::ActionButton{
                               ActionButtonAction::assessment, "intake", "Start", "s1", kEvening}};
  return made;
}

class EventStreamPresenterCellsTest : public test_support::ConversationContentTest {
 protected:
  EventStreamPresenterCellsTest() {
    use(reading(model::LanguageType::english));
    // The table is flipped vertically, so every cell must take the same transform whatever its
    // kind.
    table->setTransform(ui::AffineTransform::scale(1, -1));
  }

  // A cell of `kind` as the presenter's own parts would leave it for `row`: only turned when the
  // row does not fill that class.
  std::shared_ptr<ui::TableViewCell> expected(CellKind kind, const model::StreamEventItem& row) {
    // The expected cell is built from the same parts the presenter uses (the separator text, the
    // message presenter, the note configuration), so the comparison of view trees checks only how
    // the presenter combines them.
    auto cell = makeCell(kind);
    cell->setTransform(table->transform());
    const auto* eventRow = std::get_if<model::StreamEventRow>(&row);
    if (const auto* separator = std::get_if<model::DateSeparatorRow>(&row)) {
      // A separator row in any other kind of cell is left blank apart from the transform.
      if (kind != CellKind::separator) return cell;
      const auto text = EventStreamPresenter::dateSeparatorText(separator->day);
      auto& label = *std::static_pointer_cast<DateSeparatorCell>(cell)->label();
      label.setText(model::uppercased(text));
      label.setAccessibilityLabel(text);
    } else if (kind == CellKind::message) {
      // A continuation changes the look only for a message; a continued encounter is drawn as a
      // fresh one.
      const bool continued =
          eventRow->isContinuation && eventRow->event->type == StreamEventType::message;
      MessageEventCellPresenter::configure(std::static_pointer_cast<MessageEventCell>(cell),
                                           *eventRow->event, "3:05\u202fPM", continued, *table);
    } else if (kind == CellKind::note) {
      configureNoteCell(std::static_pointer_cast<NoteEventCell>(cell), *eventRow->event,
                        "December 10, 2025", "3:05\u202fPM", presenter);
    }
    return cell;
  }

  const testing_support::ProcessLocale english{"en_US"};
  const testing_support::ScopedDeviceZone zone{"America/New_York"};
  const std::shared_ptr<ui::TableView> table =
      std::make_shared<ui::TableView>(ui::Rect{0, 0, 375, 700});
  const std::shared_ptr<EventStreamPresenter> presenter =
      EventStreamPresenter::make("America/New_York");
};

// Every dequeued cell is turned like the table; a cell of the class the row shows is filled by the
// message or note content (continuing only a message) and keyed by its row, any other is left as
// it came.
TEST_F(EventStreamPresenterCellsTest, FillsTheCellsOfTheRowsClassAndTurnsEveryCell) {
  // The rows cover a separator, a message plain and continued, a continued encounter, a note, and
  // an encounter with an action. The last three show that the event type and action metadata pick
  // the cell class.
  const std::pair<const char*, model::StreamEventItem> rows[] = {
      {"separator", model::DateSeparatorRow{kEvening}},
      {"message", model::StreamEventRow{event(StreamEventType::message, "Hello"), false}},
      {"continued message", model::StreamEventRow{event(StreamEventType::message, "Again"), true}},
      {"continued encounter",
       model::StreamEventRow{event(StreamEventType::encounter, "Visit started"), true}},
      {"note",
       model::StreamEventRow{event(StreamEventType::progressNote, "Rest and fluids"), false}},
      {"encounter with action",
       model::StreamEventRow{withAction(StreamEventType::encounter), false}},
  };
  for (const auto& [name, row] : rows) {
    for (const auto kind :
         {CellKind::separator, CellKind::message, CellKind::note, CellKind::plain}) {
      SCOPED_TRACE(std::string(name) + " in a " + nameOf(kind));
      const auto cell = makeCell(kind);
      // The presenter returns the same cell it was given rather than a new one.
      EXPECT_EQ(presenter->cell(row, {cell, {0, 3}, table}), cell);
      EXPECT_EQ(cell->transform(), table->transform());
      EXPECT_EQ(drive::dumpViewTree(*cell), drive::dumpViewTree(*expected(kind, row)));
      // Cells that can be cached must carry the same key that `rowCacheKey` gives the row.
      if (const auto* cacheable = dynamic_cast<CacheableCell*>(cell.get())) {
        EXPECT_EQ(cacheable->cellCacheKey(), rowCacheKey(row));
      }
      if (const auto message = std::dynamic_pointer_cast<MessageEventCell>(cell)) {
        const bool continued = std::string(name) == "continued message";
        // Only the continued message hides its avatar; a continued encounter keeps it.
        EXPECT_EQ(message->avatarView()->isHidden(), continued);
      }
      if (const auto note = std::dynamic_pointer_cast<NoteEventCell>(cell)) {
        const bool filled = std::holds_alternative<model::StreamEventRow>(row);
        // A note cell gets the presenter as delegate only when it shows an event row, so a
        // separator in a note cell has no action to send.
        EXPECT_EQ(note->delegate(), filled ? presenter : nullptr);
      }
    }
  }
}

// ---- note-row actions

// Writes down the stream switches the store reduces.
class SwitchRecorder final : public core::Middleware {
 public:
  // Records the stream each `SetActiveStream` names, with "none" for none, and always lets the
  // update go on so the store behaves as normal.
  bool shouldContinueStateUpdate(const core::Action& action) override {
    const auto* stream = action.as<core::EventStream::Action>();
    if (stream == nullptr) return true;
    if (const auto* active =
            std::get_if<core::EventStream::Action::SetActiveStream>(&stream->value())) {
      switches.push_back(active->streamId.value_or("none"));
    }
    return true;
  }
  Strings switches;
};

class RecordingAnalytics final : public core::AnalyticsSender {
 public:
  void trackSegmentEvent(const boost::json::object& event) override {
    // Keeps only each event's "event_name"; the lookup with `at` fails if the key is missing.
    names.push_back(boost::json::value_to<std::string>(event.at("event_name")));
  }
  Strings names;
};

// A session that keeps every request waiting until the test answers it.
class HeldSession final : public net::NetworkURLSession {
 public:
  explicit HeldSession(std::shared_ptr<platform::Runtime> runtime) : runtime_(std::move(runtime)) {}
  void data(const URLRequest& request, net::DataCompletion completion) override {
    // The recorded request is the method and the URL after "/sdk/v2/", the eight characters
    // skipped along with the rest of the prefix.
    sent.push_back(request.httpMethod + " " + request.url.substr(request.url.find("/sdk/v2/") + 8));
    waiting.push_back(std::move(completion));
  }
  // Answers the oldest waiting request with `status` and `body`.
  void answer(int status, const std::string& body) {
    // Requests are answered oldest first; answering with none waiting fails the test.
    ASSERT_FALSE(waiting.empty());
    auto completion = std::move(waiting.front());
    waiting.pop_front();
    // The completion runs on the global queue, as a real response would, and the pump lets its
    // results reach the main queue before `answer` returns.
    runtime_->globalQueue()->async([completion = std::move(completion), status, body] {
      completion(testing_net::httpAnswer(status, body));
    });
    drive::pump();
  }

  Strings sent;
  std::deque<net::DataCompletion> waiting;

 private:
  std::shared_ptr<platform::Runtime> runtime_;
};

// Patient 1 with the cards of s1 and s2, dependent 2 with a card of s1; s2 is open.
core::App::State twoPeople() {
  // Only s1 and s2 have cards, so a tap naming any other stream finds nothing to switch to.
  auto state = fixtures::signedIn(fixtures::makePatient(1));
  auto models = *state.models;
  models.streamViewModels = core::Version(core::Models::StreamViewModels{
      {1, {fixtures::makeCard("s1", 1), fixtures::makeCard("s2", 1)}},
      {2, {fixtures::makeCard("s1", 2)}}});
  state.models = std::move(models);
  // s2 is the open stream, which is why the assessment request below names s2 although the tap
  // names s1.
  state.activeStream = core::EventStream::State(fixtures::makeStream("s2", 1));
  return state;
}

constexpr const char* kIntakeForm =
    R"({"name": "intake", "form": {"screens": [{"header": "First"}]}})";

// The presenter over the real main store (its switches recorded) and effects whose requests wait
// for the test, with a recording HUD and analytics, presenting from a screen in a key window.
class EventStreamPresenterActionsTest : public test_support::ConversationCellsTest {
 protected:
  // The container and effect ports are installed before any tap, with animation off and the test
  // runtime's main queue; the previous ports are saved so the destructor can put them back.
  EventStreamPresenterActionsTest() {
    uikit::ThemeConfiguration::useContainer(rig.container.get());
    core::EffectPorts ports;
    ports.mainQueue = env.runtime()->mainQueue();
    ports.animated = false;
    previousPorts_ = uikit::installEffectPorts(ports);
    presenter->setAnalytics(analytics);
  }
  ~EventStreamPresenterActionsTest() override {
    // Unanswered requests hold the transport that holds them.
    session->waiting.clear();
    uikit::installEffectPorts(previousPorts_);
    uikit::ThemeConfiguration::useContainer(nullptr);
  }

  void tap(ActionButtonAction action, std::optional<std::string> streamId,
           std::optional<std::string> name = std::nullopt) {
    // The pump lets the effects a tap starts run before the test reads the recordings.
    presenter->noteEventCell(action, streamId, name);
    drive::pump();
  }

  std::shared_ptr<forms::AssessmentsViewController> presentedAssessment() const {
    const auto wrapper =
        std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
    // Nothing counts as an assessment unless it is presented inside a navigation controller.
    if (!wrapper) return nullptr;
    return std::dynamic_pointer_cast<forms::AssessmentsViewController>(
        wrapper->topViewController());
  }

  const drive::InstalledRecordingHud hud;
  // Members are built in declaration order, so the session and the recorder exist before `rig`
  // uses them, and the screen exists before the window and the presenter take it.
  const std::shared_ptr<HeldSession> session = std::make_shared<HeldSession>(env.runtime());
  const std::shared_ptr<SwitchRecorder> switches = std::make_shared<SwitchRecorder>();
  fixtures::StoreContainer rig =
      fixtures::makeStoreContainer(env.runtime(), twoPeople(), session, {switches});
  const std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
  const std::shared_ptr<ui::Window> window = drive::makeKeyWindow(screen);
  const std::shared_ptr<EventStreamPresenter> presenter =
      EventStreamPresenter::make("UTC", std::weak_ptr<ui::ViewController>(screen));

 private:
  core::EffectPorts previousPorts_;
};

// Taps with what they need start their effects; without it, or for an unknown action, nothing
// happens at all.
TEST_F(EventStreamPresenterActionsTest, NavigateAndVideoTapsStartTheirEffects) {
  // Navigating to s1 records two switches to s1 and two message loads. A missing stream id, an
  // unknown stream s9, or an unknown action gives nothing. A video tap on s1 posts one session
  // request. No case reports analytics or presents anything.
  const struct {
    ActionButtonAction action;
    std::optional<std::string> streamId;
    Strings switches;
    Strings sent;
  } cases[] = {
      {ActionButtonAction::navigate,
       "s1",
       {"s1", "s1"},
       {"GET streams/s1/messages?limit=100", "GET streams/s1/messages?limit=100"}},
      {ActionButtonAction::navigate, std::nullopt, {}, {}},
      {ActionButtonAction::navigate, "s9", {}, {}},
      {ActionButtonAction::videoNow, "s1", {}, {"POST streams/s1/video_sessions"}},
      {ActionButtonAction::videoNow, std::nullopt, {}, {}},
      {ActionButtonAction::unknown, "s1", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.action)) + " " + c.streamId.value_or("none"));
    switches->switches.clear();
    session->sent.clear();
    tap(c.action, c.streamId, "intake");
    EXPECT_EQ(switches->switches, c.switches);
    EXPECT_EQ(session->sent, c.sent);
    EXPECT_TRUE(analytics->names.empty());
    EXPECT_FALSE(screen->presentedViewController());
  }
}

// The click is reported first; the form loads under the HUD and comes up styled, as a page sheet
// on a pad and over the whole screen on a phone.
TEST_F(EventStreamPresenterActionsTest, AnAssessmentLoadsUnderTheHudAndIsPresentedStyled) {
  for (const auto idiom : {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad}) {
    SCOPED_TRACE(ui::name(idiom));
    drive::setIdiom(idiom);
    // Any form left from the phone pass is dismissed before the pad pass.
    if (screen->presentedViewController()) screen->dismiss(false);
    drive::pump();
    hud->calls.clear();
    session->sent.clear();
    analytics->names.clear();
    tap(ActionButtonAction::assessment, "s1", "intake");
    EXPECT_EQ(analytics->names, Strings{"product_patient_instream_click"});
    EXPECT_EQ(hud->calls, Strings{"show"});
    // The form is loaded for the open stream s2, not for the tapped s1.
    EXPECT_EQ(session->sent, Strings{"GET streams/s2/action_messages/intake"});
    // A successful answer takes the HUD away and presents the form; on a pad it comes up as a page
    // sheet, on a phone full screen.
    session->answer(200, kIntakeForm);
    EXPECT_EQ(hud->calls, (Strings{"show", "dismiss"}));
    const auto assessment = presentedAssessment();
    ASSERT_TRUE(assessment);
    EXPECT_EQ(assessment->actionMessages().name, "intake");
    EXPECT_TRUE(assessment->shouldSendStreamId());
    EXPECT_EQ(screen->presentedViewController()->modalPresentationStyle(),
              idiom == ui::UserInterfaceIdiom::pad ? ui::ModalPresentationStyle::pageSheet
                                                   : ui::ModalPresentationStyle::fullScreen);
  }
}

// Without a name or a screen only the click is reported; a failed load takes the HUD away and
// shows nothing.
TEST_F(EventStreamPresenterActionsTest, AnAssessmentThatCannotBeShownReportsTheClickAlone) {
  // With no form name, and then with a presenter that has no screen, the click is still reported,
  // but neither a HUD nor a request follows.
  tap(ActionButtonAction::assessment, "s1", std::nullopt);
  const auto alone = EventStreamPresenter::make("UTC");
  alone->setAnalytics(analytics);
  alone->noteEventCell(ActionButtonAction::assessment, "s1", "intake");
  drive::pump();
  EXPECT_EQ(analytics->names, Strings(2, "product_patient_instream_click"));
  EXPECT_TRUE(hud->calls.empty());
  EXPECT_TRUE(session->sent.empty());

  tap(ActionButtonAction::assessment, "s1", "intake");
  // A 500 answer still dismisses the HUD, and the only trace left is the third click report.
  session->answer(500, R"({"errors": ["no"]})");
  EXPECT_EQ(hud->calls, (Strings{"show", "dismiss"}));
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_EQ(analytics->names.size(), 3U);
}

// A screen closed while its form loads is not kept alive by the load: the HUD still goes and
// nothing is presented.
TEST_F(EventStreamPresenterActionsTest, AScreenClosedDuringTheLoadGetsNothingPresented) {
  // The table's own presenter is used, so closing the table releases the presenter while the
  // request is still waiting.
  auto table = EventStreamViewController::make(std::make_shared<ConcreteItemBuilder>(300));
  const std::weak_ptr<EventStreamViewController> weakTable = table;
  auto& tablePresenter = table->dataSource()->presenter();
  tablePresenter->setAnalytics(analytics);
  tablePresenter->noteEventCell(ActionButtonAction::assessment, "s1", "intake");
  drive::pump();
  ASSERT_EQ(session->waiting.size(), 1U);
  table.reset();
  // The table is gone while the load waits; the late answer must still take the HUD away.
  EXPECT_TRUE(weakTable.expired());
  session->answer(200, kIntakeForm);
  EXPECT_EQ(hud->calls, (Strings{"show", "dismiss"}));
}

// Note cells hold the presenter weakly: once the table is gone a tap does nothing.
TEST_F(EventStreamPresenterActionsTest, ANoteTappedAfterItsTableWentDoesNothing) {
  auto table = EventStreamViewController::make(std::make_shared<ConcreteItemBuilder>(300));
  const std::weak_ptr<EventStreamPresenter> weakPresenter = table->dataSource()->presenter().weak();
  auto row = std::make_shared<StreamEvent>(*withAction(StreamEventType::encounter));
  // The button is switched to navigate, so a tap that gets through shows up as a stream switch.
  std::get<model::ActionContent>(row->metadata).actionButton->action = ActionButtonAction::navigate;
  const auto cell = NoteEventCell::make(std::string(kNoteEventCellIdentifier));
  const auto tableView = std::make_shared<ui::TableView>(ui::Rect{0, 0, 375, 700});
  table->dataSource()->presenter()->cell(model::StreamEventRow{row, false},
                                         {cell, {0, 0}, tableView});
  // The cell's delegate is the table's presenter, held only weakly, as the expired pointer later
  // shows.
  ASSERT_EQ(cell->delegate(), weakPresenter.lock());
  cell->actionButtonTapped();
  drive::pump();
  // While the table lives, one tap gives two switches to s1, as in the navigate case above.
  EXPECT_EQ(switches->switches, (Strings{"s1", "s1"})) << "while the table lives";
  switches->switches.clear();
  session->sent.clear();
  table.reset();
  EXPECT_TRUE(weakPresenter.expired());
  // After the table is gone the same tap reaches no presenter: no switch and no request.
  cell->actionButtonTapped();
  drive::pump();
  EXPECT_TRUE(switches->switches.empty());
  EXPECT_TRUE(session->sent.empty());
}

}  // namespace event_stream_presenter_test
}  // namespace halvoran::conversation
