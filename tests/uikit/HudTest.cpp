/*
 * Drives the shared HLVHud on virtual time against a key window. It checks the show, dismiss and
 * remove state machine, the appear and fade animations, when haptics fire, layout by status text,
 * keyboard avoidance, the themed wrappers, the core port and the thread rule for settings. Calls
 * such as show only queue work: pump runs that work, and advance moves the clock so timers and
 * animations finish. The fixture resets the shared HUD before and after each test. state()
 * condenses alpha, fading, window attachment, observer count and a pending hide into one string
 * that the expectations compare against.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/effects/EffectPorts.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/app/FeedbackGenerator.h"
#include "platform/ui/app/Keyboard.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/app/UiThread.h"
#include "platform/ui/control/ActivityIndicator.h"
#include "platform/ui/navigation/Toolbar.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/LayerAnimation.h"
#include "platform/ui/view/ShapeLayer.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "uikit/hud/HLVHud.h"
#include "uikit/hud/ProgressView.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {
namespace {

using ui::test_support::advance;
using ui::test_support::pump;
using Haptic = HLVHud::Haptic;
using Feedback = ui::NotificationFeedbackGenerator;

class HudTest : public ::testing::Test {
 protected:
  HudTest() {
    HLVHud::resetShared();
    window_->makeKeyAndVisible();
  }
  ~HudTest() override { HLVHud::resetShared(); }

  static HLVHud& hud() { return HLVHud::shared(); }
  // Dereferences the toolbar box, so call it only after a show has been pumped.
  static ui::Toolbar& box() { return *hud().toolbarHUD(); }

  // "hidden", "shown" or "fading", with " timer" while an auto-hide is pending; a hidden HUD
  // that still holds views or observers, or a shown one outside the window, says so.
  std::string state() const {
    // Counts every observer in the default centre, so an observer registered by anything else
    // would skew both checks below.
    const auto observers = ui::NotificationCenter::defaultCenter().observerCount();
    std::string out;
    if (hud().alpha() == 0) {
      out = "hidden";
      if (hud().viewBackground() || hud().toolbarHUD()) out += " with views";
      if (observers != 0) out += " observing";
    } else {
      out = hud().isFadingOut() ? "fading" : "shown";
      if (!hud().viewBackground() || hud().viewBackground()->superview() != window_) {
        out += " detached";
      }
      // A shown HUD is expected to hold five observers. Any other count is appended so that a
      // mismatch shows the number.
      if (observers != 5) out += " observers:" + std::to_string(observers);
    }
    if (hud().hasPendingHide()) out += " timer";
    return out;
  }

  const ui::test_support::UiEnvironment env_;
  std::shared_ptr<ui::Window> window_ = ui::Window::make();
};

// Every state against every event, on virtual time. "shown" starts from an auto-hiding success
// (its timer due 5 s after the show), "fading" from that and a dismiss 0.2 s later.
TEST_F(HudTest, StateTableOnVirtualTime) {
  // "timer fires" advances 4.8 s, which, after the setup's 0.2 s, brings the 5 s auto-hide due.
  // "fade ends" advances 0.15 s, the length of the fade.
  const std::map<std::string, std::function<void()>> events = {
      {"show", [] { HLVHud::show("Loading", true, Haptic::warning); }},
      {"auto-hiding show", [] { HLVHud::showSucceed("Saved", true, 5.0); }},
      {"dismiss", [] { HLVHud::dismiss(); }},
      {"remove", [] { HLVHud::remove(); }},
      {"timer fires", [] { advance(4.8); }},
      {"fade ends", [] { advance(0.15); }},
  };
  struct Row {
    std::string from, event, next, later, haptic;
  };
  // The columns are the starting state, the event, the state just after pump, the state after a
  // further 0.3 s, and when the single haptic fired.
  const std::vector<Row> rows = {
      {"hidden", "show", "shown", "shown", "after appear"},
      {"hidden", "auto-hiding show", "shown timer", "shown timer", "after appear"},
      {"hidden", "dismiss", "hidden", "hidden", "none"},
      {"hidden", "remove", "hidden", "hidden", "none"},
      {"hidden", "timer fires", "hidden", "hidden", "none"},
      {"hidden", "fade ends", "hidden", "hidden", "none"},
      {"shown", "show", "shown", "shown", "at once"},
      {"shown", "auto-hiding show", "shown timer", "shown timer", "at once"},
      {"shown", "dismiss", "fading timer", "hidden", "none"},
      {"shown", "remove", "hidden", "hidden", "none"},
      {"shown", "timer fires", "fading", "hidden", "none"},
      {"shown", "fade ends", "shown timer", "shown timer", "none"},
      {"fading", "show", "shown", "shown", "at once"},
      {"fading", "auto-hiding show", "shown timer", "shown timer", "at once"},
      {"fading", "dismiss", "fading timer", "hidden", "none"},
      {"fading", "remove", "hidden", "hidden", "none"},
      {"fading", "timer fires", "hidden", "hidden", "none"},
      {"fading", "fade ends", "hidden", "hidden", "none"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.from + " + " + row.event);
    HLVHud::resetShared();
    // Every non-hidden start begins from a 5 s auto-hiding success, 0.2 s in, by which time the
    // 0.15 s appear has ended.
    if (row.from != "hidden") {
      HLVHud::showSucceed("Saved", true, 5.0);
      pump();
      advance(0.2);
    }
    // Dismissing starts the fade but leaves the auto-hide pending, so this start reads "fading
    // timer".
    if (row.from == "fading") {
      HLVHud::dismiss();
      pump();
    }
    ASSERT_EQ(state(), row.from + (row.from == "hidden" ? "" : " timer"));
    // Discards the setup's haptic so that only the event's haptics are counted.
    Feedback::reset();

    events.at(row.event)();
    pump();
    const auto atOnce = Feedback::occurred().size();
    EXPECT_EQ(state(), row.next);
    // 0.3 s is past both the 0.15 s appear, at whose end a deferred haptic fires, and the 0.15 s
    // fade.
    advance(0.3);
    const auto afterAppear = Feedback::occurred().size() - atOnce;
    EXPECT_EQ(state(), row.later);
    // Two counts are enough to decide the case: one haptic right after pump means "at once", one
    // only during the next 0.3 s means "after appear", and anything more reads "twice".
    const std::string haptic = atOnce == 1 && afterAppear == 0   ? "at once"
                               : atOnce == 0 && afterAppear == 1 ? "after appear"
                               : atOnce == 0 && afterAppear == 0 ? "none"
                                                                 : "twice";
    EXPECT_EQ(haptic, row.haptic);
    if (row.later.starts_with("shown")) {
      // Back at rest, whatever it came from.
      EXPECT_EQ(box().alpha(), 1);
      // The box rests at scale 1 / 1.4 ≈ 0.714, even when the show interrupted a fade.
      EXPECT_DOUBLE_EQ(box().transform().a, 1 / 1.4);
    }
  }
}

TEST_F(HudTest, AppearingScalesDownFromLargerAndHapticWaitsForTheEnd) {
  HLVHud::showFailed("No", true, std::nullopt);
  EXPECT_EQ(hud().alpha(), 0);  // only queued
  pump();
  EXPECT_EQ(hud().alpha(), 1);
  EXPECT_EQ(box().alpha(), 1);
  EXPECT_DOUBLE_EQ(box().transform().a, 1 / 1.4);
  // The generator is prepared as the show runs, but the error haptic waits until the 0.15 s appear
  // ends.
  EXPECT_EQ(Feedback::preparations(), 1);
  EXPECT_TRUE(Feedback::occurred().empty());
  advance(0.15);
  EXPECT_EQ(Feedback::occurred(), std::vector{Haptic::error});
  const auto records = ui::Animator::records();
  ASSERT_FALSE(records.empty());
  // The last recorded animation is the 0.15 s appear.
  EXPECT_DOUBLE_EQ(records.back().duration, 0.15);
}

// The fade-out shrinks the box to 0.3 and clears it; both animations let touches through and
// ease in.
TEST_F(HudTest, FadingShrinksTheBoxAndLetsTouchesThrough) {
  HLVHud::show("Loading", true, std::nullopt);
  pump();
  // The appear and the fade must each record exactly these two options.
  const unsigned options = ui::animationAllowUserInteraction | ui::animationCurveEaseIn;
  auto records = ui::Animator::records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().options, options);
  // 0.2 s lets the 0.15 s appear finish before the dismiss.
  advance(0.2);
  HLVHud::dismiss();
  pump();
  EXPECT_DOUBLE_EQ(box().transform().a, 0.3);
  EXPECT_DOUBLE_EQ(box().transform().d, 0.3);
  EXPECT_EQ(box().alpha(), 0);
  records = ui::Animator::records();
  EXPECT_DOUBLE_EQ(records.back().duration, 0.15);
  EXPECT_EQ(records.back().options, options);
}

// A result icon drawn while the HUD is still hidden waits for the box to appear; one drawn while
// it shows strokes at once. A symbol keeps the animation colour of the moment of the call, while
// the ring keeps the progress colour of its creation.
TEST_F(HudTest, ContentTakesItsTimingAndColoursAtTheRightMoment) {
  advance(1);
  double now = ui::currentMediaTime();
  // Shown from hidden, the success stroke waits 0.25 s for the box to appear.
  HLVHud::showSucceed("Saved", true, std::nullopt);
  pump();
  const auto begin = [](std::size_t i) {
    return hud().viewAnimatedIcon()->layer().sublayers.at(i)->animation("animation")->beginTime;
  };
  EXPECT_DOUBLE_EQ(begin(0), now + 0.25);
  advance(0.5);
  now = ui::currentMediaTime();
  // Shown while already visible, the failure's first stroke begins now and its second 0.25 s
  // later.
  HLVHud::showFailed("No", true, std::nullopt);
  pump();
  EXPECT_DOUBLE_EQ(begin(0), now);
  EXPECT_DOUBLE_EQ(begin(1), now + 0.25);

  HLVHud::setColorAnimation(ui::Color::systemRed());
  HLVHud::show("Star", AlertIcon::star, true, 2.0, std::nullopt);
  // The colour is set back to white before pump, yet the symbol comes out red, so the colour is
  // taken when show is called and not when its task runs.
  HLVHud::setColorAnimation(ui::Color::white());
  pump();
  EXPECT_EQ(hud().staticImageView()->image()->tintColor()->cgColor(),
            ui::Color::systemRed().cgColor());

  HLVHud::setColorProgress(ui::Color::systemRed());
  HLVHud::showProgress(0.2, true);
  pump();
  // The second showProgress reuses the ring made red by the first, though the colour is white by
  // then.
  HLVHud::setColorProgress(ui::Color::white());
  HLVHud::showProgress(0.4, true);
  pump();
  EXPECT_EQ(hud().viewProgress()->color.cgColor(), ui::Color::systemRed().cgColor());
}

TEST_F(HudTest, SizeFollowsTheStatusText) {
  struct Case {
    const char* name;
    std::optional<std::string> status;
    bool labelHidden;
    bool labelHasText;
  };
  const std::vector<Case> cases = {
      {"no status", std::nullopt, true, false},
      {"empty", "", false, false},
      {"short", "Done", false, true},
      {"long", std::string(60, 'w'), false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HLVHud::resetShared();
    HLVHud::show(c.status, true, std::nullopt);
    pump();
    const auto& label = *hud().labelStatus();
    EXPECT_EQ(label.isHidden(), c.labelHidden);
    EXPECT_EQ(label.text().has_value(), c.labelHasText);
    const auto size = box().bounds().size;
    const auto content = hud().viewAnimation()->center();
    EXPECT_EQ(content.x, size.width / 2);
    // With no text, the box is a 120-point square and the content sits at its centre, 60.
    if (!c.labelHasText) {
      EXPECT_EQ(size.width, 120);
      EXPECT_EQ(size.height, 120);
      EXPECT_EQ(content.y, 60);
      continue;
    }
    // With text, the content rises to y 55 and the label centre sits 45 below the middle of the
    // box. The box grows by the label's rounded-up height, so a 20.3-point label gives 21 + 120 =
    // 141.
    EXPECT_EQ(content.y, 55);
    EXPECT_DOUBLE_EQ(label.center().y, size.height / 2 + 45);
    EXPECT_DOUBLE_EQ(label.center().x, size.width / 2);
    EXPECT_LE(label.frame().width(), 310);
    EXPECT_EQ(size.height, std::ceil(label.frame().height()) + 120);
  }
  // The short text is one line in the 120-point box; the long one wraps within 310 points.
  HLVHud::show("Done", true, std::nullopt);
  pump();
  // One line of short text keeps the 120-point box width.
  EXPECT_EQ(box().bounds().width(), 120);
  const auto oneLine = hud().labelStatus()->frame().height();
  HLVHud::show(std::string(60, 'w'), true, std::nullopt);
  pump();
  EXPECT_GT(hud().labelStatus()->frame().height(), 2 * oneLine);
  // The wrapped text widens the box past 300 points but no further than 370.
  EXPECT_LE(box().bounds().width(), 370);
  EXPECT_GT(box().bounds().width(), 300);
}

// The auto-hide waits 1.25 s plus 0.03 s per user-perceived character, unless a delay is given.
TEST_F(HudTest, AutoHideCountsUserPerceivedCharacters) {
  std::string flags, keycaps;
  for (int i = 0; i < 20; ++i) {
    flags += "\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8";  // a regional-indicator pair
    keycaps += "1\xEF\xB8\x8F\xE2\x83\xA3";       // digit, variation selector, enclosing keycap
  }
  struct Case {
    const char* name;
    std::optional<std::string> status;
    std::optional<double> delay;
    // For twenty letters the delay is 1.25 + 20 × 0.03 = 1.85 s. Flags and keycaps take several
    // code points each but still count as twenty characters.
    double seconds;
  };
  const std::vector<Case> cases = {
      {"no text", std::nullopt, std::nullopt, 1.25},
      {"twenty letters", "abcdefghijklmnopqrst", std::nullopt, 1.85},
      {"twenty flags", flags, std::nullopt, 1.85},
      {"twenty keycaps", keycaps, std::nullopt, 1.85},
      {"given delay", std::string(50, 'x'), 0.5, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HLVHud::resetShared();
    HLVHud::showAdded(c.status, true, c.delay);
    pump();
    // Checks 1 ms on each side of the expected moment, so a delay that is off by more than that
    // fails.
    advance(c.seconds - 0.001);
    EXPECT_FALSE(hud().isFadingOut());
    advance(0.002);
    EXPECT_TRUE(hud().isFadingOut());
  }
}

TEST_F(HudTest, KeyboardMovesTheBoxAboveIt) {
  const auto screen = ui::Screen::main().bounds();
  const auto w = screen.width(), h = screen.height();
  HLVHud::showProgress(0.5, true);
  pump();
  // With no keyboard, the box sits at the screen centre.
  EXPECT_EQ(box().center(), (ui::Point{w / 2, h / 2}));

  ui::Keyboard::shared().show({0, h - 300, w, 300}, 0.4);
  // A 300-point keyboard moves the centre to the middle of the space above it, (h − 300) / 2,
  // animated over the keyboard's 0.4 s.
  EXPECT_EQ(box().center(), (ui::Point{w / 2, (h - 300) / 2}));
  EXPECT_DOUBLE_EQ(ui::Animator::records().back().duration, 0.4);

  // An orientation change takes the keyboard's current height at once.
  ui::test_support::setOrientation(ui::DeviceOrientation::landscapeLeft);
  EXPECT_EQ(box().center(), (ui::Point{w / 2, (h - 300) / 2}));
  EXPECT_DOUBLE_EQ(ui::Animator::records().back().duration, 0);

  ui::Keyboard::shared().hide(0.3);
  EXPECT_EQ(box().center(), (ui::Point{w / 2, h / 2}));
  EXPECT_DOUBLE_EQ(ui::Animator::records().back().duration, 0.3);

  // A show while the keyboard is up starts above it.
  ui::Keyboard::shared().show({0, h - 300, w, 300});
  // remove tears the HUD down, so the next show builds it afresh while the keyboard is still up.
  HLVHud::remove();
  HLVHud::show(std::nullopt, true, std::nullopt);
  pump();
  EXPECT_EQ(box().center(), (ui::Point{w / 2, (h - 300) / 2}));
}

// A keyboard notification that carries no frame or duration counts as no keyboard, at once.
TEST_F(HudTest, KeyboardNotificationWithoutDetailsCentresInTheWindow) {
  const auto screen = ui::Screen::main().bounds();
  HLVHud::show(std::nullopt, true, std::nullopt);
  pump();
  ui::Keyboard::shared().show({0, screen.height() - 300, screen.width(), 300}, 0.4);
  // A keyboardDidShow posted with no user info, after a real keyboard show, overrides that show
  // and recentres the box.
  ui::NotificationCenter::defaultCenter().post(
      ui::Notification{ui::notifications::keyboardDidShow, nullptr, {}});
  EXPECT_EQ(box().center(), (ui::Point{screen.width() / 2, screen.height() / 2}));
  EXPECT_DOUBLE_EQ(ui::Animator::records().back().duration, 0);
}

// The system spinner fills the 60-point host at 1.6 times its size; another animation type
// replaces it on the next show.
TEST_F(HudTest, DefaultLoadingIsTheSystemSpinner) {
  HLVHud::show(std::nullopt, true, std::nullopt);
  pump();
  const auto host = hud().viewAnimation();
  ASSERT_EQ(host->subviews().size(), 1U);
  const auto* spinner = dynamic_cast<const ui::ActivityIndicator*>(host->subviews()[0].get());
  ASSERT_TRUE(spinner);
  EXPECT_EQ(spinner->frame(), (ui::Rect{0, 0, 60, 60}));
  EXPECT_DOUBLE_EQ(spinner->transform().a, 1.6);
  EXPECT_DOUBLE_EQ(spinner->transform().d, 1.6);
  EXPECT_EQ(spinner->color()->cgColor(), ui::Color::lightGray().cgColor());
  EXPECT_TRUE(spinner->isAnimating());
  EXPECT_TRUE(spinner->hidesWhenStopped());
  // The system spinner is a subview, so the host carries no drawn sublayers.
  EXPECT_TRUE(host->layer().sublayers.empty());

  // The new type applies from the next show. That show reuses the same host, removes the spinner
  // and adds the five lineScaling layers.
  HLVHud::setAnimationType(AnimationType::lineScaling);
  HLVHud::show(std::nullopt, true, std::nullopt);
  pump();
  EXPECT_EQ(hud().viewAnimation(), host);
  EXPECT_TRUE(host->subviews().empty());
  EXPECT_EQ(host->layer().sublayers.size(), 5U);
}

TEST_F(HudTest, InteractionDecidesWhetherTouchesAreTaken) {
  HLVHud::show(std::nullopt, true, std::nullopt);
  pump();
  const auto& background = *hud().viewBackground();
  // With interaction allowed, the clear background lets touches through.
  EXPECT_EQ(background.backgroundColor()->cgColor(), ui::Color::clear().cgColor());
  EXPECT_FALSE(background.isUserInteractionEnabled());
  EXPECT_EQ(background.frame(), window_->bounds());

  HLVHud::show(std::nullopt, false, std::nullopt);
  pump();
  // Without interaction, the background dims to 20% black and takes the touches.
  EXPECT_EQ(background.backgroundColor()->cgColor(), (ui::ResolvedColor{0, 0, 0, 0.2}));
  EXPECT_TRUE(background.isUserInteractionEnabled());
}

TEST_F(HudTest, WithoutAWindowTheViewsGoIntoANewHiddenOne) {
  HLVHud::resetShared();
  // Releasing the fixture's window leaves none, so show must make its own.
  window_.reset();
  ASSERT_TRUE(ui::Window::all().empty());
  HLVHud::show("Loading", true, std::nullopt);
  pump();
  {
    const auto window = hud().viewBackground()->window();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
  }
  // remove drops that hidden window again.
  HLVHud::remove();
  pump();
  EXPECT_TRUE(ui::Window::all().empty());
}

TEST_F(HudTest, ContentSwitchesInPlaceWithinOneCycle) {
  HLVHud::showProgress("Uploading", 0.5, true);
  pump();
  const auto ring = hud().viewProgress();
  HLVHud::showProgress("Uploading", 0.8, true);
  pump();
  // The same ring is kept and animates from the previous 0.5 to 0.8.
  EXPECT_EQ(hud().viewProgress(), ring);
  const auto* animation = ring->layerProgress->animation("animation");
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->fromValue, 0.5);
  EXPECT_EQ(animation->toValue, 0.8);
  EXPECT_EQ(ring->labelPercentage->text(), "80%");

  // A missing symbol shows the loading animation and still hides after its delay.
  ui::ImageCatalog::removeSymbol("video.slash.fill");
  HLVHud::show("No camera", AlertIcon::noCamera, true, 2.0, std::nullopt);
  pump();
  EXPECT_FALSE(ring->superview());
  EXPECT_EQ(hud().viewAnimation()->superview(), hud().toolbarHUD());
  EXPECT_TRUE(hud().hasPendingHide());

  HLVHud::show("Copied", AlertIcon::copy, true, 2.0, Haptic::success);
  pump();
  // The static symbol replaces the loading animation in the box.
  EXPECT_FALSE(hud().viewAnimation()->superview());
  const auto& image = hud().staticImageView()->image();
  ASSERT_TRUE(image);
  // The symbol keeps its own colours rather than taking a tint.
  EXPECT_EQ(image->renderingMode(), ui::RenderingMode::alwaysOriginal);

  // After a tear-down the ring starts from 0 again.
  HLVHud::remove();
  HLVHud::showProgress(0.3, true);
  pump();
  EXPECT_EQ(hud().viewProgress()->layerProgress->animation("animation")->fromValue, 0.0);
}

TEST_F(HudTest, ThemedWrappersApplyTheThemeWhenTheirTaskRuns) {
  HLVHud::showThemed(true);
  // Before pump the type is still the system spinner, so the theme is applied by the queued task
  // and not by the call.
  EXPECT_EQ(HLVHud::animationType(), AnimationType::systemActivityIndicator);
  pump();
  EXPECT_EQ(HLVHud::animationType(), AnimationType::circleRotateChase);
  EXPECT_EQ(box().backgroundColor()->cgColor(),
            Styles::color(Styles::Color::backgroundDark).cgColor());
  const auto& dots = hud().viewAnimation()->layer().sublayers;
  ASSERT_EQ(dots.size(), 5U);
  EXPECT_EQ(dynamic_cast<const ui::ShapeLayer&>(*dots[0]).fillColor,
            Styles::color(Styles::Color::primary).cgColor());
  // The themed loading show fires no haptic.
  EXPECT_TRUE(Feedback::occurred().empty());

  HLVHud::dismissThemed();
  pump();
  EXPECT_TRUE(hud().isFadingOut());
  advance(0.15);
  EXPECT_EQ(hud().alpha(), 0);

  EXPECT_EQ(HLVHud::themedStatusFont().pointSize(), 30);
  ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::accessibilityExtraLarge);
  // The themed status font stays at 30 points even at the largest accessibility content size
  // category.
  EXPECT_EQ(HLVHud::themedStatusFont().pointSize(), 30);

  // With haptics disabled, nothing is prepared or fired, even for a success.
  HLVHud::setHapticsEnabled(false);
  HLVHud::showSucceedThemed("Saved", true, 2.0);
  pump();
  EXPECT_EQ(hud().labelStatus()->font().pointSize(), 30);
  EXPECT_EQ(hud().labelStatus()->textColor().cgColor(),
            Styles::color(Styles::Color::text).cgColor());
  // 2.5 s covers the 2.0 s delay plus the 0.15 s fade.
  advance(2.5);
  EXPECT_EQ(hud().alpha(), 0);
  EXPECT_TRUE(Feedback::occurred().empty());
  EXPECT_EQ(Feedback::preparations(), 0);
}

// What the screens reach through the port: the themed failure and the two icon notices, each
// with its text, picture, haptic and own delay.
TEST_F(HudTest, ThePortsNoticesReachTheirThemedWrappers) {
  struct Case {
    std::string name;
    std::function<void(core::Hud&)> call;
    std::string symbol;  // empty: the animated cross
    std::vector<Haptic> haptics;
  };
  const std::vector<Case> cases = {
      {"failed",
       [](core::Hud& h) { h.showFailedThemed("Not sent", true, 3.0); },
       "",
       {Haptic::error}},
      {"no camera",
       [](core::Hud& h) { h.showIconThemed("Not sent", core::HudIcon::noCamera, true, 3.0); },
       "video.slash.fill",
       {}},
      {"copy",
       [](core::Hud& h) { h.showIconThemed("Not sent", core::HudIcon::copy, true, 3.0); },
       "doc.on.doc.fill",
       {Haptic::success}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HLVHud::resetShared();
    Feedback::reset();
    // The call goes through the core::Hud port, as the screens make it, and pump then runs the
    // queued work.
    c.call(*HLVHud::port());
    pump();
    EXPECT_EQ(HLVHud::animationType(), AnimationType::circleRotateChase) << "themed";
    EXPECT_EQ(hud().labelStatus()->text(), "Not sent");
    if (c.symbol.empty()) {
      ASSERT_TRUE(hud().viewAnimatedIcon());
      EXPECT_EQ(hud().viewAnimatedIcon()->layer().sublayers.size(), 2U);
    } else {
      ASSERT_TRUE(hud().staticImageView());
      EXPECT_EQ(hud().staticImageView()->image()->name(), c.symbol);
    }
    // 2.9 s is just short of the 3.0 s delay, and the next 0.3 s passes both the delay and the
    // fade.
    advance(2.9);
    EXPECT_EQ(hud().alpha(), 1) << "still shown before its delay";
    // The haptics fired within the delay: error for the failure, success for copy, and none for no
    // camera.
    EXPECT_EQ(Feedback::occurred(), c.haptics);
    advance(0.3);
    EXPECT_EQ(hud().alpha(), 0);
  }
}

// The settings belong to the main thread; operations may be called from anywhere.
TEST_F(HudTest, SettingsOffTheMainThreadAreReported) {
  std::vector<std::string> violations;
  const auto previous =
      ui::setUiThreadViolationHandler([&](const char* what) { violations.emplace_back(what); });
  // Runs on another thread. setColorHUD is a setting, so debug builds report it once under "HLVHud
  // settings", while show is an operation and is not reported.
  std::thread([] {
    HLVHud::setColorHUD(ui::Color::white());
    HLVHud::show("Loading", true, std::nullopt);
  }).join();
  // Restores the previous handler so that later tests report violations as before.
  ui::setUiThreadViolationHandler(previous);
#ifdef NDEBUG
  EXPECT_TRUE(violations.empty());
#else
  EXPECT_EQ(violations, std::vector<std::string>{"HLVHud settings"});
#endif
  // The show queued from the other thread still runs when the main thread pumps.
  pump();
  EXPECT_EQ(hud().labelStatus()->text(), "Loading");
}

TEST_F(HudTest, SuccessImageIsReadWhenTheShowRuns) {
  const auto star = *ui::Image::systemNamed("star.fill");
  HLVHud::showSuccess("Saved", std::nullopt, true, std::nullopt);
  // Set after showSuccess is queued but before pump, yet the star is what appears, so the image is
  // read when the queued show runs.
  HLVHud::setImageSuccess(star);
  pump();
  EXPECT_EQ(hud().staticImageView()->image(), star);
  EXPECT_EQ(Feedback::preparations(), 1);
}

}  // namespace
}  // namespace halvoran::uikit
