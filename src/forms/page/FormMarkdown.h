#pragma once

#include <string_view>

#include "platform/ui/values/AttributedString.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/values/Geometry.h"

namespace halvoran::forms {

// What a form's Markdown is drawn with: the body text size B and the colour of plain text.
struct MarkdownStyle {
  ui::CGFloat bodySize = 17;
  ui::Color textColor;

  // B of the preferred body font and the theme's `text` colour as it reads now.
  static MarkdownStyle current();
};

// The Markdown of a form page as styled text. Plain text is regular at B - 2 in the text colour;
// emphasis is italic and strong emphasis bold; headings are bold at 2, 1.5, 1.17 and 1 times
// B - 2 (levels 5 and 6 as 4); code is monospaced dark text at 13 points (12 on a background for
// a code block); block quotes are #9999cc; links keep their text and carry their address; images
// show their alt text and are never fetched; list items start a line with "• " or "N. ", nested
// lists indented four spaces a level. Blocks are separated by one line break.
//
// Raw HTML is dropped, and a link to a javascript:, vbscript:, file: or non-image data: address
// keeps its text without the link. Nothing shown gives the empty string.
ui::AttributedString renderMarkdown(std::string_view markdown, const MarkdownStyle& style);
ui::AttributedString renderMarkdown(std::string_view markdown);

}  // namespace halvoran::forms
