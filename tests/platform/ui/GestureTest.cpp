/*
 * Exercises gesture recognizers through the GestureDriver helpers. Pairs of tap recognizers are
 * tried with failure requirements and simultaneous recognition. A delegate refusal makes a pan
 * fail; otherwise the pan's actions see each state with its translation and velocity. A disabled
 * long press fires nothing. tapOn attaches a tap that logs its name, and Gate is a delegate whose
 * two answers the tests set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/view/View.h"
#include "support/Layers.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {

using State = GestureRecognizerState;

std::shared_ptr<TapGestureRecognizer> tapOn(View& view, int taps, std::vector<std::string>& log,
                                            std::string name) {
  auto tap = std::make_shared<TapGestureRecognizer>();
  tap->setNumberOfTapsRequired(taps);
  // The action holds log by reference, so the caller's vector must outlive any firing.
  tap->addAction([&log, name](GestureRecognizer&) { log.push_back(name); });
  view.addGestureRecognizer(tap);
  return tap;
}

struct Gate : GestureRecognizerDelegate {
  bool begin = true;
  bool share = false;
  bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return begin; }
  bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override {
    return share;
  }
};

// Each case delivers one or two taps to a single-tap and a double-tap recognizer and expects the
// names that fired, in order.
TEST(Gesture, TapsAndDoubleTapsWithFailureRequirements) {
  struct Case {
    const char* what;
    bool singleWaits;
    bool share;
    int taps;
    std::vector<std::string> fired;
  } const cases[] = {
      {"double tap beats the waiting single", true, false, 2, {"double"}},
      {"single tap once the double fails", true, false, 1, {"single"}},
      {"single that does not wait takes the double tap", false, false, 2, {"single"}},
      {"both, when they agree to share", false, true, 2, {"single", "double"}},
  };
  for (const auto& c : cases) {
    test_support::UiEnvironment env;
    auto view = std::make_shared<View>();
    std::vector<std::string> log;
    auto single = tapOn(*view, 1, log, "single");
    auto twice = tapOn(*view, 2, log, "double");
    auto gate = std::make_shared<Gate>();
    gate->share = c.share;
    // The gate sits on the single tap only, so share decides whether it may recognize alongside
    // the double.
    single->setDelegate(gate);
    // require makes the single tap wait until the double tap fails.
    if (c.singleWaits) single->require(twice);
    deliverTaps(*view, c.taps);
    EXPECT_EQ(log, c.fired) << c.what;
  }
}

TEST(Gesture, ShouldBeginRefusesAndTheTargetsSeeEveryState) {
  test_support::UiEnvironment env;
  auto view = std::make_shared<View>();
  auto pan = std::make_shared<PanGestureRecognizer>();
  view->addGestureRecognizer(pan);
  std::vector<std::string> seen;
  pan->addAction([&](GestureRecognizer& g) {
    auto& p = static_cast<PanGestureRecognizer&>(g);
    // Each entry reads state@translation/velocity; the expected strings show began, changed and
    // ended as 1, 2 and 3.
    seen.push_back(std::to_string(int(g.state())) + "@" + std::to_string(int(p.translation().y)) +
                   "/" + std::to_string(int(p.velocity().y)));
  });
  auto gate = std::make_shared<Gate>();
  pan->setDelegate(gate);
  const std::vector<test_support::PanStep> flick = {
      {State::began, {0, 0}, {0, 0}},
      {State::changed, {0, 40}, {0, 300}},
      {State::ended, {0, 90}, {0, 1200}},
  };
  gate->begin = false;
  // With begin refused no action runs, and the pan ends in failed.
  EXPECT_EQ(test_support::firePan(*pan, flick), 0U);
  EXPECT_EQ(pan->state(), State::failed);
  gate->begin = true;
  EXPECT_EQ(test_support::firePan(*pan, flick), 3U);
  EXPECT_EQ(seen, (std::vector<std::string>{"1@0/0", "2@40/300", "3@90/1200"}));
  // addGestureRecognizer set the pan's view.
  EXPECT_EQ(pan->view(), view);

  // This press is attached to no view; fired while enabled it calls its action three times, and
  // once disabled it fires nothing.
  auto press = std::make_shared<LongPressGestureRecognizer>();
  int calls = 0;
  press->addAction([&](GestureRecognizer&) { ++calls; });
  EXPECT_TRUE(test_support::fireLongPress(*press));
  EXPECT_EQ(calls, 3);
  press->setEnabled(false);
  EXPECT_FALSE(test_support::fireLongPress(*press));
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace halvoran::ui
