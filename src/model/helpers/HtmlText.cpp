#include "model/helpers/HtmlText.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <array>
#include <cstring>
#include <memory>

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

  std::string result() {
    while (!out_.empty() && (out_.back() == '\n' || out_.back() == ' ')) out_.pop_back();
    return std::move(out_);
  }

 private:
  void element(const xmlNode* node) {
    if (named(node, "script") || named(node, "style") || named(node, "head")) return;
    if (named(node, "br")) {
      newline();
      return;
    }
    const bool block = isBlock(node);
    if (block) newline();
    walk(node->children);
    if (block) newline();
  }

  void append(const char* text) {
    if (text == nullptr) return;
    for (const char* c = text; *c != '\0'; ++c) {
      const bool space = *c == ' ' || *c == '\n' || *c == '\t' || *c == '\r' || *c == '\f';
      if (!space) {
        out_.push_back(*c);
      } else if (!out_.empty() && out_.back() != ' ' && out_.back() != '\n') {
        out_.push_back(' ');
      }
    }
  }

  void newline() {
    while (!out_.empty() && out_.back() == ' ') out_.pop_back();
    if (!out_.empty() && out_.back() != '\n') out_.push_back('\n');
  }

  std::string out_;
};

}  // namespace

std::optional<std::string> htmlToPlainText(std::string_view html) {
  if (html.empty()) return std::string();
  const int options =
      HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_RECOVER;
  std::unique_ptr<xmlDoc, DocFree> doc(
      htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8", options));
  if (!doc) return std::nullopt;
  TextCollector collector;
  collector.walk(doc->children);
  return collector.result();
}

std::optional<std::string> strippingHtml(std::string_view text) {
  return htmlToPlainText(text);
}

}  // namespace halvoran::model
