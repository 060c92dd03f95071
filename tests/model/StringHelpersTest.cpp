/*
 * Pins the behaviour of the text helpers: whitespace trimming, case mapping, truncation and
 * substrings counted in characters, conversion of UTF-16 ranges to byte ranges, URL path joining,
 * phone formatting, HTML stripping, localized string lookup and shortest decimal printing. Most
 * tests are tables of input and expected output checked in one loop, with the input echoed on
 * failure. A character here is what a reader sees as one, so an emoji sequence or a letter with a
 * combining accent counts once. The case-mapping test switches the process locale, and the
 * localization test adds global string tables and clears them at its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/helpers/DecimalText.h"
#include "model/helpers/StringHelpers.h"
#include "platform/foundation/LocalizedText.h"
#include "support/Layers.h"
#include "support/model/ProcessLocale.h"

namespace halvoran {
namespace {

// strip trims Unicode whitespace from both ends, not only ASCII, while isPresent counts a lone
// space as present because it checks only for emptiness.
TEST(StringHelpers, StripPresentAndEmptyValues) {
  EXPECT_EQ(strip("  a b \n\t"), "a b");
  EXPECT_EQ(strip(" "), "");
  EXPECT_EQ(strip("\xE2\x80\x83x\xC2\xA0"), "x");  // em space, no-break space
  EXPECT_TRUE(isPresent(" "));
  EXPECT_FALSE(isPresent(""));
  EXPECT_EQ(nonEmptyValue(" "), " ");
  EXPECT_EQ(nonEmptyValue(""), std::nullopt);
  // ValueOrEmptyString maps nullopt to an empty string and passes a value through unchanged.
  EXPECT_EQ(ValueOrEmptyString(std::nullopt), "");
  EXPECT_EQ(ValueOrEmptyString("x"), "x");
}

TEST(StringHelpers, CapitalizingFirstLetter) {
  // Only the first character changes and the rest is kept as is; a first character whose capital
  // is two letters expands, giving SSa, and a leading digit leaves the string untouched.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"abc", "Abc"},
      {"ABC", "ABC"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9"},
      {"\xC3\x9F"
       "a",
       "SSa"},
      {"1a", "1a"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(capitalizingFirstLetter(in), out) << in;
}

// Each word starts upper case and goes on lower case, in every language alike.
TEST(StringHelpers, CapitalizedStartsEachWordUpperCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"male", "Male"},
      {"prefer NOT to say", "Prefer Not To Say"},
      {"non-binary", "Non-Binary"},
      {"\xC3\x89"
       "COLE ici",
       "\xC3\x89"
       "cole Ici"},
      {"isLAND", "Island"},
  };
  // A hyphen starts a new word, and letters after each word's first are lowered, so isLAND becomes
  // Island.
  for (const auto& [in, out] : cases) EXPECT_EQ(capitalized(in), out) << in;
}

// Full case mapping: one character may become several, and title-case digraphs and ligatures
// split; the device's language is never consulted, so a Turkish "i" still becomes a plain "I".
TEST(StringHelpers, UppercasedMapsFullyWhateverTheLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"stra\xC3\x9F"
       "e",
       "STRASSE"},
      {"\xC7\x86"
       "emal",
       "\xC7\x84"
       "EMAL"},  // dz with caron, a digraph
      {"\xEF\xAC\x81"
       "n",
       "FIN"},  // the fi ligature
      {"\xC3\xA9t\xC3\xA9 1a", "\xC3\x89T\xC3\x89 1A"},
      {"a\xFF"
       "b",
       "A\xEF\xBF\xBD"
       "B"},                         // an invalid byte becomes U+FFFD
      {"\xE2\x82", "\xEF\xBF\xBD"},  // a sequence cut short
  };
  // Each case runs under both locales; ProcessLocale sets the process locale while user is in
  // scope.
  for (const char* locale : {"en_US", "tr_TR"}) {
    const testing_support::ProcessLocale user(locale);
    for (const auto& [in, out] : cases) {
      EXPECT_EQ(uppercased(in), out) << locale << " " << in;
    }
    EXPECT_EQ(uppercased("istanbul"), "ISTANBUL") << locale;
  }
}

TEST(StringHelpers, TruncAndSubstringCountCharacters) {
  // trunc keeps the first n characters and appends the suffix only when something was cut, so abc
  // at 3 stays abc.
  EXPECT_EQ(trunc("abcdef", 3, "..."), "abc...");
  EXPECT_EQ(trunc("abc", 3, "..."), "abc");
  // Empty input with a zero length gives an empty string with no suffix.
  EXPECT_EQ(trunc("", 0, "..."), "");
  // A family emoji (one character, seven code points) and an e with a combining accent.
  const std::string family =
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
  const std::string text = family + "e\xCC\x81x";
  // The text has three characters, so truncating to 2 keeps the family and the accented e whole
  // and replaces the cut x with ~.
  EXPECT_EQ(trunc(text, 2, "~"), family + "e\xCC\x81~");
  // substring takes a start and a length in characters; start 3 with length 0 is exactly the end
  // and gives an empty string.
  EXPECT_EQ(substring(text, 1, 1), "e\xCC\x81");
  EXPECT_EQ(substring(text, 0, 3), text);
  EXPECT_EQ(substring(text, 3, 0), "");
  // A range reaching past the end, a start beyond it, or a length that would overflow gives
  // nullopt rather than a shorter result.
  EXPECT_EQ(substring(text, 2, 2), std::nullopt);
  EXPECT_EQ(substring(text, 4, 0), std::nullopt);
  EXPECT_EQ(substring(text, 1, SIZE_MAX), std::nullopt);
}

TEST(StringHelpers, RangeFromUtf16Range) {
  // "a" (1 unit), thumbs-up with skin tone (4 units, one character), "e"+accent (2 units), "z".
  const std::string text =
      "a\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"
      "e\xCC\x81z";
  struct Case {
    std::size_t location, length;
    std::optional<TextRange> range;
  };
  // Byte offsets follow from the UTF-8 widths: a is byte 0, the emoji and its tone take 8 bytes (1
  // to 9), the accented e 3 bytes (9 to 12) and z 12 to 13, so UTF-16 {5, 2} becomes bytes 9 to
  // 12.
  const Case cases[] = {
      {0, 1, TextRange{0, 1}},   {1, 4, TextRange{1, 9}},     {5, 2, TextRange{9, 12}},
      {7, 1, TextRange{12, 13}}, {8, 0, TextRange{13, 13}},   {0, 8, TextRange{0, 13}},
      {2, 1, std::nullopt},  // inside the surrogate pair
      {1, 2, std::nullopt},  // ends between the emoji and its skin tone
      {5, 1, std::nullopt},  // splits the combining mark from its base
      {8, 1, std::nullopt},  // beyond the end
      {9, 0, std::nullopt},      {1, SIZE_MAX, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.location << "+" << c.length);
    EXPECT_EQ(rangeFromNSRange(text, c.location, c.length), c.range);
  }
}

TEST(StringHelpers, AsURLPathJoinsAndStaysBelowTheBase) {
  // Components are joined with single slashes and may hold several segments; . and empty segments
  // are dropped, and .. removes a segment but never climbs above the base path, so ../../admin
  // stays under /v1. With no components the result is the base plus a trailing slash.
  const std::tuple<const char*, std::vector<std::string_view>, const char*> cases[] = {
      {"https://api.example.com/v1", {"streams", "42"}, "https://api.example.com/v1/streams/42"},
      {"https://api.example.com/v1/", {"streams", "42"}, "https://api.example.com/v1/streams/42"},
      {"https://api.example.com", {"a/b", "c"}, "https://api.example.com/a/b/c"},
      {"https://api.example.com/v1", {"a", "..", "b"}, "https://api.example.com/v1/b"},
      {"https://api.example.com/v1", {"..", "..", "admin"}, "https://api.example.com/v1/admin"},
      {"https://api.example.com/v1", {"a/../../x"}, "https://api.example.com/v1/x"},
      {"https://api.example.com/v1", {"./a", "", "b/"}, "https://api.example.com/v1/a/b"},
      {"https://api.example.com/v1", {}, "https://api.example.com/v1/"},
      {"http://[::1", {"a"}, ""},
      {"", {"a"}, ""},
  };
  // A base that does not parse as a URL, or an empty base, gives an empty string.
  for (const auto& [base, components, expected] : cases) {
    SCOPED_TRACE(base);
    EXPECT_EQ(asURLPath(base, components), expected);
  }
}

TEST(StringHelpers, FullPhoneNumber) {
  // Dashes, dots, parentheses and spaces are ignored; eleven digits are accepted only with a
  // leading 1, which is dropped, while ten digits starting with 1, eight or nine digits, and
  // eleven starting with 2 give nullopt.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"1-555-123-4567", "(555) 123-4567"}, {"555.123.4567", "(555) 123-4567"},
      {"(555) 123 4567", "(555) 123-4567"}, {"55512345", std::nullopt},
      {"555123456", std::nullopt},          {"1551234567", std::nullopt},
      {"25551234567", std::nullopt},        {"", std::nullopt},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(formatAsFullPhoneNumber(in), out) << in;
}

TEST(StringHelpers, StrippingHtml) {
  // Tags are removed, paragraph breaks and br become newlines between the texts, script content is
  // dropped along with its tags, and entities are decoded.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"<b>Hello</b> there", "Hello there"},
      {"You are <strong>#3</strong> in line", "You are #3 in line"},
      {"<p>One</p><p>Two &amp; three</p>", "One\nTwo & three"},
      {"a<br>b", "a\nb"},
      {"plain text", "plain text"},
      {"<script>alert(1)</script>ok", "ok"},
      {"caf\xC3\xA9 &eacute;", "caf\xC3\xA9 \xC3\xA9"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(strippingHtml(in), out) << in;
}

TEST(LocalizedText, TableLookupWithEnglishDefault) {
  // A TextKey joins its table and name with an underscore to form the lookup key and carries the
  // English default text.
  const platform::TextKey key{"SharedStrings", "errorAlertTitle", "Error"};
  EXPECT_EQ(key.key(), "SharedStrings_errorAlertTitle");
  EXPECT_EQ(key.text(), "Error");
  // Added tables are global; Localizable is the table text() and the two-argument localizedString
  // read, so the entry in Other is found only when that table is named.
  platform::StringTables::add("Localizable", {{"SharedStrings_errorAlertTitle", "Fehler"}});
  platform::StringTables::add("Other", {{"SharedStrings_unknown", "x"}});
  EXPECT_EQ(key.text(), "Fehler");
  EXPECT_EQ(platform::localizedString("SharedStrings_unknown", "d"), "d");
  EXPECT_EQ(platform::localizedString("SharedStrings_unknown", "d", "Other"), "x");
  // clear removes every added table, so the default returns and the global state does not reach
  // other tests.
  platform::StringTables::clear();
  EXPECT_EQ(key.text(), "Error");
}

TEST(DecimalText, ShortestDigitsPlainInTheUsualRangeExponentOutside) {
  // Output is the shortest digits that read back to the same double, so 0.1 + 0.2 shows seventeen
  // digits, and whole values keep .0. Plain notation covers 1e-4 up to 2^53 - 1
  // (9007199254740991); below that range, or from 2^53 on, the exponent form with a sign and at
  // least two exponent digits is used.
  const std::pair<double, const char*> cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.5, "1.5"},
      {2.0, "2.0"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {100000.0, "100000.0"},
      {-4000000.0, "-4000000.0"},
      {1e-4, "0.0001"},
      {9.99e-5, "9.99e-05"},
      {1e-5, "1e-05"},
      {9007199254740991.0, "9007199254740991.0"},
      {9007199254740992.0, "9.007199254740992e+15"},
      {1e16, "1e+16"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::nan(""), "nan"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(decimalText(value), text) << text;
}

}  // namespace
}  // namespace halvoran
