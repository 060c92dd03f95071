#include "platform/ui/view/DataDetector.h"

#include <algorithm>
#include <optional>

#include "platform/ui/values/Utf16.h"

// One forward scan per kind of link, each position looked at a bounded number of times, and no
// recursion: the time is linear in the length of the text and the stack stays flat, whatever the
// text holds. Character classes are ASCII only, so the result does not depend on the locale.
namespace halvoran::ui {
namespace {

// A link in UTF-8 bytes, before it becomes UTF-16.
struct Found {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string url;
};

constexpr std::size_t kMinPhoneDigits = 7;
constexpr std::size_t kMaxPhoneDigits = 15;
constexpr std::size_t kMaxPhoneSeparators = 2;  // between two digits

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isWordByte(char c) {
  return isLetter(c) || isDigit(c) || c == '_';
}
bool isOneOf(char c, std::string_view set) {
  return set.find(c) != std::string_view::npos;
}
// What ends a web address: white space, angle brackets and double quotes.
bool endsAddress(char c) {
  return isOneOf(c, " \t\n\v\f\r<>\"");
}
bool isLocalPartByte(char c) {
  return isLetter(c) || isDigit(c) || isOneOf(c, "._%+-");
}
bool isDomainLabelByte(char c) {
  return isLetter(c) || isDigit(c) || c == '-';
}
bool isPhoneSeparator(char c) {
  return isOneOf(c, " .()-");
}

// A link that follows a letter, digit or underscore is part of a longer word.
bool followsWord(std::string_view text, std::size_t begin) {
  return begin > 0 && isWordByte(text[begin - 1]);
}

// Whether `text` holds `lowerPrefix` at `at`, ASCII letters in either case.
bool hasPrefixAt(std::string_view text, std::size_t at, std::string_view lowerPrefix) {
  if (text.size() - at < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

// Sentence punctuation right after an address belongs to the sentence.
std::size_t trimmedEnd(std::string_view text, std::size_t begin, std::size_t end) {
  const bool balanced = text.substr(begin, end - begin).find('(') != std::string_view::npos;
  while (end > begin) {
    const char c = text[end - 1];
    if (!isOneOf(c, ".,;:!?'\"") && !(c == ')' && !balanced)) break;
    --end;
  }
  return end;
}

// Web addresses: a prefix (`prefixAt` gives its length at a position, 0 for none) and at least one
// more address character, up to the end of the address. The scan goes on after each address.
template <class PrefixAt>
void collectWeb(std::string_view text, PrefixAt prefixAt, std::string_view urlPrefix,
                std::vector<Found>& out) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t body = i + prefixAt(text, i);
    if (body == i || body >= text.size() || endsAddress(text[body])) {
      ++i;
      continue;
    }
    std::size_t end = body;
    while (end < text.size() && !endsAddress(text[end])) ++end;
    if (!followsWord(text, i)) {
      const auto trimmed = trimmedEnd(text, i, end);
      out.push_back(
          {i, trimmed, std::string(urlPrefix) + std::string(text.substr(i, trimmed - i))});
    }
    i = end;
  }
}

std::size_t schemeAt(std::string_view text, std::size_t at) {
  if (hasPrefixAt(text, at, "https://")) return 8;
  return hasPrefixAt(text, at, "http://") ? 7 : 0;
}

std::size_t wwwAt(std::string_view text, std::size_t at) {
  return hasPrefixAt(text, at, "www.") ? 4 : 0;
}

// The end of the domain of an e-mail address that starts at `at`: dot-separated labels, the last
// one taken only as far as its letters go, which must be two or more. The last label that can end
// the address wins. None when no label after the first can.
std::optional<std::size_t> domainEnd(std::string_view text, std::size_t at) {
  std::optional<std::size_t> end;
  for (std::size_t label = at;;) {
    std::size_t labelEnd = label;
    while (labelEnd < text.size() && isDomainLabelByte(text[labelEnd])) ++labelEnd;
    if (labelEnd == label) break;
    std::size_t letters = label;
    while (letters < labelEnd && isLetter(text[letters])) ++letters;
    if (label != at && letters - label >= 2) end = letters;
    if (labelEnd == text.size() || text[labelEnd] != '.') break;
    label = labelEnd + 1;
  }
  return end;
}

// E-mail addresses: the longest local part before an "@" that does not reach back into the last
// address, and a domain after it. Local parts and domains stop at an "@", so each byte is looked
// at a bounded number of times.
void collectEmail(std::string_view text, std::vector<Found>& out) {
  std::size_t floor = 0;  // the end of the last address: the next one starts at or after it
  for (auto at = text.find('@'); at != std::string_view::npos; at = text.find('@', at + 1)) {
    std::size_t begin = at;
    while (begin > floor && isLocalPartByte(text[begin - 1])) --begin;
    if (begin == at) continue;
    const auto end = domainEnd(text, at + 1);
    if (!end) continue;
    floor = *end;
    if (followsWord(text, begin)) continue;
    out.push_back({begin, *end, "mailto:" + std::string(text.substr(begin, *end - begin))});
  }
}

// The end of a phone number whose first digit is at `at`: 7 to 15 digits, each after at most two
// separators. None for fewer digits.
std::optional<std::size_t> phoneEnd(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  std::size_t digits = 1;
  while (digits < kMaxPhoneDigits) {
    std::size_t next = end;
    while (next < text.size() && next - end < kMaxPhoneSeparators && isPhoneSeparator(text[next]))
      ++next;
    if (next == text.size() || !isDigit(text[next])) break;
    end = next + 1;
    ++digits;
  }
  if (digits < kMinPhoneDigits) return std::nullopt;
  return end;
}

std::string phoneURL(std::string_view number) {
  std::string url = "tel:";
  for (const char c : number) {
    if (isDigit(c) || (c == '+' && url.size() == 4)) url += c;
  }
  return url;
}

// Phone numbers: an optional "+" and "(", then digits and separators. One that runs into a word
// on either side is none. Each start looks ahead a bounded distance, so the scan stays linear.
void collectPhone(std::string_view text, std::vector<Found>& out) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t first = i;
    if (text[first] == '+') ++first;
    if (first < text.size() && text[first] == '(') ++first;
    const auto end =
        first < text.size() && isDigit(text[first]) ? phoneEnd(text, first) : std::nullopt;
    if (!end) {
      ++i;
      continue;
    }
    const bool inWord = followsWord(text, i) || (*end < text.size() && isWordByte(text[*end]));
    if (!inWord) out.push_back({i, *end, phoneURL(text.substr(i, *end - i))});
    i = *end;
  }
}

// The links in text order, each UTF-16 position counted on from the last one.
std::vector<DetectedLink> inUtf16(std::string_view text, std::vector<Found> found) {
  // Earliest first, the longer of two that start together; overlapping later ones lose.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.begin != b.begin ? a.begin < b.begin : a.end > b.end;
  });
  std::vector<DetectedLink> links;
  std::size_t taken = 0;
  std::size_t units = 0;  // UTF-16 units before `taken`
  for (auto& f : found) {
    if (f.begin < taken) continue;
    units += utf16Length(text.substr(taken, f.begin - taken));
    const auto length = utf16Length(text.substr(f.begin, f.end - f.begin));
    links.push_back({{units, length}, std::move(f.url)});
    units += length;
    taken = f.end;
  }
  return links;
}

}  // namespace

std::vector<DetectedLink> detectLinks(std::string_view text, unsigned types) {
  std::vector<Found> found;
  if ((types & dataDetectorLink) != 0) {
    collectWeb(text, schemeAt, "", found);
    collectWeb(text, wwwAt, "http://", found);
    collectEmail(text, found);
  }
  if ((types & dataDetectorPhoneNumber) != 0) collectPhone(text, found);
  return inUtf16(text, std::move(found));
}

}  // namespace halvoran::ui
