#pragma once

#include <optional>
#include <string>

#include "model/StreamEvent.h"

namespace halvoran::conversation {

// Hears the action button of a note row. Held weakly by the cell.
class NoteEventCellDelegate {
 public:
  virtual ~NoteEventCellDelegate() = default;
  virtual void noteEventCell(model::ActionButtonAction action,
                             const std::optional<std::string>& streamId,
                             const std::optional<std::string>& actionMessageName) = 0;
};

}  // namespace halvoran::conversation
