/*
 * Checks controls and bar button items through the test driver's tap, press and release. A tap
 * fires touchUpInside only when the button and its parent are enabled, shown and interactive, and
 * full transparency does not block it. A press highlights until release, and targets are held
 * weakly and can be removed. Button titles, colours and images fall back by state, and bar button
 * items run their target or closure only while enabled and while a weak target lives.
 */
#include <gtest/gtest.h>

#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/control/Button.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {

struct Counter {
  int taps = 0;
  void tapped() { ++taps; }
  // An enabled sender adds 1 and a disabled one adds 100, so a count of exactly 1 shows the action
  // ran once with an enabled sender.
  void tappedBy(Control& sender) { taps += sender.isEnabled() ? 1 : 100; }
};

TEST(Control, TapFiresOnlyWhenTheControlCanBeTouched) {
  struct Case {
    const char* what;
    void (*setup)(View& parent, Button& button);
    bool fires;
  } const cases[] = {
      {"plain", [](View&, Button&) {}, true},
      {"disabled", [](View&, Button& b) { b.setEnabled(false); }, false},
      {"hidden", [](View&, Button& b) { b.setHidden(true); }, false},
      {"not interactive", [](View&, Button& b) { b.setUserInteractionEnabled(false); }, false},
      {"parent hidden", [](View& p, Button&) { p.setHidden(true); }, false},
      {"parent not interactive", [](View& p, Button&) { p.setUserInteractionEnabled(false); },
       false},
      {"transparent still fires", [](View&, Button& b) { b.setAlpha(0); }, true},
  };
  for (const auto& c : cases) {
    auto parent = std::make_shared<View>();
    auto button = Button::make(ButtonType::system);
    parent->addSubview(button);
    auto counter = std::make_shared<Counter>();
    // The counter outlives the weak reference for the whole pass, so the action can reach it
    // whenever the tap fires.
    button->addTarget(std::weak_ptr(counter), &Counter::tapped, touchUpInside);
    c.setup(*parent, *button);
    EXPECT_EQ(test_support::tap(*button), c.fires) << c.what;
    EXPECT_EQ(counter->taps, c.fires ? 1 : 0) << c.what;
    // Whether or not it fired, a tap leaves the button unhighlighted.
    EXPECT_FALSE(button->isHighlighted()) << c.what;
  }
}

TEST(Control, PressHighlightsUntilReleaseAndReleaseOutsideDoesNotTap) {
  auto button = Button::make();
  int downs = 0, ups = 0, outs = 0;
  button->addAction([&](Control&) { ++downs; }, touchDown);
  button->addAction([&](Control&) { ++ups; }, touchUpInside);
  button->addAction([&](Control&) { ++outs; }, touchUpOutside);

  ASSERT_TRUE(test_support::press(*button));
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_EQ(button->state(), controlStateHighlighted);
  // Releasing outside fires touchUpOutside, not touchUpInside, and reports no tap. That leaves the
  // counts at one down, no up and one out.
  EXPECT_FALSE(test_support::release(*button, false));
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ((std::array{downs, ups, outs}), (std::array{1, 0, 1}));

  // Disabled during the press: the highlight goes, nothing fires.
  ASSERT_TRUE(test_support::press(*button));
  // Disabling mid-press drops the highlight, so the following release fires nothing. A second
  // release has no press to end and also returns false.
  button->setEnabled(false);
  EXPECT_FALSE(test_support::release(*button));
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(ups, 0);
  EXPECT_FALSE(test_support::release(*button));  // no press in progress
}

TEST(Control, TargetsAreHeldWeaklyAndCanBeRemoved) {
  auto button = Button::make();
  auto counter = std::make_shared<Counter>();
  auto other = std::make_shared<Counter>();
  button->addTarget(std::weak_ptr(counter), &Counter::tappedBy, touchUpInside);
  button->addTarget(std::weak_ptr(other), &Counter::tapped, touchUpInside);
  ASSERT_TRUE(test_support::tap(*button));
  EXPECT_EQ(counter->taps, 1);
  // removeTarget matches by raw pointer and event. After the first tap each counter had 1, and
  // only counter's action remains.
  button->removeTarget(other.get(), touchUpInside);
  EXPECT_EQ(button->actionCount(touchUpInside), 1U);
  counter.reset();
  // counter is gone, so its weak target cannot be reached. other was removed, so it stays at 1.
  EXPECT_TRUE(test_support::tap(*button));  // the tap happens; the released target hears nothing
  EXPECT_EQ(other->taps, 1);
}

TEST(Button, StateValuesFallBackToNormal) {
  auto button = Button::make(ButtonType::system);
  // Titles exist for normal and disabled only. Disabled shows "Sending", while selected falls back
  // to "Send" but shows the image set for selected.
  button->setTitle("Send", controlStateNormal);
  button->setTitle("Sending", controlStateDisabled);
  button->setTitleColor(Color::white(), controlStateHighlighted);
  const auto image = Image::systemNamed("xmark");
  button->setImage(image, controlStateSelected);

  EXPECT_EQ(button->titleLabel()->text(), "Send");
  button->setEnabled(false);
  EXPECT_EQ(button->titleLabel()->text(), "Sending");
  button->setEnabled(true);
  button->setSelected(true);
  EXPECT_EQ(button->currentTitle(), "Send");
  EXPECT_EQ(button->imageView()->image(), image);
  // An unset normal title colour on a system button reads as its tint colour. A button from plain
  // make() has none.
  EXPECT_EQ(button->titleColor(controlStateNormal), button->tintColor());
  EXPECT_EQ(button->titleColor(controlStateHighlighted), Color::white());
  EXPECT_FALSE(Button::make()->titleColor(controlStateNormal));
}

TEST(Button, AttributedTitleWinsOverPlainTitle) {
  auto button = Button::make();
  button->setTitle("plain", controlStateNormal);
  TextAttributes kerned;
  kerned.kern = 1;
  // The attributed title replaces the plain one in the label and marks the label as attributed.
  button->setAttributedTitle(AttributedString("FANCY", kerned), controlStateNormal);
  EXPECT_EQ(button->titleLabel()->text(), "FANCY");
  EXPECT_TRUE(button->titleLabel()->hasAttributedText());
}

TEST(BarButtonItem, TapRunsTheActionOnlyWhenEnabledAndTheTargetLives) {
  auto counter = std::make_shared<Counter>();
  BarButtonItem done(BarButtonSystemItem::done);
  EXPECT_EQ(done.style(), BarButtonItemStyle::done);
  // Without an action, tap reports false. Afterwards it reports true only while the item is
  // enabled and the weak target still lives.
  EXPECT_FALSE(test_support::tap(done));  // no action yet
  done.setAction(std::weak_ptr(counter), &Counter::tapped);
  EXPECT_EQ(done.target(), counter.get());
  EXPECT_TRUE(test_support::tap(done));
  done.setEnabled(false);
  EXPECT_FALSE(test_support::tap(done));
  done.setEnabled(true);
  counter.reset();
  EXPECT_FALSE(test_support::tap(done));

  int closures = 0;
  BarButtonItem close(std::string("Close"), BarButtonItemStyle::plain);
  // A closure action needs no target and receives the item itself.
  close.setAction([&](BarButtonItem&) { ++closures; });
  EXPECT_TRUE(test_support::tap(close));
  EXPECT_EQ(closures, 1);
  EXPECT_EQ(close.title(), "Close");
}

}  // namespace
}  // namespace halvoran::ui
