#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvoran::model {

// The plain text of an HTML document (UTF-8) as a reader sees it: markup removed, entities
// decoded, white space collapsed, block elements and line breaks on lines of their own, script
// and style dropped. Absent when the text cannot be read as HTML at all.
std::optional<std::string> htmlToPlainText(std::string_view html);

// A stretch of that plain text with the emphasis and link it was marked up with.
struct HtmlRun {
  std::string text;
  bool bold = false;                // inside b or strong
  bool italic = false;              // inside i or em
  std::optional<std::string> link;  // inside a with an href
  friend bool operator==(const HtmlRun&, const HtmlRun&) = default;
};
// The same reading as `htmlToPlainText`, in runs of equal marks whose texts join to its result.
std::optional<std::vector<HtmlRun>> htmlToRuns(std::string_view html);

}  // namespace halvoran::model
