/*
 * Turns Markdown into one attributed string. cmark parses the text into a tree, and a single-use
 * Walker follows the library's enter and exit events in document order. Along the way it keeps
 * counters and stacks for emphasis, strong emphasis, headings, quotes, lists and links. Each text
 * leaf is appended with attributes built from that state at the moment it is reached. Separation
 * between blocks is deferred: a block only sets a pending line break, which the next non-empty
 * text spends. Link addresses pass a scheme filter first, and a failed parse yields the empty
 * string.
 */
#include "forms/page/FormMarkdown.h"

#include <cmark.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/values/Font.h"

namespace halvoran::forms {
namespace {

constexpr ui::CGFloat kCodeSize = 13;
constexpr ui::CGFloat kCodeBlockSize = 12;
// Indexed by the heading level minus one, after clamping to 1..4; with bodySize 17 a level 2
// heading is (17 - 2) × 1.5 = 22.5 points.
constexpr std::array<ui::CGFloat, 4> kHeadingFactors = {2, 1.5, 1.17, 1};
constexpr std::string_view kQuoteColor = "#9999cc";
constexpr std::string_view kBullet = "\xE2\x80\xA2 ";  // "• "
constexpr std::size_t kIndentPerLevel = 4;
// Deeper lists keep this indentation, so that a short text of nested bullets ("- - - - a") cannot
// make an output that grows with the square of its length.
constexpr std::size_t kMaxIndentedLevels = 10;

// Let unique_ptr release cmark's node tree and iterator with the library's own free functions.
struct NodeDeleter {
  void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct IterDeleter {
  void operator()(cmark_iter* iter) const { cmark_iter_free(iter); }
};

// Copies at most `length` bytes and lowercases each through std::tolower, casting to unsigned char
// first as that function requires for bytes above 127.
std::string lowercasePrefix(std::string_view text, std::size_t length) {
  std::string out(text.substr(0, length));
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Lowercases only the text, so every `prefix` passed in must already be lowercase;
// "JavaScript:alert" then matches "javascript:".
bool startsWithFolded(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && lowercasePrefix(text, prefix.size()) == prefix;
}

// The addresses the Markdown library itself refuses to link to: scripts, local files and data
// other than pictures.
bool isDangerousUrl(std::string_view url) {
  for (const std::string_view scheme : {"javascript:", "vbscript:", "file:"}) {
    if (startsWithFolded(url, scheme)) return true;
  }
  // Any address without one of the listed schemes, such as "https:" or a relative path, is
  // allowed. After the five bytes of "data:", only the four picture types pass:
  // "DATA:Image/PNG;base64,…" is kept, and "data:text/html,…" is refused.
  if (!startsWithFolded(url, "data:")) return false;
  const std::string_view rest = url.substr(5);
  for (const std::string_view picture : {"image/png", "image/gif", "image/jpeg", "image/webp"}) {
    if (startsWithFolded(rest, picture)) return false;
  }
  return true;
}

// A node without a literal gives the empty string, which append then skips.
std::string literalOf(cmark_node* node) {
  const char* text = cmark_node_get_literal(node);
  return text ? std::string(text) : std::string();
}

// Walks the document tree once, straight into attributed runs.
class Walker {
 public:
  explicit Walker(const MarkdownStyle& style)
      : style_(style), quoteColor_(*ui::Color::fromHex(kQuoteColor)) {}

  // Containers are entered before their children and exited after them, so the state seen at a
  // text leaf reflects exactly the containers around it. out_ is moved out, so one Walker renders
  // one document.
  ui::AttributedString walk(cmark_node* document) {
    const std::unique_ptr<cmark_iter, IterDeleter> iter(cmark_iter_new(document));
    for (auto event = cmark_iter_next(iter.get()); event != CMARK_EVENT_DONE;
         event = cmark_iter_next(iter.get())) {
      cmark_node* node = cmark_iter_get_node(iter.get());
      if (event == CMARK_EVENT_ENTER) {
        enter(node);
      } else {
        exit(node);
      }
    }
    return std::move(out_);
  }

 private:
  // `next` is the number the next item of an ordered list receives, starting from the list's start
  // number and rising by one per item.
  struct List {
    bool ordered = false;
    int next = 1;
  };

  void enter(cmark_node* node) {
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_PARAGRAPH:
        startBlock();
        break;
      case CMARK_NODE_HEADING:
        startBlock();
        // Levels 5 and 6 fall to 4, so kHeadingFactors.at never gets an index past 3.
        headingLevel_ = std::clamp(cmark_node_get_heading_level(node), 1, 4);
        break;
      case CMARK_NODE_BLOCK_QUOTE:
        // Counters rather than flags, so a quote, emphasis or strong span nested inside another
        // keeps its style after the inner one closes.
        ++quoteDepth_;
        break;
      case CMARK_NODE_LIST:
        // Every push here is paired with the pop in exit, so lists_.size() is the current nesting
        // depth.
        lists_.push_back({cmark_node_get_list_type(node) == CMARK_ORDERED_LIST,
                          cmark_node_get_list_start(node)});
        break;
      case CMARK_NODE_ITEM:
        startItem();
        break;
      case CMARK_NODE_CODE_BLOCK:
        startBlock();
        // A code block has no children; its whole text is its literal, appended on a line of its
        // own.
        appendCodeBlock(literalOf(node));
        break;
      case CMARK_NODE_TEXT:
        append(literalOf(node), textAttributes());
        break;
      case CMARK_NODE_CODE:
        append(literalOf(node), codeAttributes(kCodeSize));
        break;
      case CMARK_NODE_SOFTBREAK:
        // A soft line break inside a paragraph reads as one space.
        append(" ", textAttributes());
        break;
      case CMARK_NODE_LINEBREAK:
        append("\n", textAttributes());
        break;
      case CMARK_NODE_EMPH:
        ++emphasis_;
        break;
      case CMARK_NODE_STRONG:
        ++strong_;
        break;
      case CMARK_NODE_LINK:
        // A refused link is pushed as nullopt rather than skipped, so exit's pop stays paired and
        // the text inside carries no link.
        links_.push_back(safeLink(node));
        break;
      default:  // raw HTML, thematic breaks and images (whose alt text is their children) add
                // nothing
        break;
    }
  }

  void exit(cmark_node* node) {
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_HEADING:
        headingLevel_ = 0;
        break;
      case CMARK_NODE_BLOCK_QUOTE:
        --quoteDepth_;
        break;
      case CMARK_NODE_LIST:
        lists_.pop_back();
        break;
      case CMARK_NODE_EMPH:
        --emphasis_;
        break;
      case CMARK_NODE_STRONG:
        --strong_;
        break;
      case CMARK_NODE_LINK:
        links_.pop_back();
        break;
      default:
        break;
    }
  }

