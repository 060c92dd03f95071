#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace halvoran::model {

// The plain text of an HTML document (UTF-8) as a reader sees it: markup removed, entities
// decoded, white space collapsed, block elements and line breaks on lines of their own, script
// and style dropped. Absent when the text cannot be read as HTML at all.
std::optional<std::string> htmlToPlainText(std::string_view html);

}  // namespace halvoran::model
