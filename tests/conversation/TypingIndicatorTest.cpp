#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "conversation/input/TypingIndicator.h"
#include "platform/dispatch/Runtime.h"
#include "platform/foundation/LocalizedText.h"
#include "platform/ui/app/Accessibility.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/StyleTable.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace typing_indicator_test {

namespace drive = ui::test_support;
using Names = std::vector<std::string>;

// "É" written as one code point and as "E" with a combining acute accent.
const std::string kEmileComposed = "\xC3\x89mile";
const std::string kEmileDecomposed = "E\xCC\x81mile";

class TypingIndicatorTest : public ::testing::Test {
 protected:
  ~TypingIndicatorTest() override {
    platform::StringTables::clear();
    uikit::StyleTable::remove("TypingIndicator");
  }

  static ui::CGFloat lineHeight() { return TypingIndicator::style().font.lineHeight(); }
  std::size_t pendingTimers() const { return env.runtime()->manualScheduler()->pendingTimers(); }

  drive::UiEnvironment env;
  std::shared_ptr<TypingIndicator> indicator = TypingIndicator::make();
};

TEST_F(TypingIndicatorTest, StartsAsOneShrinkingLineOfTheStyleFontAtItsLineHeight) {
  EXPECT_EQ(indicator->numberOfLines(), 1);
  EXPECT_TRUE(indicator->adjustsFontSizeToFitWidth());
  EXPECT_EQ(indicator->minimumScaleFactor(), 0.8);
  // Bold, (17 - 2) × 0.93 at the default text size.
  EXPECT_EQ(indicator->font(), ui::Font::boldSystemFont(15 * 0.93));
  EXPECT_EQ(indicator->textColor(), uikit::Styles::color(uikit::Styles::Color::text));
  ASSERT_TRUE(indicator->heightConstraint()->isActive());
  EXPECT_EQ(indicator->heightConstraint()->constant(),
            ui::Font::boldSystemFont(15 * 0.93).lineHeight());
  EXPECT_FALSE(indicator->isAnimating());
  EXPECT_TRUE(indicator->textItems().empty());
}

// The style is read from the table whenever it is needed, so an entry set later takes effect at
// the next show; an entry of another type is ignored.
TEST_F(TypingIndicatorTest, TheStyleTableEntryIsReadAtEveryShow) {
  uikit::StyleTable::set("TypingIndicator", std::string("not a style"));
  EXPECT_EQ(TypingIndicator::style().font, TypingIndicator::defaultStyle().font);
  const TypingIndicator::Style big{ui::Font::boldSystemFont(30), ui::Color::black()};
  uikit::StyleTable::set("TypingIndicator", big);
  indicator->show({"Amy"});
  EXPECT_EQ(indicator->heightConstraint()->constant(), big.font.lineHeight());
  // Made after the entry: it paints with it too.
  const auto later = TypingIndicator::make();
  EXPECT_EQ(later->font(), big.font);
  EXPECT_EQ(later->textColor(), ui::Color::black());
}

TEST_F(TypingIndicatorTest, TheSentenceTrimsSortsAndJoinsTheNamesBeforeTheVerb) {
  struct Case {
    Names names;
    std::string english;
    std::string translated;
  } const cases[] = {
      {{"Dr. Ada"}, "Dr. Ada is typing", "Dr. Ada tippt"},
      {{" Zed ", "Amy"}, "Amy, Zed are typing", "Amy, Zed tippen"},
      {{"carol", "\tBob", "Amy \n"}, "Amy, Bob, carol are typing", "Amy, Bob, carol tippen"},
      // Composed, "É" sorts after every ASCII letter, written either way.
      {{kEmileComposed, "Zoe"},
       "Zoe, " + kEmileComposed + " are typing",
       "Zoe, " + kEmileComposed + " tippen"},
      {{kEmileDecomposed, "zoe"},
       "zoe, " + kEmileDecomposed + " are typing",
       "zoe, " + kEmileDecomposed + " tippen"},
      {{"zoe", kEmileDecomposed, "Zoe"},
       "Zoe, zoe, " + kEmileDecomposed + " are typing",
       "Zoe, zoe, " + kEmileDecomposed + " tippen"},
      {{}, " is typing", " tippt"},
  };
  for (const bool translated : {false, true}) {
    if (translated) {
      platform::StringTables::add("Localizable", {{"EventStreamStrings_isTypingTitle", "tippt"},
                                                  {"EventStreamStrings_areTypingTitle", "tippen"}});
    }
    for (const auto& c : cases) {
      const std::string& want = translated ? c.translated : c.english;
      EXPECT_EQ(TypingIndicator::sentence(c.names), want);
      const auto shown = TypingIndicator::make();
      shown->setText(std::nullopt);
      shown->show(c.names);
      EXPECT_EQ(shown->text(), want + "...");
      EXPECT_EQ(shown->textItems(), c.names);
    }
  }
}