  static std::optional<std::string> safeLink(cmark_node* node) {
    const char* url = cmark_node_get_url(node);
    if (!url || isDangerousUrl(url)) return std::nullopt;
    return std::string(url);
  }

  // A block starts on a line of its own, except the first block of a list item, which follows the
  // item's bullet or number.
  void startBlock() {
    if (!atItemStart_) breakBeforeNextText_ = true;
    atItemStart_ = false;
  }

  // For "- a\n- b", each item sets the pending break and appends "• ". Because out_ is still
  // empty, the first item gets no newline. atItemStart_ then keeps the item's paragraph on the
  // bullet's line, giving "• a\n• b".
  void startItem() {
    breakBeforeNextText_ = true;
    if (lists_.empty()) return;
    List& list = lists_.back();
    // Depth minus one levels of four spaces: a third-level item gets 8 spaces, and a
    // twentieth-level item stops at 10 levels, which is 40 spaces.
    std::string prefix(std::min(lists_.size() - 1, kMaxIndentedLevels) * kIndentPerLevel, ' ');
    // An ordered list starting at 3 prints "3. " for its first item and "4. " for its second.
    prefix += list.ordered ? std::to_string(list.next++) + ". " : std::string(kBullet);
    append(prefix, textAttributes());
    atItemStart_ = true;
  }

  void appendCodeBlock(std::string code) {
    // Only one trailing newline is removed, since the next block's pending break supplies the line
    // end.
    if (!code.empty() && code.back() == '\n') code.pop_back();
    auto attributes = codeAttributes(kCodeBlockSize);
    attributes.backgroundColor = ui::Color::systemBackground();
    append(code, attributes);
  }

  // With bodySize 17 the base is 15 points; a level 1 heading is 30.
  ui::CGFloat textSize() const {
    const ui::CGFloat base = style_.bodySize - 2;
    return headingLevel_ > 0 ? base * kHeadingFactors.at(headingLevel_ - 1) : base;
  }

  // Any heading is bold as well as strong text. Italic applies inside any emphasis, quote depth
  // overrides the text colour, and the innermost link's address (or nullopt) is used.
  ui::TextAttributes textAttributes() const {
    const ui::FontWeight weight =
        strong_ > 0 || headingLevel_ > 0 ? ui::FontWeight::bold : ui::FontWeight::regular;
    ui::TextAttributes attributes;
    attributes.font = emphasis_ > 0 ? ui::Font::italicSystemFont(textSize(), weight)
                                    : ui::Font::systemFont(textSize(), weight);
    attributes.foregroundColor = quoteDepth_ > 0 ? quoteColor_ : style_.textColor;
    if (!links_.empty()) attributes.link = links_.back();
    return attributes;
  }

  // Code ignores emphasis, strong, heading and quote state; only the link carries over.
  ui::TextAttributes codeAttributes(ui::CGFloat size) const {
    ui::TextAttributes attributes;
    attributes.font = ui::Font::monospacedSystemFont(size);
    attributes.foregroundColor = ui::Color::darkText();
    if (!links_.empty()) attributes.link = links_.back();
    return attributes;
  }

  // Empty text returns before clearing the pending break, so an empty node never spends it. The
  // break is written only after earlier output, so the result never starts with a newline.
  void append(const std::string& text, const ui::TextAttributes& attributes) {
    if (text.empty()) return;
    if (breakBeforeNextText_ && out_.length() > 0) {
      // The separator uses plain body attributes, not those of the heading, link or code that
      // follows.
      ui::TextAttributes plain;
      plain.font = ui::Font::systemFont(style_.bodySize - 2);
      plain.foregroundColor = style_.textColor;
      out_.append(ui::AttributedString("\n", plain));
    }
    breakBeforeNextText_ = false;
    out_.append(ui::AttributedString(text, attributes));
  }

  const MarkdownStyle& style_;
  const ui::Color quoteColor_;
  ui::AttributedString out_;
  int emphasis_ = 0;
  int strong_ = 0;
  int headingLevel_ = 0;
  int quoteDepth_ = 0;
  std::vector<List> lists_;
  std::vector<std::optional<std::string>> links_;
  bool breakBeforeNextText_ = false;
  bool atItemStart_ = false;
};

}  // namespace

ui::AttributedString renderMarkdown(std::string_view markdown, const MarkdownStyle& style) {
  const std::unique_ptr<cmark_node, NodeDeleter> document(
      cmark_parse_document(markdown.data(), markdown.size(), CMARK_OPT_DEFAULT));
  if (!document) return {};
  return Walker(style).walk(document.get());
}

}  // namespace halvoran::forms
