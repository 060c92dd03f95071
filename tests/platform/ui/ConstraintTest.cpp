/*
 * Checks layout constraint bookkeeping on a small view tree. Activation installs a constraint on
 * the closest common ancestor of the views it relates. It is refused and logged as a fault when
 * there is none. Removing a view drops only the constraints that cross out of its subtree.
 * Constants and priorities are edited in place, and whole sets can be switched or replaced. A
 * capturing log sink and a ConstraintLog event counter check the side effects, while descriptions
 * and tree dumps check the wording.
 */
#include <gtest/gtest.h>

#include "platform/foundation/LogSink.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/View.h"
#include "support/Layers.h"
#include "support/ui/TreeDump.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {

using Event = LayoutConstraint::Event;

// Keeps every record in arrival order so the test can count them and read their severity.
class CapturingSink final : public platform::LogSink {
 public:
  void write(const platform::LogRecord& record) override { records.push_back(record); }
  std::vector<platform::LogRecord> records;
};

// container
//   ├── a
//   │    └── inner
//   └── b
struct Tree {
  // Each Tree builds fresh views, and their identifiers give names such as "View#a" in
  // descriptions.
  std::shared_ptr<View> container = std::make_shared<View>();
  std::shared_ptr<View> a = std::make_shared<View>();
  std::shared_ptr<View> inner = std::make_shared<View>();
  std::shared_ptr<View> b = std::make_shared<View>();
  Tree() {
    container->addSubview(a);
    a->addSubview(inner);
    container->addSubview(b);
    a->setAccessibilityIdentifier("a");
    b->setAccessibilityIdentifier("b");
    inner->setAccessibilityIdentifier("inner");
  }
};

TEST(Constraint, ActivationInstallsOnTheClosestCommonAncestor) {
  Tree t;
  // Hosts follow the closest common ancestor. Siblings meet at container, inner and its uncle b
  // also meet at container, and a child and its parent meet at the parent. A constant size
  // involves one view and stays on it. The parent's safe-area guide counts as the parent, so it
  // lands on a.
  struct Case {
    const char* what;
    ConstraintPtr constraint;
    View* host;
  } const cases[] = {
      {"siblings", t.a->leadingAnchor().constraintEqualTo(t.b->trailingAnchor(), 8),
       t.container.get()},
      {"cousin and uncle", t.inner->topAnchor().constraintEqualTo(t.b->bottomAnchor()),
       t.container.get()},
      {"child and parent", t.inner->centerXAnchor().constraintEqualTo(t.a->centerXAnchor()),
       t.a.get()},
      {"own size", t.inner->widthAnchor().constraintEqualToConstant(40), t.inner.get()},
      {"guide of the parent",
       t.inner->bottomAnchor().constraintEqualTo(t.a->safeAreaLayoutGuide()->bottomAnchor()),
       t.a.get()},
      {"multiplier", t.b->widthAnchor().constraintEqualTo(t.a->widthAnchor(), Multiplier{0.4}),
       t.container.get()},
  };
  for (const auto& c : cases) {
    // All cases share one tree, so earlier constraints stay installed while later ones are
    // checked.
    EXPECT_TRUE(c.constraint->setActive(true)) << c.what;
    EXPECT_EQ(c.constraint->installedOn().get(), c.host) << c.what;
    const auto& installed = c.host->constraints();
    EXPECT_NE(std::find(installed.begin(), installed.end(), c.constraint), installed.end())
        << c.what;
  }
  // A constant prints as a trailing "+ 8" and a multiplier as a leading "0.4 *".
  EXPECT_EQ(cases[0].constraint->description(), "View#a.leading == View#b.trailing + 8");
  EXPECT_EQ(cases[5].constraint->description(), "View#b.width == 0.4 * View#a.width");
}

TEST(Constraint, ActivationWithoutACommonAncestorIsRefusedLoudly) {
  const test_support::ConstraintLog log;
  const auto sink = std::make_shared<CapturingSink>();
  // setLogSink returns the sink it replaced. That sink is put back right after the activation, so
  // only that call's records are captured.
  const auto previous = platform::setLogSink(sink);
  Tree t;
  const auto stranger = std::make_shared<View>();
  const auto c = t.a->topAnchor().constraintEqualTo(stranger->topAnchor());
  // The activation fails as a whole: c stays inactive and container gets nothing. The
  // ConstraintLog counts one refusal, and the sink receives exactly one record, of fault severity.
  EXPECT_FALSE(LayoutConstraint::activate({c}));
  platform::setLogSink(previous);
  EXPECT_FALSE(c->isActive());
  EXPECT_TRUE(t.container->constraints().empty());
  EXPECT_EQ(log.count(Event::refused), 1U);
  ASSERT_EQ(sink->records.size(), 1U);
  EXPECT_EQ(sink->records[0].severity, platform::LogSeverity::fault);
}

