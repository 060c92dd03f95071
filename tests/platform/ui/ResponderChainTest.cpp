#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/control/ActionResponder.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/control/TextField.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui::test_support {
namespace {

using Heard = std::vector<std::string>;

// Handles the actions it was told to, and writes every offer it gets as "<name>:<action>".
template <class Base>
class Handler : public Base, public ActionResponder {
 public:
  Handler(std::string name, std::vector<std::string> handles, std::shared_ptr<Heard> heard)
      : name_(std::move(name)), handles_(std::move(handles)), heard_(std::move(heard)) {}
  bool performAction(std::string_view action, Control&) override {
    heard_->push_back(name_ + ":" + std::string(action));
    return std::find(handles_.begin(), handles_.end(), action) != handles_.end();
  }

 private:
  std::string name_;
  std::vector<std::string> handles_;
  std::shared_ptr<Heard> heard_;
};

// A screen that handles "doneTapped", holding a panel that handles "panelAction" with a button and
// a text field in it, and a second panel (handling "panelAction" too) with a field of its own.
struct Chain {
  std::shared_ptr<Heard> heard = std::make_shared<Heard>();
  std::shared_ptr<Handler<ViewController>> screen =
      std::make_shared<Handler<ViewController>>("screen", Heard{"doneTapped"}, heard);
  std::shared_ptr<Handler<View>> panel =
      std::make_shared<Handler<View>>("panel", Heard{"panelAction"}, heard);
  std::shared_ptr<Handler<View>> other =
      std::make_shared<Handler<View>>("other", Heard{"panelAction"}, heard);
  std::shared_ptr<Button> button = std::make_shared<Button>();
  std::shared_ptr<TextField> field = std::make_shared<TextField>();
  std::shared_ptr<Window> window;

  Chain() {
    screen->view()->addSubview(panel);
    screen->view()->addSubview(other);
    panel->addSubview(button);
    other->addSubview(field);
    window = makeKeyWindow(screen);
  }
};

// An action with no target goes up from the sender (or the first responder) through views, the
// screen whose root view it reaches, and on to a presenter; the first that handles it ends the
// walk.
TEST(ResponderChain, NilTargetActionsReachTheFirstHandlerUpTheChain) {
  UiEnvironment env;
  {
    Chain c;
    c.button->addAction(std::string("doneTapped"), touchUpInside);
    c.button->sendActions(touchUpInside);
    EXPECT_EQ(*c.heard, (Heard{"panel:doneTapped", "screen:doneTapped"}));
  }
  {
    Chain c;
    c.button->addAction(std::string("panelAction"), touchUpInside);
    c.button->sendActions(touchUpInside);
    EXPECT_EQ(*c.heard, Heard{"panel:panelAction"});  // the screen is never asked
  }
  {
    Chain c;  // nobody handles it
    EXPECT_FALSE(sendActionToResponderChain("unknown", *c.button));
    EXPECT_EQ(*c.heard, (Heard{"panel:unknown", "screen:unknown"}));
  }
  {
    Chain c;  // with a first responder elsewhere, the walk starts there
    ASSERT_TRUE(c.field->becomeFirstResponder());
    EXPECT_TRUE(sendActionToResponderChain("panelAction", *c.button));
    EXPECT_EQ(*c.heard, Heard{"other:panelAction"});
    c.field->resignFirstResponder();
  }
  {
    Chain c;  // a presented screen's button reaches the presenter
    const auto sheet = std::make_shared<ViewController>();
    const auto sheetButton = std::make_shared<Button>();
    sheet->view()->addSubview(sheetButton);
    c.screen->present(sheet, false);
    settle();
    EXPECT_TRUE(sendActionToResponderChain("doneTapped", *sheetButton));
    EXPECT_EQ(*c.heard, Heard{"screen:doneTapped"});
  }
}

}  // namespace
}  // namespace halvoran::ui::test_support
