#include "forms/model/EmailPattern.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace halvoran::forms {
namespace {

constexpr std::string_view kEmailPattern =
    R"(^[A-Z0-9a-z'!?#$&*/^`{}|=._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,63}$)";

// Compiled once (null only if the fixed pattern failed to compile, which the tests would show); a
// compiled pattern is immutable and shared between threads, each search taking its own matcher.
const icu::RegexPattern* compiledEmailPattern() {
  static const std::unique_ptr<icu::RegexPattern> pattern = [] {
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(kEmailPattern), 0, where, status));
    if (U_FAILURE(status)) compiled.reset();
    return compiled;
  }();
  return pattern.get();
}

}  // namespace

bool matchesEmailPattern(std::string_view text) {
  const auto* pattern = compiledEmailPattern();
  if (!pattern) return false;
  const auto input = icu::UnicodeString::fromUTF8(text);
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
  if (U_FAILURE(status)) return false;
  // The whole text must match: a search lets `$` match before a final line break, which would
  // pass an address that ends in one.
  const bool whole = matcher->matches(status);
  return U_SUCCESS(status) && whole;
}

}  // namespace halvoran::forms
