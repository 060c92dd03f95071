#include "platform/ui/view/DataDetector.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "platform/ui/values/Utf16.h"

namespace halvoran::ui {
namespace {

// A match in UTF-8 bytes, before it becomes UTF-16.
struct Found {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string url;
};

bool isWordByte(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Sentence punctuation right after an address belongs to the sentence.
std::size_t trimmedEnd(std::string_view text, std::size_t begin, std::size_t end) {
  const auto part = text.substr(begin, end - begin);
  const bool balanced = part.find('(') != std::string_view::npos;
  while (end > begin) {
    const char c = text[end - 1];
    const bool trailing = std::string_view(".,;:!?'\"").find(c) != std::string_view::npos;
    if (!trailing && !(c == ')' && !balanced)) break;
    --end;
  }
  return end;
}

template <class MakeURL>
void collect(std::string_view text, const std::regex& pattern, bool trim, MakeURL makeURL,
             std::vector<Found>& out) {
  using Iterator = std::regex_iterator<std::string_view::const_iterator>;
  for (Iterator it(text.begin(), text.end(), pattern), last; it != last; ++it) {
    const auto begin = static_cast<std::size_t>(it->position(0));
    auto end = begin + static_cast<std::size_t>(it->length(0));
    if (begin > 0 && isWordByte(text[begin - 1])) continue;
    if (trim) end = trimmedEnd(text, begin, end);
    if (end == begin) continue;
    if (auto url = makeURL(text.substr(begin, end - begin))) {
      out.push_back({begin, end, std::move(*url)});
    }
  }
}

void collectWeb(std::string_view text, std::vector<Found>& out) {
  static const std::regex scheme(R"(https?://[^\s<>"]+)", std::regex::icase);
  static const std::regex www(R"(www\.[^\s<>"]+)", std::regex::icase);
  collect(
      text, scheme, true, [](std::string_view s) { return std::optional(std::string(s)); }, out);
  collect(
      text, www, true, [](std::string_view s) { return std::optional("http://" + std::string(s)); },
      out);
}

void collectEmail(std::string_view text, std::vector<Found>& out) {
  static const std::regex email(
      R"([A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,})");
  collect(
      text, email, false,
      [](std::string_view s) { return std::optional("mailto:" + std::string(s)); }, out);
}

void collectPhone(std::string_view text, std::vector<Found>& out) {
  static const std::regex phone(R"(\+?\(?\d([ .()-]{0,2}\d){6,14})");
  collect(
      text, phone, false,
      [&](std::string_view s) -> std::optional<std::string> {
        const auto after = static_cast<std::size_t>(s.data() - text.data()) + s.size();
        if (after < text.size() && isWordByte(text[after])) return std::nullopt;
        std::string url = "tel:";
        for (const char c : s) {
          if (std::isdigit(static_cast<unsigned char>(c)) != 0 || (c == '+' && url.size() == 4)) {
            url += c;
          }
        }
        return url;
      },
      out);
}

}  // namespace

std::vector<DetectedLink> detectLinks(std::string_view text, unsigned types) {
  std::vector<Found> found;
  if ((types & dataDetectorLink) != 0) {
    collectWeb(text, found);
    collectEmail(text, found);
  }
  if ((types & dataDetectorPhoneNumber) != 0) collectPhone(text, found);
  // Earliest first, the longer of two that start together; overlapping later ones lose.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.begin != b.begin ? a.begin < b.begin : a.end > b.end;
  });
  std::vector<DetectedLink> links;
  std::size_t taken = 0;
  for (const auto& f : found) {
    if (f.begin < taken) continue;
    taken = f.end;
    const auto location = utf16Length(text.substr(0, f.begin));
    links.push_back({{location, utf16Length(text.substr(f.begin, f.end - f.begin))}, f.url});
  }
  return links;
}

}  // namespace halvoran::ui
