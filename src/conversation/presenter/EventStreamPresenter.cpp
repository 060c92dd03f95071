/*
 * Fills the cells of a conversation table and carries out the action buttons of its note rows.
 * registerCells pairs each reuse identifier with a factory. cell() then takes the dequeued cell,
 * copies the table's transform onto it, and sends a date-separator row to fillSeparator and an
 * event row to fillEvent. fillEvent hands message cells to MessageEventCellPresenter and note
 * cells to configureNoteCell, with this presenter as the note cell's weak delegate. Button taps
 * come back through noteEventCell, which schedules stream switching, a video session or an
 * assessment form on the main queue. An assessment form is loaded under the HUD before it is
 * presented.
 */
#include "conversation/presenter/EventStreamPresenter.h"

#include <utility>

#include "conversation/cells/CacheableCell.h"
#include "conversation/cells/DateSeparatorCell.h"
#include "conversation/cells/MessageEventCell.h"
#include "conversation/cells/NoteEventCell.h"
#include "conversation/eventtable/EventRows.h"
#include "conversation/presenter/MessageEventCellPresenter.h"
#include "conversation/presenter/NoteCellContent.h"
#include "core/analytics/AnalyticsEvents.h"
#include "core/analytics/ServiceAnalyticsSender.h"
#include "core/di/DI.h"
#include "core/effects/EventStreamEffects.h"
#include "core/effects/RecordsEffects.h"
#include "core/effects/VideoEffects.h"
#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/models/Models.h"
#include "forms/assessment/AssessmentsViewController.h"
#include "model/ActionMessages.h"
#include "model/helpers/DateHelper.h"
#include "model/helpers/StringHelpers.h"
#include "platform/dispatch/Runtime.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation {
namespace event_stream_presenter_detail {

using model::DateHelper;

// Resolved from the theme's container on every call, so the result may be null; navigate checks
// for that before reading state.
const std::shared_ptr<core::AppStore>& mainStore() {
  return uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
}

// Runs `task` on the main queue after the tap that asked for it has returned.
void startTask(platform::Task task) {
  platform::Runtime::shared()->mainQueue()->async(task);
}

// Only messages hide their header as the continuation of the one before.
bool continuesMessage(const model::StreamEventRow& row) {
  // A note that follows another event from the same author still shows its full header, because
  // only the message type counts as a continuation.
  return row.isContinuation && row.event->type == model::StreamEventType::message;
}

// The form comes up styled: a page sheet on a pad, over the whole screen elsewhere.
void presentForm(ui::ViewController& presenting, model::ActionMessages actionMessages) {
  const auto wrapper =
      uikit::styled(forms::AssessmentsViewController::make(std::move(actionMessages), true));
  wrapper->setModalPresentationStyle(presenting.traitCollection().userInterfaceIdiom ==
                                             ui::UserInterfaceIdiom::pad
                                         ? ui::ModalPresentationStyle::pageSheet
                                         : ui::ModalPresentationStyle::fullScreen);
  presenting.present(wrapper, uikit::transitionsAnimate());
}

// Loads the action message `name` of the open stream under the HUD and presents its form from
// `presenting`. The task holds the screen weakly: a screen closed while the form loads keeps
// nothing alive, and the HUD still goes.
void presentAssessment(std::weak_ptr<ui::ViewController> presenting, std::string name) {
  // The HUD goes up before the fetch starts, and only when one is installed.
  if (const auto hud = uikit::installedHud()) hud->showThemed(true);
  core::fetchActionMessage(
      uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(), name, nullptr,
      [presenting = std::move(presenting)](std::optional<model::ActionMessages> answer) {
        // The reply is moved onto the main queue before the HUD or the screen is touched, since
        // the presenter works on the main thread only.
        platform::Runtime::shared()->mainQueue()->async(
            [presenting, answer = std::move(answer)]() mutable {
              // The HUD is dismissed first, whether or not an answer came and whether or not the
              // screen still exists.
              if (const auto hud = uikit::installedHud()) hud->dismissThemed();
              const auto screen = presenting.lock();
              // A missing answer or a closed screen ends the task without showing anything.
              if (screen && answer) presentForm(*screen, std::move(*answer));
            });
      });
}

}  // namespace event_stream_presenter_detail