TEST_F(TypingIndicatorTest, OnlyAChangedListIsAnnounced) {
  struct Case {
    const char* name;
    std::vector<Names> shows;
    std::vector<std::string> announced;
    std::string lastText;
  } const cases[] = {
      // The dots keep cycling through the repeat.
      {"same list twice",
       {{"Amy", "Bob"}, {"Amy", "Bob"}},
       {"Amy, Bob are typing"},
       "Amy, Bob are typing."},
      {"order counts",
       {{"Amy", "Bob"}, {"Bob", "Amy"}},
       {"Amy, Bob are typing", "Amy, Bob are typing"},
       "Amy, Bob are typing."},
      // The names are kept as passed, so the trimmed list differs from the untrimmed one.
      {"untrimmed then trimmed",
       {{" Amy "}, {"Amy"}},
       {"Amy is typing", "Amy is typing"},
       "Amy is typing."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::Accessibility::reset();
    const auto shown = TypingIndicator::make();
    for (const auto& names : c.shows) shown->show(names);
    EXPECT_EQ(ui::Accessibility::announcements(), c.announced);
    EXPECT_EQ(shown->text(), c.lastText);
    EXPECT_EQ(shown->textItems(), c.shows.back());
  }
}

TEST_F(TypingIndicatorTest, TheDotsCycleEveryHalfSecondWithAFade) {
  indicator->show({"Amy"});
  const std::string dots[] = {"...", ".", "..", "...", "."};
  for (std::size_t tick = 0; tick < std::size(dots); ++tick) {
    SCOPED_TRACE(tick);
    EXPECT_EQ(indicator->text(), "Amy is typing" + dots[tick]);
    const auto* fade = indicator->layer().animation("fade");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(*fade, ui::LayerAnimation::fade(0.2));
    indicator->layer().removeAnimation("fade");
    drive::advance(0.49);
    EXPECT_EQ(indicator->layer().animation("fade"), nullptr);
    drive::advance(0.01);
  }
  EXPECT_EQ(pendingTimers(), 1U);
}

TEST_F(TypingIndicatorTest, ResetCollapsesAndStopsButKeepsTheText) {
  indicator->show({"Amy"});
  drive::advance(1.0);  // "...", then "." and ".."
  ASSERT_EQ(indicator->text(), "Amy is typing..");
  indicator->reset();
  EXPECT_EQ(indicator->heightConstraint()->constant(), 0);
  EXPECT_FALSE(indicator->isAnimating());
  EXPECT_EQ(pendingTimers(), 0U);
  EXPECT_TRUE(indicator->textItems().empty());
  drive::advance(2.0);
  EXPECT_EQ(indicator->text(), "Amy is typing..");

  // The next show goes on from the dots the old text ended with, at full height again.
  indicator->show({"Bob"});
  EXPECT_EQ(indicator->text(), "Bob is typing...");
  EXPECT_EQ(indicator->heightConstraint()->constant(), lineHeight());
  EXPECT_TRUE(indicator->isAnimating());
  EXPECT_EQ(pendingTimers(), 1U);
}

TEST_F(TypingIndicatorTest, AShowRestartsTheTimerAndRestoresTheHeightEachTime) {
  indicator->show({"Amy"});
  drive::advance(0.4);
  indicator->heightConstraint()->setConstant(3);
  indicator->show({"Amy"});  // "." at once; the next tick is half a second from now
  EXPECT_EQ(indicator->heightConstraint()->constant(), lineHeight());
  EXPECT_EQ(pendingTimers(), 1U);
  drive::advance(0.4);
  EXPECT_EQ(indicator->text(), "Amy is typing.");
  drive::advance(0.1);
  EXPECT_EQ(indicator->text(), "Amy is typing..");
}

TEST_F(TypingIndicatorTest, AnIndicatorDestroyedWhileRunningTicksNoMore) {
  indicator->show({"Amy"});
  const std::weak_ptr<TypingIndicator> weak = indicator;
  EXPECT_EQ(pendingTimers(), 1U);
  indicator.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(pendingTimers(), 0U);
  drive::advance(2.0);  // nothing left to run, and nothing touches the freed view
}

// On a threaded runtime the dots move on real time, on the thread that runs the main queue.
TEST(TypingIndicatorThreads, TheDotsMoveOnTheMainQueuesThread) {
  const auto runtime = platform::Runtime::makeThreaded(1);
  const auto previous = platform::Runtime::install(runtime);
  runtime->runMainOnOwnThread();
  struct Seen {
    std::string text;
    bool onMainThread = false;
  };
  std::promise<Seen> seen;
  platform::Cancellable check;
  runtime->mainQueue()->async([&] {
    auto indicator = TypingIndicator::make();
    indicator->show({"Amy"});
    // One tick is due at 0.5 s; the indicator is released on the main thread once it is read.
    check = runtime->scheduler()->after(
        std::chrono::milliseconds(750), runtime->mainQueue(), [&seen, indicator]() mutable {
          seen.set_value({indicator->text().value_or(""), platform::isMainThread()});
          indicator.reset();
        });
  });
  auto future = seen.get_future();
  const bool answered = future.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  runtime->stop();
  platform::Runtime::install(previous);
  ui::Accessibility::reset();
  ASSERT_TRUE(answered);
  const Seen result = future.get();
  EXPECT_EQ(result.text, "Amy is typing.");
  EXPECT_TRUE(result.onMainThread);
}

}  // namespace typing_indicator_test
}  // namespace halvoran::conversation