TEST(Constraint, RemovingAViewDropsOnlyTheConstraintsThatLeaveIt) {
  Tree t;
  const auto crossing = t.inner->topAnchor().constraintEqualTo(t.b->bottomAnchor());
  const auto toParent = t.a->leadingAnchor().constraintEqualTo(t.container->leadingAnchor());
  const auto inside = t.inner->leadingAnchor().constraintEqualTo(t.a->leadingAnchor());
  const auto own = t.a->heightAnchor().constraintEqualToConstant(10);
  const auto unrelated = t.b->widthAnchor().constraintEqualTo(t.container->widthAnchor());
  ASSERT_TRUE(LayoutConstraint::activate({crossing, toParent, inside, own, unrelated}));

  // After a leaves container, crossing (inner to b) and toParent (a to container) span the cut and
  // are deactivated. inside and own lie wholly within a's subtree and stay. unrelated, between b
  // and container, stays and is all that container still holds.
  t.a->removeFromSuperview();

  EXPECT_FALSE(crossing->isActive());
  EXPECT_FALSE(toParent->isActive());
  EXPECT_TRUE(inside->isActive());
  EXPECT_TRUE(own->isActive());
  EXPECT_TRUE(unrelated->isActive());
  EXPECT_EQ(t.container->constraints(), (std::vector<ConstraintPtr>{unrelated}));
}

TEST(Constraint, ConstantsAndPrioritiesChangeInPlaceAndPairsSwitch) {
  const test_support::ConstraintLog log;
  Tree t;
  const auto narrow = t.a->widthAnchor().constraintEqualToConstant(40);
  const auto wide = t.a->widthAnchor().constraintEqualToConstant(65);
  narrow->setActive(true);
  // The edits change the installed object itself: a still holds the same narrow, whose description
  // now reads "== 50 @999".
  narrow->setConstant(50);
  narrow->setPriority({999});
  EXPECT_EQ(t.a->constraints(), (std::vector<ConstraintPtr>{narrow}));
  EXPECT_EQ(narrow->description(), "View#a.width == 50 @999");

  // Deactivating the old constraint before activating the new one leaves only wide on width. The
  // log counts two activations, narrow and wide, and one deactivation.
  narrow->setActive(false);
  wide->setActive(true);
  EXPECT_EQ(test_support::constraintsOf(*t.a, LayoutAttribute::width),
            (std::vector<ConstraintPtr>{wide}));
  EXPECT_EQ(log.count(Event::activated), 2U);
  EXPECT_EQ(log.count(Event::deactivated), 1U);
  // Activating an active constraint again installs nothing new.
  EXPECT_TRUE(wide->setActive(true));
  EXPECT_EQ(t.a->constraints().size(), 1U);
}

TEST(Constraint, RemoveAndRemakeReplacesTheContainersConstraints) {
  Tree t;
  t.container->addConstraints({t.a->topAnchor().constraintEqualTo(t.container->topAnchor()),
                               t.b->topAnchor().constraintEqualTo(t.a->bottomAnchor())});
  // Every constraint the container holds is removed, so the dump shows only the one added after.
  t.container->removeConstraints(t.container->constraints());
  EXPECT_TRUE(t.container->constraints().empty());
  t.container->addConstraint(t.b->topAnchor().constraintEqualTo(t.container->topAnchor(), 4));
  // The dump lists a view's installed constraints as "|" lines before its subviews. The container
  // has no identifier, so it prints as plain "View".
  const std::string dump = test_support::dumpViewTree(*t.container, {.constraints = true});
  EXPECT_EQ(dump,
            "View\n"
            "  | View#b.top == View.top + 4\n"
            "  View#a\n"
            "    View#inner\n"
            "  View#b\n");
}

TEST(Constraint, ScrollViewGuidesBelongToTheScrollView) {
  auto scroll = std::make_shared<ScrollView>();
  auto content = std::make_shared<View>();
  scroll->addSubview(content);
  // The frame guide belongs to the scroll view, so a constraint between its subview and that guide
  // meets at the scroll view and is installed there.
  const auto c =
      content->widthAnchor().constraintEqualTo(scroll->frameLayoutGuide()->widthAnchor());
  ASSERT_TRUE(c->setActive(true));
  EXPECT_EQ(c->installedOn(), scroll);
  EXPECT_EQ(c->description(), "View.width == ScrollView.frame.width");
}

}  // namespace
}  // namespace halvoran::ui
