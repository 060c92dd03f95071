/*
 * Tests the store's diagnostic text: stateDifferenceText's line-by-line comparison,
 * reduceTimeText's number format, and the log records a logging store writes for each dispatched
 * action. The diff tests pin where lines split and how old and new lines are paired, with equal
 * lines printed plain and differing ones as "- old" and "+ new". The logging tests use a manual
 * runtime, so a dispatch is processed only when runUntilIdle is called.
 */
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/store/StoreDiagnostics.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/core/CounterStore.h"

namespace halvoran {
namespace {

TEST(StateDifferenceText, WalksBothTextsInStepForTheShorterLength) {
  // 5 and 7 lines give 6 and 8 pieces; six positions are compared. The sixth pairs the old text's
  // empty last piece with the new sixth line; the new seventh line does not appear.
  const std::string oldText = "a\nb\nc\nd\ne";
  const std::string newText = "a\nB\nc\nd\ne\nf\ng";
  EXPECT_EQ(stateDifferenceText(oldText, newText), "\na\n- b\n+ B\nc\nd\ne\n- \n+ f");
}

TEST(StateDifferenceText, SplitsAtEveryLineBreak) {
  // CR LF is one break; CR, VT, FF, NEL, LINE and PARAGRAPH SEPARATOR each break a line too.
  const std::string oldText =
      "a\r\nb\rc\vd\fe\xC2\x85"
      "f\xE2\x80\xA8g\xE2\x80\xA9h";
  const std::string newText = "a\nb\nc\nd\ne\nf\nG\nh";
  // Counting CR LF as one break, both texts have eight lines and only g against G differs.
  EXPECT_EQ(stateDifferenceText(oldText, newText), "\na\nb\nc\nd\ne\nf\n- g\n+ G\nh\n");
}

TEST(StateDifferenceText, EqualTextsRepeatEveryLine) {
  EXPECT_EQ(stateDifferenceText("x\ny", "x\ny"), "\nx\ny\n");
  // Two empty texts are each a single empty piece, which compares equal.
  EXPECT_EQ(stateDifferenceText("", ""), "\n\n");
}

TEST(ReduceTimeText, ThreeFractionDigitsWithCommaGrouping) {
  UErrorCode status = U_ZERO_ERROR;
  // Sets ICU's process-wide default locale so the grouping and decimal marks are the en_US comma
  // and dot; later tests in the same process keep it.
  icu::Locale::setDefault(icu::Locale("en_US"), status);
  const struct {
    double ms;
    const char* text;
  } cases[] = {
      {0.0, "0.000"},
      {0.0004, "0.000"},
      {1.5, "1.500"},
      {1234.5678, "1,234.568"},
      {1234567.0, "1,234,567.000"},
      {std::numeric_limits<double>::quiet_NaN(), "unknown"},
      {std::numeric_limits<double>::infinity(), "unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(reduceTimeText(c.ms), c.text) << c.ms;
}

struct StoreLoggingTest : ::testing::Test {
  // A manual runtime runs queued work only when the test calls runUntilIdle.
  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeManual();
};

TEST_F(StoreLoggingTest, QuietStoreWritesNothing) {
  const test_support::CapturedLog log(HalvoranLogLevel::verbose);
  // With the last argument false, nothing is recorded even at verbose level.
  auto store = test_support::makeCounterStore(runtime, {}, false);
  store->dispatch(test_support::Increment{1});
  runtime->runUntilIdle();
  EXPECT_TRUE(log.records().empty());
}

TEST_F(StoreLoggingTest, LoggingStoreWritesItsLinesOnlyAtVerbose) {
  auto store = test_support::makeCounterStore(runtime, {}, true);
  {
    // At networking level the logging store still records nothing, so its lines appear only at
    // verbose.
    const test_support::CapturedLog log(HalvoranLogLevel::networking);
    store->dispatch(test_support::Increment{1});
    runtime->runUntilIdle();
    EXPECT_TRUE(log.records().empty());
  }
  const test_support::CapturedLog log(HalvoranLogLevel::verbose);
  store->dispatch(test_support::Increment{1});
  runtime->runUntilIdle();
  const auto records = log.records();
  // One action yields three records in order: the state diff, the action, then the reduce time.
  ASSERT_EQ(records.size(), 3U);
  const std::string diamond = "\U0001F539";
  EXPECT_EQ(records[0].category, "\U0001F538Halvoran-VXL-VXLdiff\U0001F538");
  // The diff shows count 1 changing to 2 as a removed/added pair, and the unchanged name as a
  // plain line.
  EXPECT_EQ(records[0].message, "Store.h:73:stateDiffLogger(oldState:newState:) " + diamond +
                                    "[VXL: STATE DIFF]: \n- count: 1\n+ count: 2\nname: start\n" +
                                    diamond);
  EXPECT_EQ(records[1].category, "\U0001F538Halvoran-VXL-VXLaction\U0001F538");
  EXPECT_EQ(records[1].message, "Store.h:65:debugLogger(oldState:newState:thisAction:startTime:) " +
                                    diamond + "increment(by: 1)" + diamond);
  EXPECT_EQ(records[2].category, "\U0001F538Halvoran-VXL-VXLtime\U0001F538");
  // The duration varies between runs, so only the fixed prefix and the " ms" ending are checked.
  EXPECT_TRUE(records[2].message.starts_with(
      "Store.h:69:debugLogger(oldState:newState:thisAction:startTime:) " + diamond +
      "Time to reduce state: "))
      << records[2].message;
  EXPECT_TRUE(records[2].message.ends_with(" ms" + diamond));
}

}  // namespace
}  // namespace halvoran
