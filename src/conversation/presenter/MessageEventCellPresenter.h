#pragma once

#include <memory>
#include <string>

#include "conversation/cells/MessageEventCell.h"
#include "model/StreamEvent.h"
#include "platform/ui/table/TableView.h"

namespace halvoran::conversation {

// Fills a message row for one event: the header line, the avatars, the text, the translation,
// the picture and what a screen reader reads, in that order. Keeps nothing between rows.
class MessageEventCellPresenter {
 public:
  // Reads the main store's current state.
  static std::shared_ptr<MessageEventCell> configure(const std::shared_ptr<MessageEventCell>& cell,
                                                     const model::StreamEvent& event,
                                                     const std::string& time, bool isContinuation,
                                                     const ui::TableView& tableView);
};

}  // namespace halvoran::conversation