// Tag is private, so outside code cannot name it and must build through make.
EventStreamPresenter::EventStreamPresenter(Tag, std::string timeZone,
                                           std::weak_ptr<ui::ViewController> presenting)
    : timeZone_(std::move(timeZone)), presenting_(std::move(presenting)) {}

std::shared_ptr<EventStreamPresenter> EventStreamPresenter::make(
    std::string timeZone, std::weak_ptr<ui::ViewController> presenting) {
  // The presenter must live in a shared_ptr, because fillEvent hands note cells weak_from_this();
  // on a presenter not owned that way, that pointer would be empty and taps would reach no one.
  return std::make_shared<EventStreamPresenter>(Tag{}, std::move(timeZone), std::move(presenting));
}

// Each factory receives the identifier it was registered under and builds the matching cell class
// for it.
void EventStreamPresenter::registerCells(ui::TableView& tableView) {
  tableView.registerFactory(std::string(kMessageEventCellIdentifier),
                            [](const std::string& id) { return MessageEventCell::make(id); });
  tableView.registerFactory(std::string(kNoteEventCellIdentifier),
                            [](const std::string& id) { return NoteEventCell::make(id); });
  tableView.registerFactory(std::string(kDateSeparatorCellIdentifier),
                            [](const std::string& id) { return DateSeparatorCell::make(id); });
}

std::string_view EventStreamPresenter::reuseIdentifier(const Model& row) const {
  return conversation::reuseIdentifier(row);
}

// ---- dates

EventStreamPresenter::DateAndTime EventStreamPresenter::dateAndTime(platform::Date date) const {
  using Style = model::DateHelper::DisplayStyle;
  // Time only: the date style is none and the time style is brief, read in the presenter's zone.
  auto time = model::DateHelper::displayText(date, Style::none, Style::brief, timeZone_);
  // Shown to the patient: the pattern's month name in the patient's language.
  auto day = model::DateHelper::localizedPatternText(date, kDatePattern, timeZone_);
  return {std::move(day), std::move(time)};
}

std::string EventStreamPresenter::dateSeparatorText(platform::Date date) {
  using Style = model::DateHelper::DisplayStyle;
  // No zone is passed here, unlike dateAndTime, so two calls can fall on different days if the
  // device's zone changes between them.
  return model::DateHelper::displayText(date, Style::full, Style::none);
}

// ---- cells

std::shared_ptr<ui::TableViewCell> EventStreamPresenter::cell(
    const Model& row, const uikit::TableViewProperties& properties) {
  const auto& cell = properties.dequeuedCell;
  // With no dequeued cell, the empty pointer is returned as is.
  if (!cell) return cell;
  // A cell asked for outside a table keeps its own transform.
  if (properties.tableView) cell->setTransform(properties.tableView->transform());
  // The row is a variant: a separator shows its day, and an event row is filled only when it
  // carries an event. Any other row, or an event row without an event, gets only the transform.
  if (const auto* separator = std::get_if<model::DateSeparatorRow>(&row)) {
    fillSeparator(*cell, separator->day);
  } else if (const auto* eventRow = std::get_if<model::StreamEventRow>(&row)) {
    if (eventRow->event) fillEvent(cell, *eventRow, properties);
  }
  return cell;
}

void EventStreamPresenter::fillSeparator(ui::TableViewCell& cell, platform::Date date) const {
  // A cell of another class is left untouched.
  auto* separator = dynamic_cast<DateSeparatorCell*>(&cell);
  if (separator == nullptr) return;
  auto text = dateSeparatorText(date);
  // Only the visible label is uppercased; the screen reader gets the text in its original casing.
  separator->label()->setText(model::uppercased(text));
  separator->label()->setAccessibilityLabel(std::move(text));
}

