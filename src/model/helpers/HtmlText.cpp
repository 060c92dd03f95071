/*
 * Turns HTML into plain text with emphasis and link marks by parsing it with libxml2's forgiving
 * HTML parser and walking the tree. A TextCollector visits nodes in document order, appending
 * collapsed text to one buffer while recording where each stretch of equal marks begins. result()
 * then cuts the buffer into runs. htmlToPlainText joins the runs' texts, and strippingHtml is that
 * same call.
 */
#include "model/helpers/HtmlText.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "model/helpers/StringHelpers.h"

namespace halvoran::model {
namespace {

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

bool named(const xmlNode* node, const char* name) {
  return xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

bool isBlock(const xmlNode* node) {
  static constexpr std::array kBlocks{"p",  "div", "li", "ul", "ol",    "h1",         "h2", "h3",
                                      "h4", "h5",  "h6", "tr", "table", "blockquote", "pre"};
  for (const char* name : kBlocks) {
    if (named(node, name)) return true;
  }
  return false;
}

bool sameMarks(const HtmlRun& a, const HtmlRun& b) {
  return a.bold == b.bold && a.italic == b.italic && a.link == b.link;
}

std::optional<std::string> attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return std::nullopt;
  std::string out(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return out;
}

// Collects the text with white space collapsed, and the marks in force over each stretch of it.
class TextCollector {
 public:
  void walk(const xmlNode* node) {
    for (; node != nullptr; node = node->next) {
      if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
        append(reinterpret_cast<const char*>(node->content));
      } else if (node->type == XML_ELEMENT_NODE) {
        element(node);
      }
    }
  }

  // Trailing spaces and newlines are removed through popBack, so marks that began inside them are
  // dropped too and no run is left empty.
  std::vector<HtmlRun> result() {
    while (!out_.empty() && (out_.back() == '\n' || out_.back() == ' ')) popBack();
    std::vector<HtmlRun> runs;
    for (std::size_t i = 0; i < marks_.size(); ++i) {
      // A run ends where the next mark begins, and the last one reaches the end of the text.
      const std::size_t end = i + 1 < marks_.size() ? marks_[i + 1].first : out_.size();
      HtmlRun run = marks_[i].second;
      run.text = out_.substr(marks_[i].first, end - marks_[i].first);
      runs.push_back(std::move(run));
    }
    return runs;
  }

 private:
  void element(const xmlNode* node) {
    if (named(node, "script") || named(node, "style") || named(node, "head")) return;
    if (named(node, "br")) {
      newline();
      return;
    }
    // The marks are saved here and restored after the children, so emphasis or a link ends with
    // the element that set it.
    const HtmlRun outer = current_;
    if (named(node, "b") || named(node, "strong")) current_.bold = true;
    if (named(node, "i") || named(node, "em")) current_.italic = true;
    if (named(node, "a")) {
      if (auto href = attribute(node, "href")) current_.link = std::move(href);
    }
    const bool block = isBlock(node);
    // Block elements get a newline before and after their content; newline() never doubles one, so
    // nested blocks give a single break.
    if (block) newline();
    walk(node->children);
    if (block) newline();
    current_ = outer;
  }

  void append(const char* text) {
    if (text == nullptr) return;
    for (const char* c = text; *c != '\0'; ++c) {
      // Each stretch of white space becomes one space, and none is written at the start of the
      // text or right after a newline.
      const bool space = *c == ' ' || *c == '\n' || *c == '\t' || *c == '\r' || *c == '\f';
      if (!space) {
        push(*c);
      } else if (!out_.empty() && out_.back() != ' ' && out_.back() != '\n') {
        push(' ');
      }
    }
  }

  void newline() {
    while (!out_.empty() && out_.back() == ' ') popBack();
    if (!out_.empty() && out_.back() != '\n') push('\n');
  }

  void push(char c) {
    // A new mark entry opens only when the marks in force differ from the last stretch's, so
    // neighbouring text with equal marks joins one run.
    if (marks_.empty() || !sameMarks(marks_.back().second, current_))
      marks_.emplace_back(out_.size(), current_);
    out_.push_back(c);
  }

  // Removing the last character also drops any mark entry that began at or after the new end,
  // which would otherwise become an empty run.
  void popBack() {
    out_.pop_back();
    while (!marks_.empty() && marks_.back().first >= out_.size()) marks_.pop_back();
  }

  std::string out_;
  HtmlRun current_;
  // Where each stretch of equal marks starts in `out_`, in order.
  std::vector<std::pair<std::size_t, HtmlRun>> marks_;
};

}  // namespace

std::optional<std::vector<HtmlRun>> htmlToRuns(std::string_view html) {
  if (html.empty()) return std::vector<HtmlRun>();
  // htmlReadMemory takes an int length, so a larger input is refused rather than cut short.
  if (html.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  // Nothing is ever fetched: no network, and no DTD or external entity is loaded.
  const int options =
      HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_RECOVER;
  std::unique_ptr<xmlDoc, DocFree> doc(
      htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8", options));
  if (!doc) return std::nullopt;
  TextCollector collector;
  collector.walk(doc->children);
  return collector.result();
}

std::optional<std::string> htmlToPlainText(std::string_view html) {
  auto runs = htmlToRuns(html);
  if (!runs) return std::nullopt;
  std::string text;
  for (const auto& run : *runs) text += run.text;
  return text;
}

std::optional<std::string> strippingHtml(std::string_view text) {
  return htmlToPlainText(text);
}

}  // namespace halvoran::model
