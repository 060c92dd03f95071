#pragma once

#include <memory>
#include <string>

#include "conversation/cells/NoteEventCell.h"
#include "conversation/cells/NoteEventCellDelegate.h"
#include "model/StreamEvent.h"

namespace halvoran::conversation {

// Fills a note row for one event: the card's design, the body and its translation, the title,
// the action button, the header and what a screen reader reads. `date` and `time` are the
// event's texts; `delegate` (held weakly) hears the button. Reads the main store's current state
// and the container's clock.
std::shared_ptr<NoteEventCell> configureNoteCell(const std::shared_ptr<NoteEventCell>& cell,
                                                 const model::StreamEvent& event,
                                                 const std::string& date, const std::string& time,
                                                 std::weak_ptr<NoteEventCellDelegate> delegate);

}  // namespace halvoran::conversation
