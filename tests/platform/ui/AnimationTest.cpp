#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/animation/Animator.h"
#include "platform/ui/view/View.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui::test_support {
namespace {

struct Outcome {
  std::optional<bool> finished;
  View::AnimationCompletion record() {
    return [this](bool f) { finished = f; };
  }
};

TEST(Animation, CompletionTiming) {
  UiEnvironment env;
  const auto view = std::make_shared<View>();
  Outcome basic, spring, delayed, zero;
  View::animate(
      0.3, [&] { view->setAlpha(0); }, basic.record());
  View::animate(
      0.4, 0, 0.7, 0, animationBeginFromCurrentState,
      [&] { view->setTransform(AffineTransform::scale(2, 2)); }, spring.record());
  View::animate(
      0.15, 0.1, animationCurveEaseIn, [] {}, delayed.record());
  View::animate(
      0, [&] { view->setBackgroundColor(Color::systemRed()); }, zero.record());
  EXPECT_EQ(view->alpha(), 0);  // the block ran at once
  EXPECT_FALSE(zero.finished);
  pump();  // the next main-queue turn
  EXPECT_EQ(zero.finished, true);
  advance(0.2);
  EXPECT_FALSE(delayed.finished);
  advance(0.06);
  EXPECT_EQ(delayed.finished, true);  // delay + duration = 0.25
  EXPECT_FALSE(basic.finished);
  advance(0.05);
  EXPECT_EQ(basic.finished, true);
  EXPECT_FALSE(spring.finished);
  advance(0.1);
  EXPECT_EQ(spring.finished, true);
  const auto records = Animator::records();
  ASSERT_EQ(records.size(), 4U);
  EXPECT_EQ(records[1].kind, AnimationRecord::Kind::spring);
  EXPECT_EQ(records[1].damping, 0.7);
  EXPECT_EQ(records[0].changes, std::vector<std::string>{"View.alpha"});
}

TEST(Animation, CancelledAnimationsFinishFalse) {
  struct Case {
    const char* name;
    std::function<void(View& parent, View& child)> cancel;
    bool finished;
  };
  const Case cases[] = {
      {"a later animation of the same property",
       [](View&, View& child) { View::animate(0.2, [&] { child.setAlpha(1); }); }, false},
      {"a later animation of another property",
       [](View&, View& child) { View::animate(0.2, [&] {
                                  child.setCenter({5, 5});
                                }); }, true},
      {"the view leaves its hierarchy", [](View&, View& child) { child.removeFromSuperview(); },
       false},
      {"the parent leaves its hierarchy", [](View& parent, View&) { parent.removeFromSuperview(); },
       false},
      {"the test cancels", [](View&, View&) { Animator::cancelAll(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiEnvironment env;
    const auto root = std::make_shared<View>();
    const auto parent = std::make_shared<View>();
    const auto child = std::make_shared<View>();
    root->addSubview(parent);
    parent->addSubview(child);
    Outcome outcome;
    View::animate(
        0.3, [&] { child->setAlpha(0.5); }, outcome.record());
    advance(0.1);
    c.cancel(*parent, *child);
    advance(0.5);
    EXPECT_EQ(outcome.finished, c.finished);
  }
}

// A row whose layout pass places its label, as a table cell does, `top` below its own top.
class LaidOutRow final : public View {
 public:
  LaidOutRow() : label(std::make_shared<View>()) {}
  void layoutSubviews() override { label->setFrame({8, top, bounds().width() - 16, 20}); }
  std::shared_ptr<View> label;
  CGFloat top = 4;
};

// A block that fades one view and lays out its whole hierarchy: a view that leaves takes only its
// own animations with it, and a view the block merely laid out takes none, whatever its own layout
// pass set.
TEST(Animation, ALeavingViewEndsOnlyTheAnimationsOfItsOwnSubtree) {
  struct Case {
    const char* name;
    std::function<void(View& faded, View& laidOut, View& row)> remove;
    bool finished;
  };
  const Case cases[] = {
      {"a row the block only laid out", [](View&, View&, View& row) { row.removeFromSuperview(); },
       true},
      {"the list holding such rows", [](View&, View& list, View&) { list.removeFromSuperview(); },
       true},
      {"the faded view", [](View& faded, View&, View&) { faded.removeFromSuperview(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiEnvironment env;
    const auto root = std::make_shared<View>();
    const auto faded = std::make_shared<View>();
    const auto list = std::make_shared<View>();
    const auto row = std::make_shared<LaidOutRow>();
    root->addSubview(faded);
    root->addSubview(list);
    list->addSubview(row);
    row->addSubview(row->label);
    row->setNeedsLayout();
    Outcome outcome;
    View::animate(
        0.4,
        [&] {
          faded->setAlpha(0);
          root->layoutIfNeeded();
        },
        outcome.record());
    advance(0.1);
    c.remove(*faded, *list, *row);
    advance(0.5);
    EXPECT_EQ(outcome.finished, c.finished);
  }
}

// A block takes over an animation only where both change the same property themselves. What a
// layout pass sets (the keyboard lifting the whole screen, a panel springing open) holds nothing
// of a block, so it takes over neither a fade nor a slide made by laying a view out anew.
TEST(Animation, OnlyAPropertyBothBlocksChangeThemselvesIsTakenOver) {
  struct Fixture {
    std::shared_ptr<View> root = std::make_shared<View>();
    std::shared_ptr<View> faded = std::make_shared<View>();
    std::shared_ptr<LaidOutRow> row = std::make_shared<LaidOutRow>();
    Fixture() {
      root->addSubview(faded);
      root->addSubview(row);
      row->addSubview(row->label);
    }
    void layOutAgain(CGFloat top) const {
      row->top = top;
      row->setNeedsLayout();
      root->setNeedsLayout();
      root->layoutIfNeeded();
    }
  };
  struct First {
    const char* name;
    std::function<void(const Fixture&)> run;
    bool fades;
  };
  const First first[] = {
      {"a fade that lays the screen out",
       [](const Fixture& f) {
         f.faded->setAlpha(0);
         f.layOutAgain(4);
       },
       true},
      {"a slide made by layout alone", [](const Fixture& f) { f.layOutAgain(-100); }, false},
  };
  struct Later {
    const char* name;
    std::function<void(const Fixture&)> run;
    bool takesTheFadeOver;
  };
  const Later later[] = {
      {"a layout of the same screen", [](const Fixture& f) { f.layOutAgain(-100); }, false},
      {"a layout moving the same label", [](const Fixture& f) { f.layOutAgain(30); }, false},
      {"a fade of another view", [](const Fixture& f) { f.row->setAlpha(0.5); }, false},
      {"a fade of the same view", [](const Fixture& f) { f.faded->setAlpha(1); }, true},
  };
  for (const auto& a : first) {
    for (const auto& b : later) {
      SCOPED_TRACE(std::string(a.name) + ", then " + b.name);
      UiEnvironment env;
      const Fixture f;
      Outcome outcome;
      View::animate(
          0.4, 0, 0.7, 0, animationOptionNone, [&] { a.run(f); }, outcome.record());
      advance(0.1);
      View::animate(0.25, [&] { b.run(f); });
      advance(0.5);
      EXPECT_EQ(outcome.finished, !(a.fades && b.takesTheFadeOver));
    }
  }
}

// A row whose layout pass fades its label out, as a cell may on being placed.
class FadingRow final : public View {
 public:
  FadingRow() : label(std::make_shared<View>()) {}
  void layoutSubviews() override {
    View::animate(
        0.3, [this] { label->setAlpha(0); }, fade.record());
  }
  std::shared_ptr<View> label;
  Outcome fade;
};

// A block's own changes are its own wherever it starts, even inside a layout pass (itself maybe
// inside another block): the view it fades leaving ends it, and a later fade takes it over.
TEST(Animation, ABlockBegunInsideALayoutPassOwnsItsChanges) {
  struct Case {
    const char* name;
    std::function<void(FadingRow& row)> meanwhile;
    bool finished;
  };
  const Case cases[] = {
      {"nothing", [](FadingRow&) {}, true},
      {"the faded label leaves", [](FadingRow& row) { row.label->removeFromSuperview(); }, false},
      {"a later fade of the label",
       [](FadingRow& row) { View::animate(0.2, [&] { row.label->setAlpha(1); }); }, false},
  };
  for (const bool insideABlock : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (insideABlock ? ", laid out inside a block" : ""));
      UiEnvironment env;
      const auto root = std::make_shared<View>();
      const auto row = std::make_shared<FadingRow>();
      root->addSubview(row);
      row->addSubview(row->label);
      row->setNeedsLayout();
      if (insideABlock) {
        View::animate(0.25, [&] { root->layoutIfNeeded(); });
      } else {
        root->layoutIfNeeded();
      }
      ASSERT_EQ(row->label->alpha(), 0);
      advance(0.1);
      c.meanwhile(*row);
      advance(0.5);
      EXPECT_EQ(row->fade.finished, c.finished);
    }
  }
}

TEST(Animation, RepeatingKeyframesNeverFinishAndAreRecorded) {
  UiEnvironment env;
  const auto view = std::make_shared<View>();
  Outcome outcome;
  View::animateKeyframes(
      6.0, 0, animationRepeat,
      [&] {
        View::addKeyframe(0, 0.5, [&] { view->setAlpha(0.2); });
        View::addKeyframe(0.5, 0.5, [&] { view->setAlpha(1); });
      },
      outcome.record());
  advance(60);
  EXPECT_FALSE(outcome.finished);
  const auto record = Animator::records().at(0);
  EXPECT_EQ(record.keyframes, (std::vector<Keyframe>{{0, 0.5}, {0.5, 0.5}}));
  EXPECT_EQ(record.outcome, AnimationRecord::Outcome::pending);
}

// A screen may animate on every published state for a whole session: the log keeps nothing unless
// it is read, and at most its bound when it is, and every animation still completes.
TEST(Animation, RecordsAreKeptOnlyWhileReadAndBounded) {
  UiEnvironment env;
  const auto view = std::make_shared<View>();
  const auto animateMany = [&](std::size_t count) {
    std::size_t completed = 0;
    for (std::size_t i = 0; i < count; ++i) {
      View::animate(
          0.01, [&] { view->setAlpha(i % 2 == 0 ? 0 : 1); }, [&](bool) { ++completed; });
    }
    advance(1);
    return completed;
  };
  const auto extra = std::size_t{10};
  EXPECT_EQ(animateMany(Animator::kMaxRecords + extra), Animator::kMaxRecords + extra);
  auto records = Animator::records();
  ASSERT_EQ(records.size(), Animator::kMaxRecords);
  EXPECT_EQ(records.front().id + Animator::kMaxRecords - 1, records.back().id) << "the latest";
  EXPECT_EQ(records.back().outcome, AnimationRecord::Outcome::finished);

  Animator::setRecording(false);
  EXPECT_TRUE(Animator::records().empty());
  EXPECT_EQ(animateMany(5), 5U);
  EXPECT_TRUE(Animator::records().empty());
  EXPECT_EQ(Animator::pendingCount(), 0U);
}

TEST(Animation, LayerTransitionsAreRecordsUnderTheirKey) {
  View view;
  view.layer().add(LayerAnimation::fade(0.2), "fade");
  view.layer().add(LayerAnimation::fade(0.3), "fade");
  ASSERT_NE(view.layer().animation("fade"), nullptr);
  EXPECT_EQ(view.layer().animation("fade")->duration, 0.3);
  EXPECT_EQ(view.layer().animations.size(), 1U);
  view.layer().removeAllAnimations();
  EXPECT_EQ(view.layer().animation("fade"), nullptr);
}

}  // namespace
}  // namespace halvoran::ui::test_support
