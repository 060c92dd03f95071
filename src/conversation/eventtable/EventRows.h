#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/StreamEvent.h"

namespace halvoran::conversation {

inline constexpr std::string_view kMessageEventCellIdentifier = "MessageEventCell";
inline constexpr std::string_view kNoteEventCellIdentifier = "NoteEventCell";
inline constexpr std::string_view kDateSeparatorCellIdentifier = "DateSeparatorCell";

// The reuse identifier of the cell that shows `row`: notes, and encounter or universal events with
// a headline or an action, take a note cell; every other event a message cell.
std::string_view reuseIdentifier(const model::StreamEventItem& row);

// The key a row's cell carries and its height is cached under: the event's localId with the
// continuation flag, which changes how tall the row is (a continuation hides its header). Nothing
// for a date separator.
std::optional<std::string> rowCacheKey(const model::StreamEventItem& row);

}  // namespace halvoran::conversation
