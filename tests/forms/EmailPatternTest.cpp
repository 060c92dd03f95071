/*
 * Runs matchesEmailPattern over a table of texts. Each text must pass only if the whole of it
 * reads as one address. A second test runs the function from four threads at once and requires
 * every call to agree with the single-threaded results.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "forms/model/EmailPattern.h"

namespace halvoran::forms {
namespace email_pattern_test {
namespace email_pattern_test {

struct Case {
  std::string name;
  std::string text;
  bool passes;
};

// The table builds its labels from 63 letters: "a@b." plus 63 passes and plus 64 fails, while one
// letter also fails, so the last label needs two to 63 letters.
const std::string k63Letters(63, 'c');

const std::vector<Case> kCases = {
    {"PlusDotAndHyphen", "a.b+c@ex-ample.co", true},
    {"ApostropheAndCapitals", "A'Z@B.CO", true},
    {"EverySpecialCharacter", "'!?#$&*/^`{}|=._%+-@b.co", true},
    {"LastLabelOf63Letters", "a@b." + k63Letters, true},
    {"LastLabelOfOneLetter", "a@b.c", false},
    {"LastLabelOf64Letters", "a@b." + k63Letters + "c", false},
    {"BlankInside", "a @b.co", false},
    {"TrailingBlank", "a@b.co ", false},
    {"LeadingBlank", " a@b.co", false},
    {"NonAsciiLetter", "\xC3\xA9@b.co", false},
    {"TwoAtSigns", "a@b@c.co", false},
    {"Empty", "", false},
    {"NoAtSign", "ab.co", false},
    {"DigitsInTheLastLabel", "a@b.c0m", false},
    {"InvalidUtf8", "a\xFF@b.co", false},
    // A line break after the address is not the end of the text.
    {"FinalLineFeed", "ann@example.com\n", false},
    {"FinalCarriageReturnLineFeed", "ann@example.com\r\n", false},
    {"FinalLineSeparator", "ann@example.com\xE2\x80\xA8", false},
    {"FinalNextLine", "ann@example.com\xC2\x85", false},
};

TEST(EmailPattern, TheWholeTextMustReadAsAnAddress) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(matchesEmailPattern(c.text), c.passes) << c.text;
  }
}

TEST(EmailPattern, SearchesFromSeveralThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::vector<int> passed(4, 0);
  for (std::size_t t = 0; t < passed.size(); ++t) {
    // Each thread writes only its own slot of passed, and all threads are joined before the
    // compare. A slot counts the iterations in which the valid address passed and the one-letter
    // label failed, so 200 means every call agreed.
    threads.emplace_back([&passed, t] {
      for (int i = 0; i < 200; ++i) {
        passed[t] += matchesEmailPattern("a.b+c@ex-ample.co") && !matchesEmailPattern("a@b.c");
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(passed, std::vector<int>(4, 200));
}

}  // namespace email_pattern_test
}  // namespace email_pattern_test
}  // namespace halvoran::forms
