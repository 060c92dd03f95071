/*
 * Checks that a presented controller's transitioning delegate can hand an animated present or
 * dismiss to a custom animator, while unanimated transitions and absent or null answers keep the
 * ordinary timed path. Scene builds a key window rooted at A with a full-screen B, and optionally
 * a TestDelegate wrapping a HeldAnimator that only stores the contexts it gets. run drives one
 * Case through three checkpoints: at once, after Transitions::duration(), and after the held
 * contexts are completed. At each checkpoint it compares the shared call log, the A/B link, B's
 * view placement and the count of dismissal notices. The other tests check what the animator is
 * handed, a detached container, an animator that never ends, a released delegate, a reported
 * failure, and repeated appearance calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ControllerFixture.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/controller/PresentationLog.h"
#include "platform/ui/controller/Transitions.h"
#include "platform/ui/controller/ViewControllerTransitioning.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui::test_support {
namespace custom_transition_test {

// An animator that moves no view: it keeps each context it is handed, so the test decides when
// (and whether) the transition ends.
class HeldAnimator : public ViewControllerAnimatedTransitioning {
 public:
  double transitionDuration(const TransitionContextPtr&) override { return 0.3; }
  void animateTransition(const TransitionContextPtr& context) override {
    // Held, not completed: the transition stays in progress until completeHeld calls
    // completeTransition on this context.
    contexts.push_back(context);
  }
  std::vector<TransitionContextPtr> contexts;
};

// noDelegate leaves B with no delegate; null installs a delegate whose animator is nullptr, so
// both questions return null; animator installs one returning the scene's HeldAnimator.
enum class Answer { noDelegate, null, animator };

class TestDelegate : public ViewControllerTransitioningDelegate {
 public:
  explicit TestDelegate(std::shared_ptr<ViewControllerAnimatedTransitioning> animator)
      : animator_(std::move(animator)) {}
  AnimatedTransitioningPtr animationControllerForPresented(
      const ViewControllerPtr& presented, const ViewControllerPtr& presenting,
      const ViewControllerPtr& source) override {
    // Keeps the arguments of the latest question so tests can check which controllers were passed;
    // a presentation gives three and a dismissal, below, replaces them with one.
    asked = {presented, presenting, source};
    return animator_;
  }
  AnimatedTransitioningPtr animationControllerForDismissed(
      const ViewControllerPtr& dismissed) override {
    asked = {dismissed};
    return animator_;
  }
  std::vector<ViewControllerPtr> asked;

 private:
  std::shared_ptr<ViewControllerAnimatedTransitioning> animator_;
};

// A key window whose root A presents B (full screen, so the ordinary path hides A); B's
// transitioning delegate answers as the case says.
struct Scene {
  explicit Scene(Answer answer) {
    window = makeKeyWindow(a);
    b->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
    if (answer != Answer::noDelegate) {
      // For Answer::null the delegate is still installed but holds nullptr, which separates "no
      // delegate" from "delegate answers null".
      delegate = std::make_shared<TestDelegate>(answer == Answer::animator ? animator : nullptr);
      b->setTransitioningDelegate(delegate);
    }
    // Filtered on b.get(), so only B's dismissals raise the count; the lambda captures this, which
    // is why the destructor removes the token.
    dismissals = NotificationCenter::defaultCenter().addObserver(
        notifications::viewControllerDidDismiss, b.get(),
        [this](const Notification&) { ++dismissalNotices; });
  }
  ~Scene() { NotificationCenter::defaultCenter().removeObserver(dismissals); }
  // Copying is barred because the observer lambda holds this and the destructor removes a single
  // token.
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Each completion writes "completion" into the same log as the appearance calls, so the expected
  // logs fix its order against them.
  std::function<void()> done() {
    return [this] { log->push_back("completion"); };
  }
  // isViewLoaded is tested first, so a B whose view was never loaded counts as not in the window.
  bool viewInWindow() const { return b->isViewLoaded() && b->view()->superview() == window; }
  bool linked() const {
    return a->presentedViewController() == b && b->presentingViewController() == a;
  }
  // Ends every transition the animator was handed, twice (only the first report counts).
  void completeHeld(bool didComplete = true) {
    // The second call on each context must change nothing; the expected logs show one set of
    // did-callbacks and one completion.
    for (const auto& context : animator->contexts) {
      context->completeTransition(didComplete);
      context->completeTransition(didComplete);
    }
  }

  // A and B write to this one log, so it holds both controllers' calls in the order they happened.
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<RecordingController> a = recording("A", log);
  std::shared_ptr<RecordingController> b = recording("B", log);
  // Made for every scene, but reached only when the delegate answers Answer::animator.
  std::shared_ptr<HeldAnimator> animator = std::make_shared<HeldAnimator>();
  std::shared_ptr<TestDelegate> delegate;
  std::shared_ptr<Window> window;
  // Zero until the constructor registers the observer.
  NotificationCenter::Token dismissals = 0;
  int dismissalNotices = 0;
};

// One transition case with its expected log for each of the three checkpoints run checks.
struct Case {
  const char* name;
  bool dismissal;  // else a presentation
  bool animated;
  CallLog atOnce;
  CallLog afterTransitionTime;  // the toolkit's 0.3 s
  CallLog afterAnimatorEnds;    // the animator's completeTransition(true)
  bool inWindowAtOnce;          // B's view
  bool inWindowAtEnd;
};

// What every delegate answer gives (an animator too, when the transition is not animated).
const Case kOrdinary[] = {
    {"present",
     false,
     true,
     {"B.load", "A.willDisappear", "B.willAppear"},
     {"A.didDisappear", "B.didAppear", "completion"},
     {},
     true,
     true},
    {"present, not animated",
     false,
     false,
     {"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear", "completion"},
     {},
     {},
     true,
     true},
    {"dismiss",
     true,
     true,
     {"B.willDisappear", "A.willAppear"},
     {"B.didDisappear", "A.didAppear", "completion"},
     {},
     true,
     false},
    {"dismiss, not animated",
     true,
     false,
     {"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear", "completion"},
     {},
     {},
     false,
     false},
};

// An animator moves no view here, and A hears nothing.
const Case kThroughAnimator[] = {
    {"present through an animator",
     false,
     true,
     {"B.load", "B.willAppear"},
     {},
     {"B.didAppear", "completion"},
     false,
     false},
    {"dismiss through an animator",
     true,
     true,
     {"B.willDisappear"},
     {},
     {"B.didDisappear", "completion"},
     true,
     true},
};

// For a dismissal, B is first presented unanimated and settled, and the log is cleared, so only
// the transition under test is recorded.
void run(const Case& c, Answer answer) {
  UiEnvironment env;
  Scene s(answer);
  if (c.dismissal) s.a->present(s.b, false);
  settle();
  s.log->clear();

  if (c.dismissal) {
    s.b->dismiss(c.animated, s.done());
  } else {
    s.a->present(s.b, c.animated, s.done());
  }
  EXPECT_EQ(*s.log, c.atOnce);
  // An animator offered for an unanimated transition is not used, so only animated transitions
  // with Answer::animator go through it.
  const bool usesAnimator = answer == Answer::animator && c.animated;
  // Only an unanimated dismissal unlinks at once: with dismissal true and animated false this
  // expects false, and true in every other case.
  EXPECT_EQ(s.linked(), c.animated || !c.dismissal);
  EXPECT_EQ(s.viewInWindow(), c.inWindowAtOnce);
  // Only an unanimated dismissal posts its notice before any time passes.
  EXPECT_EQ(s.dismissalNotices, c.dismissal && !c.animated ? 1 : 0);

  s.log->clear();
  // Advancing by the toolkit's duration ends the ordinary animated transitions; through the
  // animator nothing happens here.
  advance(Transitions::duration());
  EXPECT_EQ(*s.log, c.afterTransitionTime);
  // An animated dismissal through the animator is still linked at this point, because only the
  // animator's end can unlink it.
  EXPECT_EQ(s.linked(), !c.dismissal || usesAnimator);

  s.log->clear();
  // ASSERT because completeHeld walks these contexts; each animator-routed transition must have
  // handed over exactly one.
  ASSERT_EQ(s.animator->contexts.size(), usesAnimator ? 1U : 0U);
  // With no held contexts this does nothing, which is why every ordinary case expects an empty
  // afterAnimatorEnds.
  s.completeHeld();
  settle();
  EXPECT_EQ(*s.log, c.afterAnimatorEnds);
  EXPECT_EQ(s.linked(), !c.dismissal);
  EXPECT_FALSE(s.b->isBeingPresented() || s.b->isBeingDismissed());
  // By the end every dismissal, animated or not, has posted exactly one notice.
  EXPECT_EQ(s.dismissalNotices, c.dismissal ? 1 : 0);
  EXPECT_EQ(s.viewInWindow(), c.inWindowAtEnd);
}

// Runs each ordinary case with all three answers, except an animated one with an animator, which
// kThroughAnimator covers: 4 × 3 − 2 = 10 runs, then 2 more.
TEST(CustomTransition, AnAnimatorTakesOverViewsAndTheEndOfAnimatedTransitionsOnly) {
  const std::pair<Answer, const char*> answers[] = {
      {Answer::noDelegate, "no delegate"},
      {Answer::null, "delegate answers null"},
      {Answer::animator, "delegate answers an animator"}};
  for (const auto& c : kOrdinary) {
    for (const auto& [answer, name] : answers) {
      // Skips the pairs whose outcome differs, since those go through the animator.
      if (answer == Answer::animator && c.animated) continue;
      SCOPED_TRACE(std::string(c.name) + ", " + name);
      run(c, answer);
    }
  }
  for (const auto& c : kThroughAnimator) {
    SCOPED_TRACE(c.name);
    run(c, Answer::animator);
  }
}

TEST(CustomTransition, TheAnimatorIsHandedBothControllersTheWindowAndAnAnimatedContext) {
  UiEnvironment env;
  Scene s(Answer::animator);
  // Presented from a child: the context (the window's root) presents; the child is the source.
  const auto child = std::make_shared<ViewController>();
  s.a->addChild(child);
  child->present(s.b, true);
  // A presentation asks with presented, presenting and source in that order: B, A, child.
  EXPECT_EQ(s.delegate->asked, (std::vector<ViewControllerPtr>{s.b, s.a, child}));
  ASSERT_EQ(s.animator->contexts.size(), 1U);
  const auto& presenting = s.animator->contexts[0];
  EXPECT_EQ(presenting->viewController(TransitionKey::from), s.a);
  EXPECT_EQ(presenting->viewController(TransitionKey::to), s.b);
  // With A in a window, the context's container is that window itself.
  EXPECT_EQ(presenting->containerView(), s.window);
  EXPECT_TRUE(presenting->isAnimated());
  // Ends the presentation first, so the dismissal below starts from a finished one.
  s.completeHeld();

  s.b->dismiss(true);
  // A dismissal asks with only the dismissed controller.
  EXPECT_EQ(s.delegate->asked, (std::vector<ViewControllerPtr>{s.b}));
  ASSERT_EQ(s.animator->contexts.size(), 2U);
  const auto& dismissing = s.animator->contexts[1];
  EXPECT_EQ(dismissing->viewController(TransitionKey::from), s.b);
  EXPECT_EQ(dismissing->viewController(TransitionKey::to), s.a);
  EXPECT_EQ(dismissing->containerView(), s.window);
}

// The presenter has no window, so the context gets a container that has no superview and is sized
// to the main screen's bounds.
TEST(CustomTransition, APresenterInNoWindowGivesTheAnimatorADetachedContainer) {
  UiEnvironment env;
  Scene s(Answer::animator);
  const auto loose = std::make_shared<ViewController>();
  loose->present(s.b, true);
  ASSERT_EQ(s.animator->contexts.size(), 1U);
  const auto container = s.animator->contexts[0]->containerView();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->superview(), nullptr);
  EXPECT_EQ(container->frame(), Screen::main().bounds());
}

// Without completeHeld, B stays being presented and appearing, so a second present from A is
// refused and recorded, and neither completion runs.
TEST(CustomTransition, AnAnimatorThatNeverEndsKeepsThePresentationInProgress) {
  UiEnvironment env;
  Scene s(Answer::animator);
  s.a->present(s.b, true, s.done());
  settle();
  EXPECT_TRUE(s.b->isBeingPresented());
  EXPECT_EQ(s.b->appearance(), ViewController::Appearance::appearing);
  const auto second = std::make_shared<ViewController>();
  s.a->present(second, true, s.done());
  settle();
  EXPECT_EQ(s.a->presentedViewController(), s.b);
  EXPECT_EQ(second->presentingViewController(), nullptr);
  ASSERT_EQ(PresentationLog::refusals().size(), 1U);
  // The refusal record names the refused controller by its description.
  EXPECT_EQ(PresentationLog::refusals()[0].controller, second->description());
  EXPECT_EQ(std::count(s.log->begin(), s.log->end(), "completion"), 0);
}

// Resetting the scene's pointer is expected to clear B's transitioningDelegate, so present takes
// the ordinary path with the same log as kOrdinary[0].atOnce.
TEST(CustomTransition, ADelegateReleasedBeforePresentingLeavesTheOrdinaryPath) {
  UiEnvironment env;
  Scene s(Answer::animator);
  s.delegate.reset();
  EXPECT_EQ(s.b->transitioningDelegate(), nullptr);
  s.log->clear();
  s.a->present(s.b, true, s.done());
  EXPECT_EQ(*s.log, kOrdinary[0].atOnce);
  EXPECT_TRUE(s.viewInWindow());
  EXPECT_TRUE(s.animator->contexts.empty());
}

// Completing with false undoes the transition. A presentation gives B its disappear pair and
// clears both links. A dismissal gives B its appear pair again, keeps the link and posts no
// notice.
TEST(CustomTransition, ATransitionReportedNotCompletedIsUndone) {
  UiEnvironment env;
  Scene s(Answer::animator);
  s.log->clear();
  s.a->present(s.b, true, s.done());
  s.completeHeld(false);
  EXPECT_EQ(*s.log, (CallLog{"B.load", "B.willAppear", "B.willDisappear", "B.didDisappear"}));
  EXPECT_EQ(s.a->presentedViewController(), nullptr);
  EXPECT_EQ(s.b->presentingViewController(), nullptr);
  EXPECT_FALSE(s.b->isBeingPresented());

  // Drops the presentation's context so the later completeHeld(false) reaches only the
  // dismissal's.
  s.animator->contexts.clear();
  // Unanimated, so this presentation bypasses the animator and B ends up shown.
  s.a->present(s.b, false);
  s.log->clear();
  s.b->dismiss(true, s.done());
  s.completeHeld(false);
  settle();
  EXPECT_EQ(*s.log, (CallLog{"B.willDisappear", "B.willAppear", "B.didAppear"}));
  EXPECT_TRUE(s.linked());
  EXPECT_FALSE(s.b->isBeingDismissed());
  EXPECT_EQ(s.dismissalNotices, 0);
}

TEST(CustomTransition, AShownControllerToldThatItAppearsHearsTheAppearPairAgain) {
  UiEnvironment env;
  Scene s(Answer::noDelegate);
  settle();
  s.log->clear();
  // A is already shown after settle, yet this first begin still logs willAppear.
  s.a->beginAppearanceTransition(true, true);
  s.a->beginAppearanceTransition(true, true);  // already appearing: nothing more
  // Only the first end logs didAppear; the second finds no transition in progress and adds
  // nothing.
  s.a->endAppearanceTransition();
  s.a->endAppearanceTransition();
  s.a->beginAppearanceTransition(false, false);
  s.a->endAppearanceTransition();
  s.a->beginAppearanceTransition(false, false);  // already gone: nothing more
  s.a->endAppearanceTransition();
  EXPECT_EQ(*s.log, (CallLog{"A.willAppear", "A.didAppear", "A.willDisappear", "A.didDisappear"}));
}

}  // namespace custom_transition_test
}  // namespace halvoran::ui::test_support