void EventStreamPresenter::fillEvent(const std::shared_ptr<ui::TableViewCell>& cell,
                                     const model::StreamEventRow& row,
                                     const uikit::TableViewProperties& properties) {
  if (auto* cacheable = dynamic_cast<CacheableCell*>(cell.get())) {
    // The cache key is set before the table check below, so a message cell outside a table still
    // carries its row's key.
    cacheable->setCellCacheKey(rowCacheKey(row));
  }
  const auto& event = *row.event;
  // A message cell is tried first, then a note cell. A cell of neither class keeps only its cache
  // key.
  if (const auto message = std::dynamic_pointer_cast<MessageEventCell>(cell)) {
    // The table's width sizes a picture; a cell outside a table has nothing to measure.
    if (!properties.tableView) return;
    // A message shows only the time of its event, while a note below gets both the day and the
    // time.
    MessageEventCellPresenter::configure(message, event, dateAndTime(event.createdAt).time,
                                         event_stream_presenter_detail::continuesMessage(row),
                                         *properties.tableView);
  } else if (const auto note = std::dynamic_pointer_cast<NoteEventCell>(cell)) {
    const auto texts = dateAndTime(event.createdAt);
    // The note cell holds the presenter weakly, so a tap after the table has released the
    // presenter reaches nothing.
    configureNoteCell(note, event, texts.date, texts.time,
                      std::weak_ptr<NoteEventCellDelegate>(weak_from_this()));
  }
}

// ---- note-row actions

void EventStreamPresenter::noteEventCell(model::ActionButtonAction action,
                                         const std::optional<std::string>& streamId,
                                         const std::optional<std::string>& actionMessageName) {
  using Action = model::ActionButtonAction;
  // navigate and videoNow need a stream id and do nothing without one. An assessment passes its
  // optional name through, so its click is recorded even without a name.
  switch (action) {
    case Action::navigate:
      if (streamId) navigate(*streamId);
      return;
    case Action::videoNow:
      if (streamId) videoNow(*streamId);
      return;
    case Action::assessment:
      assessment(actionMessageName);
      return;
    case Action::unknown:
      return;
  }
}

// Every card that carries the stream, in every person's list, opens it and loads its events.
void EventStreamPresenter::navigate(const std::string& streamId) {
  const auto& store = event_stream_presenter_detail::mainStore();
  if (!store) return;
  // One snapshot of the state is read, and the loop walks that snapshot even as the dispatches
  // below change the store.
  const auto state = store->state();
  // Each matching card dispatches setActiveStream and schedules a fetch of its own.
  for (const auto& [person, cards] : state->models->streamViewModels.value()) {
    for (const auto& card : cards) {
      if (!card.stream || card.stream->id != streamId) continue;
      store->dispatch(core::EventStream::Action::setActiveStream(streamId));
      event_stream_presenter_detail::startTask([] {
        core::fetchEvents(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts());
      });
    }
  }
}

void EventStreamPresenter::videoNow(const std::string& streamId) {
  // The id is copied into the task, because the referenced string need not outlive this call.
  event_stream_presenter_detail::startTask([streamId] {
    core::startVideoSession(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(),
                            streamId);
  });
}

// The click is reported even when nothing can be shown.
void EventStreamPresenter::assessment(const std::optional<std::string>& actionMessageName) {
  trackAssessmentClick(actionMessageName);
  // With no name, or with the screen already closed, only the click is tracked: no HUD appears and
  // nothing is loaded.
  if (!actionMessageName || presenting_.expired()) return;
  // The task copies the weak screen pointer and the name, and the presenter itself is not
  // captured.
  event_stream_presenter_detail::startTask([presenting = presenting_, name = *actionMessageName] {
    event_stream_presenter_detail::presentAssessment(presenting, name);
  });
}

void EventStreamPresenter::trackAssessmentClick(
    const std::optional<std::string>& actionMessageName) {
  const auto& container = uikit::ThemeConfiguration::container();
  // Without a main store in the container, no click is recorded.
  if (!container.resolve(core::DI::Name::mainStore)) return;
  // A sender given through setAnalytics takes precedence. Otherwise a service sender is built from
  // the container for each click.
  if (analytics_) return core::trackInStreamClick(actionMessageName, container, *analytics_);
  core::ServiceAnalyticsSender service(container);
  core::trackInStreamClick(actionMessageName, container, service);
}

}  // namespace halvoran::conversation
