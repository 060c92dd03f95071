#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/TransitionCoordinator.h"
#include "platform/ui/controller/Transitions.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace size_transition_test {

using Log = std::vector<std::string>;

// Writes what it hears of a size change, and hands the coordinator two blocks that do the same.
class SizeListener final : public ViewController {
 public:
  SizeListener(std::string name, std::shared_ptr<Log> log)
      : name_(std::move(name)), log_(std::move(log)) {}

  void viewWillTransition(Size size,
                          const std::shared_ptr<TransitionCoordinator>& coordinator) override {
    log_->push_back(name_ + ".will " + std::to_string(static_cast<int>(size.width)) + "x" +
                    std::to_string(static_cast<int>(size.height)));
    const auto log = log_;
    const auto name = name_;
    coordinator->animateAlongside(
        [log, name] {
          log->push_back(name + ".alongside screen " +
                         std::to_string(static_cast<int>(Screen::main().bounds().width())));
        },
        [log, name] { log->push_back(name + ".done"); });
  }

 private:
  std::string name_;
  std::shared_ptr<Log> log_;
};

// A root, its child and the controller it presents all hear of the change before it happens;
// the blocks run with it, the completions when its time is up, each in the order given.
TEST(SizeTransition, EveryControllerHearsTheNewSizeThenTheBlocksRunInOrder) {
  for (const bool animated : {true, false}) {
    SCOPED_TRACE(animated ? "animated" : "without animations");
    const test_support::UiEnvironment env;
    Transitions::setAnimationsEnabled(animated);
    const auto log = std::make_shared<Log>();
    const auto root = std::make_shared<SizeListener>("root", log);
    const auto child = std::make_shared<SizeListener>("child", log);
    const auto presented = std::make_shared<SizeListener>("presented", log);
    root->addChild(child);
    root->view()->addSubview(child->view());
    child->didMove(root);
    const auto window = test_support::makeKeyWindow(root);
    root->present(presented, false);
    test_support::settle();
    log->clear();

    test_support::transitionToSize({812, 375});

    Log expected = {"root.will 812x375",          "child.will 812x375",
                    "presented.will 812x375",     "root.alongside screen 812",
                    "child.alongside screen 812", "presented.alongside screen 812"};
    EXPECT_EQ(window->frame().size, (Size{812, 375}));
    if (animated) {
      EXPECT_EQ(*log, expected) << "nothing completes before the transition time";
      test_support::advance(Transitions::duration() / 2);
      EXPECT_EQ(*log, expected);
      test_support::advance(Transitions::duration());
    }
    expected.insert(expected.end(), {"root.done", "child.done", "presented.done"});
    EXPECT_EQ(*log, expected);
  }
}

}  // namespace size_transition_test
}  // namespace halvoran::ui
