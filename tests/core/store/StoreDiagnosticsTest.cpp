#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/store/StoreDiagnostics.h"
#include "platform/dispatch/Runtime.h"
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

TEST(StateDifferenceText, EqualTextsRepeatEveryLine) {
  EXPECT_EQ(stateDifferenceText("x\ny", "x\ny"), "\nx\ny\n");
  EXPECT_EQ(stateDifferenceText("", ""), "\n\n");
}

TEST(ReduceTimeText, ThreeFractionDigitsWithCommaGrouping) {
  UErrorCode status = U_ZERO_ERROR;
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

class CapturingStoreLog final : public StoreLog {
 public:
  struct Line {
    std::string function;
    int line;
    std::string message;
  };
  void write(std::string_view, std::string_view function, int line,
             const std::function<std::string()>& message) override {
    lines.push_back({std::string(function), line, message()});
  }
  std::vector<Line> lines;
};

struct StoreLoggingTest : ::testing::Test {
  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeManual();
  std::shared_ptr<CapturingStoreLog> log = std::make_shared<CapturingStoreLog>();
  void SetUp() override { setStoreLog(log); }
  void TearDown() override { setStoreLog(nullptr); }
};

TEST_F(StoreLoggingTest, QuietStoreWritesNothing) {
  auto store = testing::makeCounterStore(runtime, {}, false);
  store->dispatch(testing::Increment{1});
  runtime->runUntilIdle();
  EXPECT_TRUE(log->lines.empty());
}

TEST_F(StoreLoggingTest, LoggingStoreWritesDifferenceActionAndTimeLines) {
  auto store = testing::makeCounterStore(runtime, {}, true);
  store->dispatch(testing::Increment{2});
  runtime->runUntilIdle();
  ASSERT_EQ(log->lines.size(), 3U);
  EXPECT_EQ(log->lines[0].function, "stateDiffLogger(oldState:newState:)");
  EXPECT_EQ(log->lines[0].line, 73);
  EXPECT_EQ(log->lines[0].message, "[VXL: STATE DIFF]: \n- count: 0\n+ count: 2\nname: start\n");
  EXPECT_EQ(log->lines[1].function, "debugLogger(oldState:newState:thisAction:startTime:)");
  EXPECT_EQ(log->lines[1].line, 65);
  EXPECT_EQ(log->lines[1].message, "increment(by: 2)");
  EXPECT_EQ(log->lines[2].line, 69);
  EXPECT_TRUE(log->lines[2].message.starts_with("Time to reduce state: ")) << log->lines[2].message;
  EXPECT_TRUE(log->lines[2].message.ends_with(" ms"));
}

}  // namespace
}  // namespace halvoran
