/*
 * Drives the full-screen image viewer through a fake image loader, a recording HUD and the gesture
 * drivers: showing a picture at once or after a load, sharing it, zooming on a double tap, fading
 * the buttons on a single tap, closing on a downward flick, and resetting the zoom on a trait
 * change. The fixture installs the recording HUD in place of the current one and restores it on
 * destruction, and show presents a viewer and sets the view frames that the zoom arithmetic
 * depends on. Transitions the viewer starts itself are checked through the presentation log, both
 * outside and inside a test suite.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/effects/EffectPorts.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/controller/ActivityViewController.h"
#include "platform/ui/controller/PresentationLog.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/FakeImageLoader.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/viewer/ImageViewController.h"

namespace halvoran::uikit {
namespace {

using ui::GestureRecognizerState;
namespace drive = ui::test_support;

// Records the HUD calls in order.
class RecordingHud final : public core::Hud {
 public:
  // Each override appends one line to calls, so a test can compare the exact order of HUD use.
  void showThemed(bool interaction) override {
    calls.push_back(interaction ? "show interactive" : "show");
  }
  void showSucceedThemed(const std::string& text, bool, double) override {
    calls.push_back("succeed " + text);
  }
  void showFailedThemed(const std::string& text, bool, double) override {
    calls.push_back("failed " + text);
  }
  void showIconThemed(const std::string& text, core::HudIcon icon, bool, double) override {
    // Any icon other than copy is recorded as "no camera".
    calls.push_back(std::string(icon == core::HudIcon::copy ? "copy " : "no camera ") + text);
  }
  void dismissThemed() override { calls.push_back("dismiss"); }
  std::vector<std::string> calls;
};

const std::string kAddress = "https://images.example.org/card.jpg";

class ImageViewer : public ::testing::Test {
 protected:
  // The window is built from presenter, which is declared before window and so already exists when
  // the initializer runs.
  ImageViewer() : window(drive::makeKeyWindow(presenter)) {}
  ~ImageViewer() override {
    // Restoring the HUD and clearing the test-suite flag stop this test's state from reaching the
    // next test.
    installHud(previousHud);
    platform::setRunningTestSuite(false);
  }

  // Presents `viewer` over the presenter and gives its views the screen's frames, as layout would.
  std::shared_ptr<ImageViewController> show(std::shared_ptr<ImageViewController> viewer) {
    presenter->present(viewer, false);
    // No layout runs in these tests, so the frames are set by hand; the zoom rectangles below are
    // worked out from 320 by 640.
    viewer->scrollView()->setFrame({0, 0, 320, 640});
    viewer->imageView()->setFrame({0, 0, 320, 640});
    return viewer;
  }
  bool presented(const std::shared_ptr<ImageViewController>& viewer) {
    // Settling first lets a pending dismissal finish before the presenter is asked what it shows.
    drive::settle();
    return presenter->presentedViewController() == viewer;
  }
  static ui::TapGestureRecognizer& doubleTapOf(ImageViewController& viewer) {
    // The double-tap recognizer is taken to be the first recognizer on the scroll view; the cast
    // throws if it is not a tap recognizer.
    return dynamic_cast<ui::TapGestureRecognizer&>(*viewer.scrollView()->gestureRecognizers()[0]);
  }
  static ui::AnimationRecord lastAnimation() {
    const auto records = ui::Animator::records();
    // Gives a default record when nothing has been animated, so callers can read fields without
    // checking for emptiness.
    return records.empty() ? ui::AnimationRecord{} : records.back();
  }

  drive::UiEnvironment env;
  drive::ScopedFakeImageLoader loader;
  std::shared_ptr<RecordingHud> hud = std::make_shared<RecordingHud>();
  // Declared after hud so that hud exists when installHud runs in this initializer; the return
  // value is the HUD to put back.
  std::shared_ptr<core::Hud> previousHud = installHud(hud);
  ui::ViewControllerPtr presenter = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window;
};

TEST_F(ImageViewer, APictureInMemoryShowsAtOnceWithItsControls) {
  const auto viewer = show(ImageViewController::make(ui::Image::checkmark()));
  EXPECT_EQ(viewer->imageView()->image(), ui::Image::checkmark());
  EXPECT_EQ(viewer->shareButtonInset(), 30);
  EXPECT_TRUE(hud->calls.empty());
  EXPECT_TRUE(loader->log().empty());
  EXPECT_EQ(viewer->view()->backgroundColor(), ui::Color::black());
  EXPECT_EQ(viewer->closeButton()->accessibilityLabel(), "Close");
  EXPECT_EQ(viewer->btnShare()->accessibilityLabel(), "Share");
  EXPECT_EQ(viewer->scrollView()->maximumZoomScale(), 10);
  EXPECT_EQ(viewer->viewForZooming(*viewer->scrollView()), viewer->imageView());
}

TEST_F(ImageViewer, ALoadBracketsTheHudAndEndsInTheShareButtonOrAClosedViewer) {
  struct Case {
    std::optional<ui::Image> picture;
    bool stillPresented;
    ui::CGFloat shareInset;
  } const cases[] = {{ui::Image::checkmark(), true, 30}, {std::nullopt, false, -200}};
  for (const auto& c : cases) {
    hud->calls.clear();
    const auto viewer = show(ImageViewController::make(kAddress));
    // The HUD is shown as soon as the viewer is made for an address, before the load finishes.
    EXPECT_EQ(hud->calls, std::vector<std::string>{"show interactive"});
    EXPECT_EQ(viewer->shareButtonInset(), -200);
    ASSERT_EQ(loader->entries(drive::FakeImageLoader::Entry::Kind::load).back().address, kAddress);
    // Completes the load started for this image view, with either the picture or nothing.
    ASSERT_TRUE(loader->finish(*viewer->imageView(), c.picture));
    EXPECT_EQ(hud->calls, (std::vector<std::string>{"show interactive", "dismiss"}));
    EXPECT_EQ(viewer->shareButtonInset(), c.shareInset);
    EXPECT_EQ(presented(viewer), c.stillPresented);
    if (c.picture) {
      // Only a successful load slides the share button in, with a 0.4 second spring, damping 1 and
      // no starting velocity.
      const auto slide = lastAnimation();
      EXPECT_EQ(slide.kind, ui::AnimationRecord::Kind::spring);
      EXPECT_EQ(slide.duration, 0.4);
      EXPECT_EQ(slide.damping, 1);
      EXPECT_EQ(slide.velocity, 0);
    }
    presenter->dismiss(false);
  }
}

// The load holds the viewer weakly: a viewer gone before its picture still takes the HUD away.
TEST_F(ImageViewer, AViewerGoneBeforeItsPictureStillDismissesTheHud) {
  auto viewer = ImageViewController::make(kAddress);
  const std::weak_ptr<ImageViewController> weak = viewer;
  const auto picture = viewer->imageView();
  // Dropping the last strong reference destroys the viewer while its load is still open.
  viewer.reset();
  EXPECT_TRUE(weak.expired());
  loader->finish(*picture, ui::Image::checkmark());
  EXPECT_EQ(hud->calls, (std::vector<std::string>{"show interactive", "dismiss"}));
}

TEST_F(ImageViewer, ShareOffersThePictureOrClosesWithoutOne) {
  const auto withPicture = show(ImageViewController::make(ui::Image::checkmark()));
  ASSERT_TRUE(drive::tap(*withPicture->btnShare()));
  const auto sheet =
      std::dynamic_pointer_cast<ui::ActivityViewController>(withPicture->presentedViewController());
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->activityItems().size(), 1U);
  EXPECT_EQ(std::any_cast<ui::Image>(sheet->activityItems()[0]), ui::Image::checkmark());
  presenter->dismiss(false);

  const auto loading = show(ImageViewController::make(kAddress));
  ASSERT_TRUE(drive::tap(*loading->btnShare()));
  // Without a picture, share presents no sheet and the viewer closes instead.
  EXPECT_EQ(loading->presentedViewController(), nullptr);
  EXPECT_FALSE(presented(loading));
}

TEST_F(ImageViewer, DoubleTapZoomsTenTimesRoundThePointAndBack) {
  const auto viewer = show(ImageViewController::make(ui::Image::checkmark()));
  for (const auto& recognizer : viewer->scrollView()->gestureRecognizers()) {
    recognizer->setLocation({100, 200});
  }
  drive::doubleTap(*viewer->scrollView());
  // Zooming by 10 on a 320 by 640 view gives a 32 by 64 rectangle centred on the tap at (100,
  // 200): x is 100 minus 16, which is 84, and y is 200 minus 32, which is 168.
  EXPECT_EQ(viewer->scrollView()->lastZoomRect(), (ui::Rect{84, 168, 32, 64}));
  EXPECT_EQ(viewer->scrollView()->zoomScale(), 10);
  EXPECT_TRUE(viewer->scrollView()->lastZoomAnimated());
  // A second double tap while zoomed returns the scale to 1.
  drive::doubleTap(*viewer->scrollView());
  EXPECT_EQ(viewer->scrollView()->zoomScale(), 1);
  EXPECT_EQ(doubleTapOf(*viewer).numberOfTapsRequired(), 2);
}

TEST_F(ImageViewer, SingleTapFadesBothButtonsOutAndIn) {
  const auto viewer = show(ImageViewController::make(ui::Image::checkmark()));
  for (const ui::CGFloat alpha : {0.0, 1.0, 0.0}) {
    const auto fired = drive::fireTap(*viewer->scrollView());
    ASSERT_EQ(fired.size(), 1U);
    // Only one recognizer fires for a single tap, and it is not the double-tap recognizer at index
    // 0.
    EXPECT_NE(fired[0], viewer->scrollView()->gestureRecognizers()[0]);
    EXPECT_EQ(viewer->btnShare()->alpha(), alpha);
    EXPECT_EQ(viewer->closeButton()->alpha(), alpha);
    EXPECT_EQ(lastAnimation().duration, 0.4);
  }
}

TEST_F(ImageViewer, APanClosesOnlyWhenFastDownwardsAtNormalZoom) {
  struct Case {
    ui::CGFloat zoom;
    ui::Point velocity;
    std::size_t taken;
    bool closes;
  } const cases[] = {
      {1, {0, 101}, 3, true},
      {1, {0, 100}, 3, false},
      {1, {0, -900}, 3, false},
      {2, {0, 900}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.velocity.y);
    const auto viewer = show(ImageViewController::make(ui::Image::checkmark()));
    viewer->scrollView()->setZoomScale(c.zoom);
    const auto start = viewer->imageView()->center();
    const auto taken = drive::firePan(*viewer->panRecognizer(),
                                      {{GestureRecognizerState::began, {}, {}},
                                       {GestureRecognizerState::changed, {0, 50}, {}},
                                       {GestureRecognizerState::ended, {0, 60}, c.velocity}});
    EXPECT_EQ(taken, c.taken);
    if (c.taken == 0) {
      EXPECT_EQ(viewer->imageView()->center(), start);
    } else if (!c.closes) {
      EXPECT_EQ(viewer->imageView()->center(), start);
      EXPECT_EQ(viewer->originalCenter(), start);
      EXPECT_EQ(lastAnimation().duration, 0.4);
      drive::advance(0.4);
      EXPECT_EQ(viewer->originalCenter(), std::nullopt);
    }
    EXPECT_EQ(presented(viewer), !c.closes);
    presenter->dismiss(false);
  }
}

// Every presentation and dismissal the viewer makes itself is animated unless a test suite runs.
TEST_F(ImageViewer, ItsTransitionsAnimateUnlessATestSuiteRuns) {
  using Make = std::shared_ptr<ImageViewController> (*)();
  using Act = void (*)(ImageViewController&, drive::FakeImageLoader&);
  struct Case {
    const char* what;
    Make make;
    Act act;
    ui::PresentationLog::Kind kind;
  } const cases[] = {
      {"close", [] { return ImageViewController::make(ui::Image::checkmark()); },
       [](ImageViewController& v, drive::FakeImageLoader&) { drive::tap(*v.closeButton()); },
       ui::PresentationLog::Kind::dismissed},
      {"share", [] { return ImageViewController::make(ui::Image::checkmark()); },
       [](ImageViewController& v, drive::FakeImageLoader&) { drive::tap(*v.btnShare()); },
       ui::PresentationLog::Kind::presented},
      {"share without a picture", [] { return ImageViewController::make(kAddress); },
       [](ImageViewController& v, drive::FakeImageLoader&) { drive::tap(*v.btnShare()); },
       ui::PresentationLog::Kind::dismissed},
      {"failed load", [] { return ImageViewController::make(kAddress); },
       [](ImageViewController& v, drive::FakeImageLoader& l) {
         l.finish(*v.imageView(), std::nullopt);
       },
       ui::PresentationLog::Kind::dismissed},
      {"flick", [] { return ImageViewController::make(ui::Image::checkmark()); },
       [](ImageViewController& v, drive::FakeImageLoader&) {
         drive::firePan(*v.panRecognizer(), {{GestureRecognizerState::began, {}, {}},
                                             {GestureRecognizerState::ended, {0, 60}, {0, 900}}});
       },
       ui::PresentationLog::Kind::dismissed},
  };
  // Runs every case outside a test suite and then inside one; the fixture's destructor sets the
  // flag back to false.
  for (const bool testSuite : {false, true}) {
    platform::setRunningTestSuite(testSuite);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (testSuite ? " in a test suite" : ""));
      const auto viewer = show(c.make());
      // Clearing after show keeps the viewer's own presentation out of the log, so exactly one
      // entry comes from the action.
      ui::PresentationLog::clear();
      c.act(*viewer, *loader);
      drive::settle();
      const auto log = ui::PresentationLog::entries();
      ASSERT_EQ(log.size(), 1U);
      EXPECT_EQ(log[0].kind, c.kind);
      EXPECT_EQ(log[0].animated, !testSuite);
      presenter->dismiss(false);
      drive::settle();
    }
  }
}

TEST_F(ImageViewer, ATraitChangeResetsTheZoomAndTheOffset) {
  const auto viewer = show(ImageViewController::make(ui::Image::checkmark()));
  viewer->scrollView()->zoom({10, 10, 32, 64}, false);
  ASSERT_EQ(viewer->scrollView()->zoomScale(), 10);
  drive::setStyle(ui::UserInterfaceStyle::dark);
  EXPECT_EQ(viewer->scrollView()->zoomScale(), 1);
  // The zoom goes back to 1 without animation, while the offset returns to the origin with
  // animation.
  EXPECT_FALSE(viewer->scrollView()->lastZoomAnimated());
  EXPECT_EQ(viewer->scrollView()->contentOffset(), (ui::Point{0, 0}));
  EXPECT_TRUE(viewer->scrollView()->lastOffsetChangeAnimated());
}

}  // namespace
}  // namespace halvoran::uikit
