#pragma once

#include <vector>

#include "model/StreamEvent.h"
#include "uikit/lists/DiffStep.h"
#include "uikit/lists/Updateable.h"

namespace halvoran::uikit {

// diffUpdates for the rows of a conversation, in time linear in the two lists: the new rows are
// looked up by service id, localId and day instead of being scanned for every old row. The result
// is the same: for each old row in order, the first new position holding an equal row, unless that
// position is an insertion, when the row there reports itself updated.
std::vector<DiffUpdate<model::StreamEventItem>> eventRowUpdates(
    const std::vector<model::StreamEventItem>& from, const std::vector<model::StreamEventItem>& to,
    const std::vector<DiffStep<model::StreamEventItem>>& steps);

}  // namespace halvoran::uikit
