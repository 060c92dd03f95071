/*
 * Implements the text helpers over ICU. A root-locale character BreakIterator finds grapheme
 * boundaries in the UTF-8 text, and case mappings convert to a UnicodeString and back.
 * characterBoundaries feeds counting, truncation, substring and the UTF-16 range conversion, so
 * all of them measure user-perceived characters. White space is decoded code point by code point,
 * and URL paths are joined only after Boost.URL parses the base.
 */
#include "model/helpers/StringHelpers.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <boost/url/parse.hpp>
#include <memory>
#include <vector>

namespace halvoran::model {
namespace {

icu::UnicodeString toUnicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// The UTF-8 byte offsets of every character boundary, 0 and the end included.
std::vector<std::size_t> characterBoundaries(std::string_view text) {
  std::vector<std::size_t> out{0};
  if (text.empty()) return out;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status);
  // If ICU cannot make the iterator or open the text, the whole text counts as one character, so
  // callers still get 0 and the end.
  if (U_FAILURE(status) || !it) {
    utext_close(ut);
    out.push_back(text.size());
    return out;
  }
  it->setText(ut, status);
  // next() yields each boundary after 0 up to and including the end, so a text of n characters
  // gives n+1 offsets.
  for (std::int32_t at = it->next(); at != icu::BreakIterator::DONE; at = it->next()) {
    out.push_back(static_cast<std::size_t>(at));
  }
  utext_close(ut);
  return out;
}

bool isWhiteSpaceAt(std::string_view text, std::size_t at, std::size_t& next) {
  UChar32 c = 0;
  std::int32_t i = static_cast<std::int32_t>(at);
  // U8_NEXT decodes one code point and moves past it; an ill-formed sequence gives a negative
  // value, which counts as not white space.
  U8_NEXT(text.data(), i, static_cast<std::int32_t>(text.size()), c);
  next = static_cast<std::size_t>(i);
  return c >= 0 && u_isUWhiteSpace(c);
}

}  // namespace

std::string strip(std::string_view text) {
  std::size_t begin = 0, next = 0;
  while (begin < text.size() && isWhiteSpaceAt(text, begin, next)) begin = next;
  std::size_t end = begin;
  for (std::size_t at = begin; at < text.size();) {
    const bool space = isWhiteSpaceAt(text, at, next);
    at = next;
    // end moves only past non-space code points, so trailing white space is left out without
    // scanning backwards.
    if (!space) end = at;
  }
  return std::string(text.substr(begin, end - begin));
}

bool isPresent(std::string_view text) {
  return !text.empty();
}

std::string uppercased(std::string_view text) {
  auto unicode = toUnicode(text);
  unicode.toUpper(icu::Locale::getRoot());
  return toUtf8(unicode);
}

std::string capitalizingFirstLetter(std::string_view text) {
  const auto bounds = characterBoundaries(text);
  if (bounds.size() < 2) return std::string(text);
  icu::UnicodeString first = toUnicode(text.substr(0, bounds[1]));
  first.toUpper(icu::Locale::getRoot());
  return toUtf8(first) + std::string(text.substr(bounds[1]));
}

std::string capitalized(std::string_view text) {
  auto unicode = toUnicode(text);
  unicode.toTitle(nullptr, icu::Locale::getRoot());
  return toUtf8(unicode);
}

std::optional<std::string> nonEmptyValue(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

std::string ValueOrEmptyString(const std::optional<std::string>& text) {
  return text.value_or(std::string());
}

std::optional<TextRange> rangeFromNSRange(std::string_view text, std::size_t location,
                                          std::size_t length) {
  if (length > SIZE_MAX - location) return std::nullopt;
  const auto bounds = characterBoundaries(text);
  // Walk the boundaries counting UTF-16 units between them.
  std::optional<std::size_t> begin, end;
  std::size_t units = 0;
  for (std::size_t i = 0; i < bounds.size(); ++i) {
    if (i > 0) {
      // Each grapheme's UTF-16 length is summed to give every boundary's unit count. In "a😀b", for
      // example, the boundaries sit at units 0, 1, 3 and 4.
      const auto piece = toUnicode(text.substr(bounds[i - 1], bounds[i] - bounds[i - 1]));
      units += static_cast<std::size_t>(piece.length());
    }
    // An offset that lands inside a grapheme matches no boundary, so begin or end stays empty and
    // nothing is returned.
    if (units == location) begin = bounds[i];
    if (units == location + length) end = bounds[i];
  }
  if (!begin || !end) return std::nullopt;
  return TextRange{*begin, *end};
}

std::size_t characterCount(std::string_view text) {
  return characterBoundaries(text).size() - 1;
}

std::string trunc(std::string_view text, std::size_t length, std::string_view trailing) {
  const auto bounds = characterBoundaries(text);
  // A text no longer than length comes back unchanged, with no trailing text added.
  if (bounds.size() - 1 <= length) return std::string(text);
  return std::string(text.substr(0, bounds[length])) + std::string(trailing);
}

std::optional<std::string> substring(std::string_view text, std::size_t start,
                                     std::size_t offsetBy) {
  const auto bounds = characterBoundaries(text);
  const std::size_t count = bounds.size() - 1;
  // The check is written as offsetBy > count - start so the sum cannot overflow; start equal to
  // count with offsetBy 0 gives the empty text.
  if (start > count || offsetBy > count - start) return std::nullopt;
  return std::string(text.substr(bounds[start], bounds[start + offsetBy] - bounds[start]));
}

std::optional<std::string> formatAsFullPhoneNumber(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  std::size_t offset = 0;
  // Eleven digits need a leading 1, which is skipped. Ten digits that start with 1 are refused.
  if (digits.size() == 11 && digits.front() == '1') {
    offset = 1;
  } else if (digits.size() != 10 || digits.front() == '1') {
    return std::nullopt;
  }
  const auto area = substring(digits, offset, 3);
  const auto exchange = substring(digits, offset + 3, 3);
  const auto line = substring(digits, offset + 6, 4);
  if (!area || !exchange || !line) return std::nullopt;
  return "(" + *area + ") " + *exchange + "-" + *line;
}

namespace {

// Joins the components into one path and standardises it: no empty or "." segments, and ".."
// removes the segment before it but never climbs above the start of the path.
std::string standardisedPath(std::span<const std::string_view> components) {
  std::vector<std::string_view> segments;
  for (const std::string_view component : components) {
    std::size_t at = 0;
    // The <= lets the loop read the piece after the last slash; a component ending in '/' yields
    // one last empty segment, which is skipped.
    while (at <= component.size()) {
      const std::size_t slash = std::min(component.find('/', at), component.size());
      const std::string_view segment = component.substr(at, slash - at);
      if (segment == "..") {
        if (!segments.empty()) segments.pop_back();
      } else if (!segment.empty() && segment != ".") {
        segments.push_back(segment);
      }
      at = slash + 1;
    }
  }
  std::string path;
  for (const auto segment : segments) {
    if (!path.empty()) path += '/';
    path.append(segment);
  }
  return path;
}

}  // namespace

std::string asURLPath(std::string_view base, std::span<const std::string_view> components) {
  const auto url = boost::urls::parse_uri_reference(base);
  // A base that does not parse as a URI reference, or is empty, gives the empty text.
  if (!url || base.empty()) return {};
  std::string out(url->buffer());
  // A slash is added only when the base lacks one, so "api" and "api/" both become "api/" before
  // the path.
  if (out.back() != '/') out += '/';
  return out + standardisedPath(components);
}

}  // namespace halvoran::model
