// The texts a form reads from the service or the patient: the signature title in a field's
// subtext, the trim of a typed name, the e-mail check. Each is one pass over the text; on short
// inputs the title and the trim must agree with the regular expressions that define them.
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "forms/model/EmailPattern.h"
#include "forms/model/FormTextScan.h"

namespace {

constexpr std::size_t kCompareUpTo = 512;  // the expressions backtrack: short inputs only

std::unique_ptr<icu::RegexMatcher> matcherFor(const char* pattern, const icu::UnicodeString& in) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(
      new icu::RegexMatcher(icu::UnicodeString::fromUTF8(pattern), in, 0, status));
  halvoran::fuzz::require(U_SUCCESS(status), "a fixed pattern that does not compile");
  return matcher;
}

std::optional<std::string> parenthesisedByPattern(const icu::UnicodeString& in) {
  const auto matcher = matcherFor(R"(\((.*?)\))", in);
  UErrorCode status = U_ZERO_ERROR;
  if (!matcher->find(status)) return std::nullopt;
  std::string out;
  matcher->group(1, status).toUTF8String(out);
  return out;
}

std::string trimmedByPattern(const icu::UnicodeString& in) {
  const auto matcher = matcherFor("\\s+$", in);
  UErrorCode status = U_ZERO_ERROR;
  std::string out;
  matcher->replaceAll(icu::UnicodeString(), status).toUTF8String(out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvoran::fuzz;
  const std::string input(text(data, size));
  noEscape([&] {
    const auto title = halvoran::forms::firstParenthesised(input);
    const auto trimmed = halvoran::forms::withoutTrailingWhiteSpace(input);
    (void)halvoran::forms::matchesEmailPattern(input);
    if (size > kCompareUpTo) return;
    const auto unicode = icu::UnicodeString::fromUTF8(input);
    require(title == parenthesisedByPattern(unicode), "a title other than the pattern's");
    require(trimmed == trimmedByPattern(unicode), "a trim other than the pattern's");
  });
  return 0;
}
