/*
 * Builds attributed strings. `pairs` concatenates texts and applies attributes by index.
 * `htmlToAttributedString` turns each run of `model::htmlToRuns` into 12-point system text that
 * takes its bold, italic and link from the run.
 */
#include "uikit/helpers/AttributedText.h"

#include <algorithm>

#include "model/helpers/HtmlText.h"
#include "net/Utf8.h"

namespace halvoran::uikit {
namespace {

constexpr ui::CGFloat kHtmlFontSize = 12;

ui::Font htmlFont(const model::HtmlRun& run) {
  const auto weight = run.bold ? ui::FontWeight::bold : ui::FontWeight::regular;
  return run.italic ? ui::Font::italicSystemFont(kHtmlFontSize, weight)
                    : ui::Font::systemFont(kHtmlFontSize, weight);
}

}  // namespace

ui::AttributedString pairs(const std::vector<std::string>& texts,
                           const std::vector<ui::TextAttributes>& attrs) {
  ui::AttributedString out;
  std::vector<ui::Range16> ranges;
  for (const auto& text : texts) {
    const std::size_t start = out.length();
    out.append(ui::AttributedString(text));
    // Ranges are measured in the attributed string's own length units after each append; for
    // example, "ab" then "cde" give {0, 2} and {2, 3}. An empty text gets a range of length zero.
    ranges.push_back({start, out.length() - start});
  }
  // Only indices present in both lists are paired, so neither list is read past its end.
  const std::size_t count = std::min(ranges.size(), attrs.size());
  for (std::size_t i = 0; i < count; ++i) out.addAttributes(attrs[i], ranges[i]);
  return out;
}

std::optional<ui::AttributedString> htmlToAttributedString(std::string_view html) {
  // The bytes are checked before parsing; invalid UTF-8 yields nothing without calling the reader.
  if (!net::isValidUtf8(html)) return std::nullopt;
  const auto runs = model::htmlToRuns(html);
  if (!runs) return std::nullopt;
  ui::AttributedString out;
  for (const auto& run : *runs) {
    ui::TextAttributes attributes;
    attributes.font = htmlFont(run);
    attributes.link = run.link;
    out.append(ui::AttributedString(run.text, attributes));
  }
  return out;
}

}  // namespace halvoran::uikit
