/*
 * Drives view controller transitions in virtual time and checks callback order from the shared
 * log. Each table case sets up a scene, settles it, clears the log and runs an animated action. It
 * then compares what was logged at once with what is logged after Transitions::duration(). Cases
 * that name a runner are replayed with finishNow to check that it does the end at once and only
 * once. The remaining tests cover non-animated transitions, a refused second presentation,
 * presentation-chain queries, forEachPresentation, the moving flags and lazy view loading.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "ControllerFixture.h"
#include "platform/ui/controller/PresentationLog.h"
#include "platform/ui/controller/Transitions.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui::test_support {
namespace {

// The controllers of one case: a window whose root is `root` (made key), and named controllers
// the case builds its situation from.
struct Scene {
  // A, B and C all write to this one log.
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<RecordingController> a = recording("A", log);
  std::shared_ptr<RecordingController> b = recording("B", log);
  std::shared_ptr<RecordingController> c = recording("C", log);
  std::shared_ptr<NavigationController> nav;
  std::shared_ptr<Window> window;
  bool completed = false;
  // The completion sets the flag and logs "completion", so its place after the appearance
  // callbacks is checked. It captures this, so it is only valid while the scene lives.
  std::function<void()> done() {
    return [this] {
      completed = true;
      log->push_back("completion");
    };
  }
};

struct Case {
  const char* name;
  std::function<void(Scene&)> setUp;   // settled, then the log is cleared
  std::function<void(Scene&)> action;  // animated
  CallLog atOnce;                      // before virtual time moves
  CallLog afterTransition;             // once the 0.3 s have passed
  // The controller that runs the transition, for a stack change or a dismissal.
  std::function<ViewControllerPtr(Scene&)> runner;
};

// Stack changes run on the navigation controller, and dismissals run on A as the presenter.
ViewControllerPtr navigationOf(Scene& s) {
  return s.nav;
}
ViewControllerPtr presenterOf(Scene& s) {
  return s.a;
}

// The navigation controller becomes the key window's root, so its top controller appears once
// settled.
void inNavigation(Scene& s, std::vector<ViewControllerPtr> stack) {
  s.nav = NavigationController::make();
  s.nav->setViewControllers(std::move(stack));
  s.window = makeKeyWindow(s.nav);
}

// B's style is set before the case presents it.
void presenting(Scene& s, ModalPresentationStyle style) {
  s.window = makeKeyWindow(s.a);
  s.b->setModalPresentationStyle(style);
}

// A full-screen presentation makes A disappear, while the sheet and over-context styles leave A
// alone, so only B and the completion log. In a stack change only the outgoing or incoming top
// gets appearance calls. willMove comes first, and didMove comes after the transition.
const Case kCases[] = {
    {"push",
     [](Scene& s) { inNavigation(s, {s.a}); },
     [](Scene& s) { s.nav->pushViewController(s.b, true); },
     {"B.willMove(parent)", "A.willDisappear", "B.load", "B.willAppear"},
     {"A.didDisappear", "B.didAppear", "B.didMove(parent)"},
     navigationOf},
    {"pop",
     [](Scene& s) {
       // Only B is shown at setup, so A's view is never loaded, and popping logs "A.load" before A
       // appears.
       inNavigation(s, {s.a, s.b});
     },
     [](Scene& s) { s.nav->popViewController(true); },
     {"B.willMove(nil)", "B.willDisappear", "A.load", "A.willAppear"},
     {"B.didDisappear", "A.didAppear", "B.didMove(nil)"},
     navigationOf},
    {"popToRoot",
     [](Scene& s) {
       // B was never shown, so popping past it logs only its willMove and didMove, with no
       // appearance calls.
       inNavigation(s, {s.a, s.b, s.c});
     },
     [](Scene& s) { s.nav->popToRootViewController(true); },
     {"B.willMove(nil)", "C.willMove(nil)", "C.willDisappear", "A.load", "A.willAppear"},
     {"C.didDisappear", "A.didAppear", "B.didMove(nil)", "C.didMove(nil)"},
     navigationOf},
    {"setViewControllers",
     [](Scene& s) { inNavigation(s, {s.a}); },
     [](Scene& s) {
       // Only C, the new top, loads and appears. B becomes a child without appearing.
       s.nav->setViewControllers({s.b, s.c}, true);
     },
     {"A.willMove(nil)", "B.willMove(parent)", "C.willMove(parent)", "A.willDisappear", "C.load",
      "C.willAppear"},
     {"A.didDisappear", "C.didAppear", "A.didMove(nil)", "B.didMove(parent)", "C.didMove(parent)"},
     navigationOf},
    {"present full screen",
     [](Scene& s) { presenting(s, ModalPresentationStyle::fullScreen); },
     [](Scene& s) { s.a->present(s.b, true, s.done()); },
     {"B.load", "A.willDisappear", "B.willAppear"},
     {"A.didDisappear", "B.didAppear", "completion"},
     nullptr},
    {"present form sheet",
     [](Scene& s) { presenting(s, ModalPresentationStyle::formSheet); },
     [](Scene& s) { s.a->present(s.b, true, s.done()); },
     {"B.load", "B.willAppear"},
     {"B.didAppear", "completion"},
     nullptr},
    {"present page sheet",
     [](Scene& s) { presenting(s, ModalPresentationStyle::pageSheet); },
     [](Scene& s) { s.a->present(s.b, true, s.done()); },
     {"B.load", "B.willAppear"},
     {"B.didAppear", "completion"},
     nullptr},
    {"present over current context",
     [](Scene& s) { presenting(s, ModalPresentationStyle::overCurrentContext); },
     [](Scene& s) { s.a->present(s.b, true, s.done()); },
     {"B.load", "B.willAppear"},
     {"B.didAppear", "completion"},
     nullptr},
    {"dismiss a chain of two from its root",
     [](Scene& s) {
       // C is a form sheet over full-screen B. Dismissing from A closes both, C first, and A
       // reappears.
       presenting(s, ModalPresentationStyle::fullScreen);
       s.a->present(s.b, false);
       s.c->setModalPresentationStyle(ModalPresentationStyle::formSheet);
       s.b->present(s.c, false);
     },
     [](Scene& s) { s.a->dismiss(true, s.done()); },
     {"C.willDisappear", "B.willDisappear", "A.willAppear"},
     {"C.didDisappear", "B.didDisappear", "A.didAppear", "completion"},
     presenterOf},
    {"dismiss from inside a presented navigation controller",
     [](Scene& s) {
       s.window = makeKeyWindow(s.a);
       // B is inside the presented navigation controller, so its dismiss closes the navigation
       // controller. That controller does not record, so only B and A log.
       s.nav = NavigationController::make(s.b);
       s.nav->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
       s.a->present(s.nav, false);
     },
     [](Scene& s) { s.b->dismiss(true, s.done()); },
     {"B.willDisappear", "A.willAppear"},
     {"B.didDisappear", "A.didAppear", "completion"},
     presenterOf},
    {"add a child and show its view",
     [](Scene& s) { s.window = makeKeyWindow(s.a); },
     [](Scene& s) {
       // addChild logs willMove(parent) before the view loads. Adding the view under the shown A
       // makes B appear at once, leaving nothing for virtual time. didMove is the caller's own
       // call.
       s.a->addChild(s.b);
       s.a->view()->addSubview(s.b->view());
       s.b->didMove(s.a);
     },
     {"B.willMove(parent)", "B.load", "B.willAppear", "B.didAppear", "B.didMove(parent)"},
     {},
     nullptr},
    {"show a view, then add its controller as a child",
     [](Scene& s) { s.window = makeKeyWindow(s.a); },
     [](Scene& s) {
       // Here the view loads when first accessed. As the table shows, willMove(parent) still comes
       // before willAppear.
       s.a->view()->addSubview(s.b->view());
       s.a->addChild(s.b);
       s.b->didMove(s.a);
     },
     {"B.load", "B.willMove(parent)", "B.willAppear", "B.didAppear", "B.didMove(parent)"},
     {},
     nullptr},
    {"remove a shown child",
     [](Scene& s) {
       s.window = makeKeyWindow(s.a);
       s.a->addChild(s.b);
       s.a->view()->addSubview(s.b->view());
       s.b->didMove(s.a);
     },
     [](Scene& s) {
       // Removal order: willMove(nil), then the view leaves, which logs both disappear calls at
       // once, then removeFromParent logs didMove(nil).
       s.b->willMove(nullptr);
       s.b->view()->removeFromSuperview();
       s.b->removeFromParent();
     },
     {"B.willMove(nil)", "B.willDisappear", "B.didDisappear", "B.didMove(nil)"},
     {},
     nullptr},
};

TEST(ControllerLifecycle, CallbackSequences) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    UiEnvironment env;
    Scene scene;
    c.setUp(scene);
    // Settling finishes every setup transition, and clearing the log keeps only the action's
    // calls.
    settle();
    scene.log->clear();
    c.action(scene);
    EXPECT_EQ(*scene.log, c.atOnce);
    scene.log->clear();
    advance(Transitions::duration());
    EXPECT_EQ(*scene.log, c.afterTransition) << dumpControllers(*scene.window);
  }
}

// A stack change or dismissal that its controller finishes now does at once what its end does, and
// nothing more when its time is up.
TEST(ControllerLifecycle, ARunningTransitionFinishedNowEndsAtOnceAndOnlyOnce) {
  for (const auto& c : kCases) {
    if (!c.runner) continue;
    SCOPED_TRACE(c.name);
    UiEnvironment env;
    Scene scene;
    c.setUp(scene);
    settle();
    c.action(scene);
    scene.log->clear();
    // Finishing now produces the afterTransition entries at once, so the later advance must log
    // nothing.
    Transitions::finishNow(*c.runner(scene));
    EXPECT_EQ(*scene.log, c.afterTransition) << dumpControllers(*scene.window);
    scene.log->clear();
    advance(Transitions::duration());
    EXPECT_EQ(*scene.log, CallLog{});
  }
}

TEST(ControllerLifecycle, NotAnimatedTransitionsFinishBeforeReturning) {
  UiEnvironment env;
  Scene s;
  presenting(s, ModalPresentationStyle::fullScreen);
  // An unanimated present completes before returning, and B is already appeared.
  s.a->present(s.b, false, s.done());
  EXPECT_TRUE(s.completed);
  EXPECT_EQ(s.b->appearance(), ViewController::Appearance::appeared);

  // With animations off, even an animated dismiss by B finishes at once and A is appeared again.
  Transitions::setAnimationsEnabled(false);  // the process-wide switch
  s.completed = false;
  s.b->dismiss(true, s.done());
  EXPECT_TRUE(s.completed);
  EXPECT_EQ(s.a->appearance(), ViewController::Appearance::appeared);
}

TEST(ControllerLifecycle, PresentingWhilePresentingIsRefusedAndItsCompletionNeverRuns) {
  UiEnvironment env;
  Scene s;
  presenting(s, ModalPresentationStyle::formSheet);
  // B's animated presentation is still running when C, a child of A, asks. The request is refused
  // and recorded once in PresentationLog, its completion never runs even after settling, and A
  // still presents B.
  s.a->present(s.b, true);
  // Also from a child of the context, and while the first transition is still running.
  s.a->addChild(s.c);
  const auto late = std::make_shared<ViewController>();
  s.c->present(late, true, s.done());
  settle();
  EXPECT_FALSE(s.completed);
  EXPECT_EQ(s.a->presentedViewController(), s.b);
  EXPECT_EQ(late->presentingViewController(), nullptr);
  ASSERT_EQ(PresentationLog::refusals().size(), 1U);
  EXPECT_EQ(PresentationLog::refusals()[0].controller, late->description());
}

TEST(ControllerLifecycle, PresentationChainAnswersFromEveryControllerOfTheContext) {
  UiEnvironment env;
  Scene s;
  s.window = makeKeyWindow(s.a);
  s.nav = NavigationController::make(s.b);
  s.a->present(s.nav, false);
  // After the push, both C and the navigation controller report A as presenter, and the top-most
  // controller is the presented navigation controller.
  s.nav->pushViewController(s.c, false);
  EXPECT_EQ(s.c->presentingViewController(), s.a);
  EXPECT_EQ(s.nav->presentingViewController(), s.a);
  EXPECT_EQ(s.a->presentedViewController(), s.nav);
  EXPECT_EQ(s.c->navigationController(), s.nav);
  EXPECT_EQ(s.nav->topViewController(), s.c);
  EXPECT_EQ(topMostController(*s.window), s.nav);
  // A child whose view is never shown presents from its parent's context.
  const auto hidden = std::make_shared<ViewController>();
  // hidden's view is never shown. Its sheet is presented with the navigation controller as
  // presenter and is reported as C's presented controller.
  s.c->addChild(hidden);
  const auto sheet = std::make_shared<ViewController>();
  hidden->present(sheet, false);
  EXPECT_EQ(sheet->presentingViewController(), s.nav);
  EXPECT_EQ(s.c->presentedViewController(), sheet);
}

// Every presentation of a window is reached from its root, in every context, and names the
// controller that asked for it until it is dismissed.
TEST(ControllerLifecycle, EveryPresentationIsVisitedWithTheControllerThatAskedForIt) {
  using Pairs = std::vector<std::pair<ViewControllerPtr, ViewControllerPtr>>;
  UiEnvironment env;
  Scene s;
  s.nav = NavigationController::make(s.b);
  s.window = makeKeyWindow(s.nav);
  const auto column = std::make_shared<ViewController>();
  s.b->addChild(column);
  s.b->view()->addSubview(column->view());
  column->didMove(s.b);
  // column defines its own context, so inColumn is presented there. sheet, asked for by B, goes to
  // the window's context, where the navigation controller presents it.
  column->setDefinesPresentationContext(true);
  const auto sheet = std::make_shared<ViewController>();
  const auto overSheet = std::make_shared<ViewController>();
  const auto inColumn = std::make_shared<ViewController>();
  s.b->present(sheet, false);  // in the window's context
  sheet->present(overSheet, false);
  column->present(inColumn, false);  // in the column's own
  Pairs visited;
  s.nav->forEachPresentation(
      [&](const ViewControllerPtr& presenter, const ViewControllerPtr& shown) {
        visited.emplace_back(presenter, shown);
      });
  // The window's context is visited first, along its chain, then the column's context.
  EXPECT_EQ(visited, (Pairs{{s.nav, sheet}, {sheet, overSheet}, {column, inColumn}}));
  // presentationSource keeps the controller that asked (B), while presentingViewController is the
  // context's controller.
  EXPECT_EQ(sheet->presentationSource(), s.b);
  EXPECT_EQ(sheet->presentingViewController(), s.nav);
  EXPECT_EQ(inColumn->presentationSource(), column);

  // Dismissing from the navigation controller clears both sources in its context. The column's
  // presentation stays.
  s.nav->dismiss(false);
  EXPECT_EQ(sheet->presentationSource(), nullptr);
  EXPECT_EQ(overSheet->presentationSource(), nullptr);
  EXPECT_EQ(inColumn->presentationSource(), column) << "another context";
}

TEST(ControllerLifecycle, MovingFlagsHoldDuringTheTransitionOnly) {
  UiEnvironment env;
  Scene s;
  inNavigation(s, {s.a, s.b});
  settle();
  // While the animated pop runs, B reports moving from its parent and still has its navigation
  // controller. Once the duration passes, both are cleared.
  s.nav->popViewController(true);
  EXPECT_TRUE(s.b->isMovingFromParent());
  EXPECT_EQ(s.b->navigationController(), s.nav);  // still in the middle of leaving
  advance(Transitions::duration());
  EXPECT_FALSE(s.b->isMovingFromParent());
  EXPECT_EQ(s.b->parent(), nullptr);

  // C's being-presented flag holds only until the transition's duration passes.
  s.a->present(s.c, true);
  EXPECT_TRUE(s.c->isBeingPresented());
  advance(Transitions::duration());
  EXPECT_FALSE(s.c->isBeingPresented());
}

TEST(ControllerLifecycle, ViewLoadsOnceOnFirstAccess) {
  UiEnvironment env;
  Scene s;
  EXPECT_FALSE(s.a->isViewLoaded());
  // The view loads on the first call only, so repeated access and loadViewIfNeeded leave a single
  // "A.load". The loaded view points back to A as its owner.
  s.a->view();
  s.a->view();
  s.a->loadViewIfNeeded();
  EXPECT_EQ(*s.log, CallLog{"A.load"});
  EXPECT_EQ(s.a->view()->owningController().get(), s.a.get());
}

}  // namespace
}  // namespace halvoran::ui::test_support
