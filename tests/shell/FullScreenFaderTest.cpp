/*
 * Tests the full-screen fade transition both on a hand-built transitioning context and through a
 * real presentation and dismissal in a window. HandMadeContext returns the from and to controllers
 * by key, offers a 100×200 container smaller than the 320×480 screen and records each
 * completeTransition call. contents() and alphaFade() read the container's subviews and the
 * Animator's recorded alpha animation. The table-driven test runs each direction with and without
 * a destination, and with the fade cut short by cancelling all animations or by removing the
 * fading view. Every case must report completion exactly once, with true. Recording controllers
 * log appearance callbacks so their order can be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../platform/ui/ControllerFixture.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/controller/ViewController.h"
#include "shell/FullScreenFader.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::shell {
namespace full_screen_fader_test {

using namespace ui;
using namespace ui::test_support;

// A transition context made by hand: the two controllers, a container smaller than the screen,
// and every report of the end.
class HandMadeContext : public ViewControllerContextTransitioning {
 public:
  HandMadeContext(ViewControllerPtr from, ViewControllerPtr to)
      : from_(std::move(from)), to_(std::move(to)) {}
  ViewControllerPtr viewController(TransitionKey key) const override {
    // Any key other than `from` gives the destination, which is nullptr in the cases without one.
    return key == TransitionKey::from ? from_ : to_;
  }
  ViewPtr containerView() const override { return container; }
  bool isAnimated() const override { return true; }
  void completeTransition(bool didComplete) override { reports.push_back(didComplete); }

  // Smaller than the screen, so a presented view sized to the screen bounds can be told apart from
  // one sized to the container.
  ViewPtr container = std::make_shared<View>(Rect{{0, 0}, {100, 200}});
  // One entry per completeTransition call, in call order.
  std::vector<bool> reports;

 private:
  ViewControllerPtr from_;
  ViewControllerPtr to_;
};

// What the container holds, by accessibility identifier ("" for an unnamed view).
std::vector<std::string> contents(const View& container) {
  std::vector<std::string> out;
  for (const auto& v : container.subviews())
    out.push_back(v->accessibilityIdentifier().value_or(""));
  return out;
}

// The alpha animation of `view`, if one was recorded.
std::optional<AnimationRecord> alphaFade(const View& view) {
  const auto records = Animator::records();
  // The name recorded for this view's alpha change; the first record listing it is returned.
  const auto name = view.layoutName() + ".alpha";
  const auto it = std::find_if(records.begin(), records.end(), [&](const AnimationRecord& r) {
    return std::find(r.changes.begin(), r.changes.end(), name) != r.changes.end();
  });
  if (it == records.end()) return std::nullopt;
  return *it;
}

enum class Cut { none, cancelAll, removeFadingView };

// atOnce and inContainerAtOnce are checked right after animateTransition. atEnd is what the log
// gains by the end, and inContainerAtEnd is what the container holds then.
struct Case {
  const char* name;
  bool presenting;
  bool withDestination;
  Cut cut;
  CallLog atOnce;
  std::vector<std::string> inContainerAtOnce;
  CallLog atEnd;
  std::vector<std::string> inContainerAtEnd;
};

// For example, "dismissal" logs D.willAppear at once with S in the container, then D.didAppear,
// and leaves the container empty. A presentation without a destination leaves one unnamed view.
// Removing the fading view during a presentation also ends with an empty container.
const Case kCases[] = {
    {"presentation", true, true, Cut::none, {}, {"D"}, {}, {"D"}},
    {"presentation without a destination", true, false, Cut::none, {}, {""}, {}, {""}},
    {"dismissal", false, true, Cut::none, {"D.willAppear"}, {"S"}, {"D.didAppear"}, {}},
    {"dismissal without a destination", false, false, Cut::none, {}, {"S"}, {}, {}},
    {"presentation cut short", true, true, Cut::cancelAll, {}, {"D"}, {}, {"D"}},
    {"presentation, view removed meanwhile", true, true, Cut::removeFadingView, {}, {"D"}, {}, {}},
    {"dismissal cut short",
     false,
     true,
     Cut::cancelAll,
     {"D.willAppear"},
     {"S"},
     {"D.didAppear"},
     {}},
    {"dismissal, view removed meanwhile",
     false,
     true,
     Cut::removeFadingView,
     {"D.willAppear"},
     {"S"},
     {"D.didAppear"},
     {}},
};

// The presenter S and the presented D; dismissing, S's view is in the container and D is the
// controller underneath.
TEST(FullScreenFader, FadesOnAHandMadeContextAndAlwaysReportsCompletion) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    UiEnvironment env;
    // Each case gets a fresh environment and a 320×480 screen at scale 2.
    setScreen({{0, 0}, {320, 480}}, 2);
    const auto log = std::make_shared<CallLog>();
    const auto source = recording("S", log);
    const auto destination = recording("D", log);
    source->view()->setAccessibilityIdentifier("S");
    destination->view()->setAccessibilityIdentifier("D");
    const auto context =
        std::make_shared<HandMadeContext>(source, c.withDestination ? destination : nullptr);
    // When dismissing, S's view starts in the container, as a finished presentation would leave
    // it.
    if (!c.presenting) context->container->addSubview(source->view());
    // Setting the identifiers touched each view, so the log is cleared to keep only the
    // transition's callbacks.
    log->clear();

    const auto fader = std::make_shared<FullScreenFader>();
    // Which delegate call comes first sets the fader's direction for animateTransition.
    if (c.presenting) {
      fader->animationControllerForPresented(destination, source, source);
    } else {
      fader->animationControllerForDismissed(source);
    }
    fader->animateTransition(context);
    EXPECT_EQ(*log, c.atOnce);
    EXPECT_EQ(contents(*context->container), c.inContainerAtOnce);
    const auto& fading = c.presenting ? destination->view() : source->view();
    // Every case but a presentation without a destination has a view to fade, so a pending alpha
    // fade must be recorded at once.
    if (!c.presenting || c.withDestination) {
      const auto fade = alphaFade(*fading);
      ASSERT_TRUE(fade);
      EXPECT_EQ(fade->duration, FullScreenFader::kFadeDuration);
      EXPECT_EQ(fade->options, animationOptionNone);  // the default curve
      EXPECT_EQ(fade->outcome, AnimationRecord::Outcome::pending);
    }

    // Part way in, nothing has reported yet; the cut, if any, happens at this point.
    advance(0.2);
    EXPECT_TRUE(context->reports.empty());
    if (c.cut == Cut::cancelAll) Animator::cancelAll();
    if (c.cut == Cut::removeFadingView) fading->removeFromSuperview();
    settle();
    CallLog all = c.atOnce;
    // The full log is the immediate calls followed by the ones at the end.
    all.insert(all.end(), c.atEnd.begin(), c.atEnd.end());
    EXPECT_EQ(*log, all);
    EXPECT_EQ(contents(*context->container), c.inContainerAtEnd);
    // A single true report, even after a cancel or a removed view.
    EXPECT_EQ(context->reports, std::vector<bool>{true});
    if (c.presenting && c.withDestination) {
      // The presented view ends opaque and sized to the whole screen, not to the 100×200
      // container.
      EXPECT_EQ(destination->view()->alpha(), 1);
      EXPECT_EQ(destination->view()->frame(), Screen::main().bounds());
    }
    if (!c.presenting) {
      // A dismissed view is left fully transparent.
      EXPECT_EQ(source->view()->alpha(), 0);
    }
  }
}

TEST(FullScreenFader, TheDelegateCallsSetTheDirectionAndHandOutTheFaderItself) {
  UiEnvironment env;
  const auto fader = std::make_shared<FullScreenFader>();
  const auto presented = std::make_shared<ViewController>();
  const auto presenting = std::make_shared<ViewController>();
  // A new fader starts in the dismissing direction.
  EXPECT_FALSE(fader->isPresenting());
  // Each delegate call hands back the fader itself and flips the direction it will animate.
  EXPECT_EQ(fader->animationControllerForPresented(presented, presenting, presenting), fader);
  EXPECT_TRUE(fader->isPresenting());
  EXPECT_EQ(fader->animationControllerForDismissed(presented), fader);
  EXPECT_FALSE(fader->isPresenting());
  // The duration is 0.3 even with no context.
  EXPECT_EQ(fader->transitionDuration(nullptr), 0.3);
}

// Through the toolkit: a window's root presents a controller whose transitioning delegate is a
// fader, then dismisses it, both animated.
TEST(FullScreenFader, FadesAPresentationThroughAWindowInAndOut) {
  UiEnvironment env;
  const auto log = std::make_shared<CallLog>();
  const auto presenter = recording("A", log);
  const auto presented = recording("B", log);
  const auto window = makeKeyWindow(presenter);
  const auto fader = std::make_shared<FullScreenFader>();
  presented->setTransitioningDelegate(fader);
  int completions = 0;
  int dismissals = 0;
  // Counts the dismiss notification for the presented controller only.
  const auto token = NotificationCenter::defaultCenter().addObserver(
      notifications::viewControllerDidDismiss, presented.get(),
      [&](const Notification&) { ++dismissals; });
  // The window's setup callbacks are settled and cleared, so the log starts with the presentation.
  settle();
  log->clear();

  presenter->present(presented, true, [&] { ++completions; });
  const auto& view = presented->view();
  // The presented view goes straight into the window, sized to the screen.
  EXPECT_EQ(view->superview(), window);
  EXPECT_EQ(view->frame(), Screen::main().bounds());
  ASSERT_TRUE(alphaFade(*view));
  EXPECT_EQ(alphaFade(*view)->outcome, AnimationRecord::Outcome::pending);
  // willAppear comes at once, but didAppear only after the fade has run its full duration.
  EXPECT_EQ(*log, (CallLog{"B.load", "B.willAppear"}));
  advance(FullScreenFader::kFadeDuration);
  EXPECT_EQ(view->alpha(), 1);
  EXPECT_EQ(*log, (CallLog{"B.load", "B.willAppear", "B.didAppear"}));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(presenter->presentedViewController(), presented);

  log->clear();
  presented->dismiss(true, [&] { ++completions; });
  // The dismissal starts the disappear and appear callbacks at once. After the fade, A.didAppear
  // comes before B.didDisappear, and the view leaves the window.
  EXPECT_EQ(*log, (CallLog{"B.willDisappear", "A.willAppear"}));
  advance(FullScreenFader::kFadeDuration);
  settle();
  EXPECT_EQ(view->superview(), nullptr);
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
  EXPECT_EQ(presented->presentingViewController(), nullptr);
  EXPECT_EQ(*log, (CallLog{"B.willDisappear", "A.willAppear", "A.didAppear", "B.didDisappear"}));
  EXPECT_EQ(completions, 2);
  // Two completion blocks ran, one per transition, and the dismiss notification came exactly once.
  EXPECT_EQ(dismissals, 1);
  EXPECT_EQ(presenter->appearance(), ViewController::Appearance::appeared);
  // The observer's block holds a reference to a local counter, so it is removed before the test
  // returns.
  NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace full_screen_fader_test
}  // namespace halvoran::shell
