#include "conversation/eventtable/EventRows.h"

namespace halvoran::conversation {
namespace event_rows_detail {

bool showsAsNote(const model::StreamEvent& event) {
  using Type = model::StreamEventType;
  switch (event.type) {
    case Type::progressNote:
      return true;
    case Type::encounter:
    case Type::universal:
      return (event.headline && !event.headline->empty()) ||
             std::holds_alternative<model::ActionContent>(event.metadata);
    case Type::unknown:
    case Type::message:
    case Type::assessmentResult:
    case Type::automatedMessage:
    case Type::preEncounterAlert:
      return false;
  }
  return false;
}

}  // namespace event_rows_detail

std::string_view reuseIdentifier(const model::StreamEventItem& row) {
  const auto* eventRow = std::get_if<model::StreamEventRow>(&row);
  if (eventRow == nullptr) return kDateSeparatorCellIdentifier;
  if (eventRow->event && event_rows_detail::showsAsNote(*eventRow->event)) {
    return kNoteEventCellIdentifier;
  }
  return kMessageEventCellIdentifier;
}

std::optional<std::string> rowCacheKey(const model::StreamEventItem& row) {
  const auto* eventRow = std::get_if<model::StreamEventRow>(&row);
  if (eventRow == nullptr || !eventRow->event) return std::nullopt;
  return eventRow->event->localId + (eventRow->isContinuation ? "+continued" : "+first");
}

}  // namespace halvoran::conversation
