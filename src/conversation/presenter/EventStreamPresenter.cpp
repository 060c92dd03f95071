#include "conversation/presenter/EventStreamPresenter.h"

#include "conversation/cells/CacheableCell.h"
#include "conversation/cells/DateSeparatorCell.h"
#include "conversation/cells/MessageEventCell.h"
#include "conversation/cells/NoteEventCell.h"
#include "conversation/eventtable/EventRows.h"

namespace halvoran::conversation {

EventStreamPresenter::EventStreamPresenter(std::string timeZone,
                                           std::weak_ptr<ui::ViewController> presenting)
    : timeZone_(std::move(timeZone)), presenting_(std::move(presenting)) {}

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

std::shared_ptr<ui::TableViewCell> EventStreamPresenter::cell(
    const Model& row, const uikit::TableViewProperties& properties) {
  const auto& cell = properties.dequeuedCell;
  if (!cell) return cell;
  if (properties.tableView) cell->setTransform(properties.tableView->transform());
  const auto* eventRow = std::get_if<model::StreamEventRow>(&row);
  if (eventRow == nullptr || !eventRow->event) return cell;
  if (auto* cacheable = dynamic_cast<CacheableCell*>(cell.get())) {
    cacheable->setCellCacheKey(rowCacheKey(row));
  }
  if (const auto message = std::dynamic_pointer_cast<MessageEventCell>(cell)) {
    message->messageTextView()->setText(eventRow->event->body);
  }
  return cell;
}

}  // namespace halvoran::conversation
