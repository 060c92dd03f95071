/*
 * Tests when trait-change callbacks fire in a tree of window, root, child and leaf, where the root
 * is owned by a controller. Every recording object appends to the one shared log held by the Tree.
 * Comparing that log with an expected list checks two things at once: which objects were told, and
 * in what order. Each case gets a fresh UiEnvironment and Tree, so no case inherits another's
 * style or overrides. An override decides what its own subtree sees, and a change it hides
 * produces no view callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/view/View.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {
namespace trait_change_test {

using Log = std::vector<std::string>;

// Records each callback with the style it saw as current and the one it saw before.
class RecordingView final : public View {
 public:
  RecordingView(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
  // Logs "name:before->after", where after is the style current during the callback; for example,
  // a switch to dark gives "root:light->dark".
  void traitCollectionDidChange(const std::optional<TraitCollection>& previous) override {
    log_.push_back(name_ + ":" + std::string(name(previous->userInterfaceStyle)) + "->" +
                   std::string(name(TraitCollection::current().userInterfaceStyle)));
  }

 private:
  std::string name_;
  Log& log_;
};

// Returns an empty TraitCollection as its own traits and logs only the style that is current while
// it is notified, so its entries read "controller->dark" with no before part.
class RecordingController final : public TraitEnvironment {
 public:
  explicit RecordingController(Log& log) : log_(log) {}
  TraitCollection traitCollection() const override { return {}; }
  void traitCollectionDidChange(const std::optional<TraitCollection>&) override {
    log_.push_back("controller->" +
                   std::string(name(TraitCollection::current().userInterfaceStyle)));
  }
  // Tree points this at the root. The lock in the override hook fails once the root is gone, and
  // then a controller override updates no views.
  std::weak_ptr<View> view;

 protected:
  // Pushes the controller's new override down through its view, which is how the "controller
  // override" case gets root, child and leaf entries after the controller's own.
  void overrideUserInterfaceStyleDidChange() override {
    if (const auto v = view.lock()) v->updateTraits();
  }

 private:
  Log& log_;
};

struct Tree {
  Log log;
  std::shared_ptr<Window> window = Window::make();
  std::shared_ptr<RecordingController> controller = std::make_shared<RecordingController>(log);
  std::shared_ptr<RecordingView> root = std::make_shared<RecordingView>("root", log);
  std::shared_ptr<RecordingView> child = std::make_shared<RecordingView>("child", log);
  std::shared_ptr<RecordingView> leaf = std::make_shared<RecordingView>("leaf", log);

  // Builds window → root → child → leaf with the controller owning the root, which is why expected
  // logs list the controller before the root and parents before children.
  Tree() {
    root->setOwningController(controller);
    controller->view = root;
    window->addSubview(root);
    root->addSubview(child);
    child->addSubview(leaf);
  }
};

// Each case is an action on a fresh tree plus the exact log it must produce; an empty expected log
// means no callback at all.
TEST(TraitChange, CallbacksRunOncePerRealChangeParentsFirst) {
  struct Case {
    const char* what;
    void (*act)(Tree&);
    Log expected;
  } const cases[] = {
      {"system style changes",
       [](Tree&) { test_support::setStyle(UserInterfaceStyle::dark); },
       {"controller->dark", "root:light->dark", "child:light->dark", "leaf:light->dark"}},
      {"same style again", [](Tree&) { test_support::setStyle(UserInterfaceStyle::light); }, {}},
      {"text size changes",
       [](Tree&) { test_support::setContentSizeCategory(ContentSizeCategory::extraLarge); },
       {"controller->light", "root:light->light", "child:light->light", "leaf:light->light"}},
      {"controller override",
       [](Tree& t) { t.controller->setOverrideUserInterfaceStyle(UserInterfaceStyle::dark); },
       {"controller->dark", "root:light->dark", "child:light->dark", "leaf:light->dark"}},
      {"view override reaches its subtree only",
       [](Tree& t) { t.child->setOverrideUserInterfaceStyle(UserInterfaceStyle::dark); },
       {"child:light->dark", "leaf:light->dark"}},
      {"an override hides the system change",
       [](Tree& t) {
         // The light override on the root hides the later dark system style from the whole view
         // tree, yet the controller above it still logs the change.
         t.root->setOverrideUserInterfaceStyle(UserInterfaceStyle::light);
         test_support::setStyle(UserInterfaceStyle::dark);
       },
       {"controller->dark"}},
      {"an override equal to the system style changes nothing",
       [](Tree& t) { t.child->setOverrideUserInterfaceStyle(UserInterfaceStyle::light); },
       {}},
  };
  // Building env before tree in every pass means each case starts from the light system style,
  // which is what "same style again" relies on to expect nothing.
  for (const auto& c : cases) {
    const test_support::UiEnvironment env;
    Tree tree;
    c.act(tree);
    EXPECT_EQ(tree.log, c.expected) << c.what;
  }
}

// Reparenting runs callbacks only for the moved subtree (child and leaf); the root they left is
// not told.
TEST(TraitChange, MovingIntoADarkSubtreeNotifiesTheMovedViews) {
  const test_support::UiEnvironment env;
  Tree tree;
  Log other;
  auto dark = std::make_shared<View>();
  dark->setOverrideUserInterfaceStyle(UserInterfaceStyle::dark);
  tree.window->addSubview(dark);
  dark->addSubview(tree.child);
  EXPECT_EQ(tree.log, (Log{"child:light->dark", "leaf:light->dark"}));
  tree.log.clear();
  // Unlike a view that never had a window, a view leaving one does get callbacks as it falls back
  // from dark to light.
  tree.child->removeFromSuperview();  // outside a window: the screen's traits
  EXPECT_EQ(tree.log, (Log{"child:dark->light", "leaf:dark->light"}));
}

// A view that was never in a window reads the screen's style on demand, so a system change reaches
// it without any callback.
TEST(TraitChange, ViewsOutsideAWindowTakeTheScreensTraitsWithoutCallbacks) {
  const test_support::UiEnvironment env;
  Log log;
  auto loose = std::make_shared<RecordingView>("loose", log);
  test_support::setStyle(UserInterfaceStyle::dark);
  EXPECT_EQ(loose->traitCollection().userInterfaceStyle, UserInterfaceStyle::dark);
  EXPECT_TRUE(log.empty());
}

}  // namespace trait_change_test
}  // namespace
}  // namespace halvoran::ui
