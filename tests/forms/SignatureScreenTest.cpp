/*
 * Tests the signing screen and its box: the box size derived from the safe area, what Accept
 * renders and hands to the delegate, Cancel, when the accessibility announcement is posted,
 * rescaling of strokes when the size changes, the box's internal constraints and the screen's
 * layout and bar buttons. `OpenScreen` either presents the screen over a plain root in a key
 * window or only loads its view. It then sets the delegate and sizes the box to 300 × 100 points,
 * so pixel checks can use known points. Accepted images go through `throughPng`, which encodes and
 * decodes them so their pixels can be read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "forms/signature/HLVSignatureVC.h"
#include "forms/signature/SignatureCanvas.h"
#include "platform/graphics/ImageDecoding.h"
#include "platform/graphics/ImageEncoding.h"
#include "platform/ui/app/Accessibility.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "support/ui/ValueDriver.h"

namespace halvoran::forms {
namespace signature_screen_test {

namespace ui_test = ui::test_support;

// Collects every accepted image in order; the count is how tests see that nothing was reported.
class RecordingSignatureDelegate final : public HLVSignatureViewControllerDelegate {
 public:
  void signatureCaptured(const ui::Image& image) override { images.push_back(image); }
  std::vector<ui::Image> images;
};

// The accepted picture as it travels: PNG bytes decoded again.
platform::Bitmap throughPng(const ui::Image& image) {
  // Encodes the image's pixels to PNG and decodes them again. Failed expectations are recorded
  // against the calling test.
  const auto png = platform::pngRepresentation(*image.pixels());
  EXPECT_TRUE(png);
  auto decoded = platform::decodeImage(*png);
  EXPECT_TRUE(std::holds_alternative<platform::Bitmap>(decoded));
  return std::get<platform::Bitmap>(std::move(decoded));
}

std::array<std::uint8_t, 4> pixelAt(const platform::Bitmap& bitmap, int x, int y) {
  // Byte offset of pixel (x, y) in a row-major buffer with four bytes per pixel. For width 300,
  // (8, 4) gives (4 × 300 + 8) × 4 = 4832. The cast to size_t comes before the multiplication, so
  // the arithmetic is done in size_t.
  const auto at = (static_cast<std::size_t>(y) * bitmap.width + x) * 4;
  return {bitmap.pixels[at], bitmap.pixels[at + 1], bitmap.pixels[at + 2], bitmap.pixels[at + 3]};
}

// A signing screen presented over a plain root in a key window (or only loaded, without one),
// its box 300 × 100 points.
struct OpenScreen {
  OpenScreen(bool windowed, const std::shared_ptr<RecordingSignatureDelegate>& delegate) {
    // Windowed: a key window holds the root, the screen is presented without animation, and
    // settling lets the appearance complete. Otherwise the view is only loaded and never appears.
    if (windowed) {
      window = ui_test::makeKeyWindow(root);
      root->present(screen, false);
      ui_test::settle();
    } else {
      screen->loadViewIfNeeded();
    }
    screen->setDelegate(delegate);
    // signatureBoxSize({302, 700}) is 300 × 100 by the SignatureBox table, so the box has that
    // size in points.
    screen->signatureView()->setFrame({{0, 0}, signatureBoxSize({302, 700})});
  }
  bool accept() const { return ui_test::tap(*screen->navigationItem()->rightBarButtonItem()); }
  bool drawCorner() const {
    // A 10-point horizontal stroke at y = 4 from x = 4 to 14; the pixel check at (8, 4) lies on
    // it.
    return ui_test::drawStroke(*screen->signatureView()->canvas(), {{4, 4}, {14, 4}});
  }

  const ui::ViewControllerPtr root = std::make_shared<ui::ViewController>();
  std::shared_ptr<HLVSignatureVC> screen = HLVSignatureVC::make();
  std::shared_ptr<ui::Window> window;
};

class SignatureScreenTest : public ::testing::Test {
 protected:
  // A fresh recording delegate for each test; the table test also clears it for each case.
  const std::shared_ptr<RecordingSignatureDelegate> delegate =
      std::make_shared<RecordingSignatureDelegate>();
};

// The box is the largest 3:1 rectangle one point inside each edge of the safe area, at most 600
// high. {302, 700} leaves 300 wide, giving 300 × 100. {800, 302} leaves 798, giving 798 × 266.
// {932, 302} is height-bound at 300, giving 900 × 300. For {2002, 1402}, 2000 / 3 ≈ 667 is capped
// to 600, giving 1800 × 600. A zero safe area gives zero.
TEST(SignatureBox, TheLargestThreeToOneBoxAPointInsideTheSafeArea) {
  struct Case {
    ui::Size safeArea;
    ui::Size box;
  } const cases[] = {
      {{302, 700}, {300, 100}},    {{932, 302}, {900, 300}}, {{800, 302}, {798, 266}},
      {{2002, 1402}, {1800, 600}}, {{0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    const auto box = signatureBoxSize(c.safeArea);
    // EXPECT_NEAR because the sizes come from division by three.
    EXPECT_NEAR(box.width, c.box.width, 1e-9) << c.safeArea.width << "x" << c.safeArea.height;
    EXPECT_NEAR(box.height, c.box.height, 1e-9) << c.safeArea.width << "x" << c.safeArea.height;
  }
}

// Accept renders the whole box at the screen's scale in black ink, whatever the appearance; a
// canvas with nothing on it reports nothing. The screen closes either way.
TEST_F(SignatureScreenTest, AcceptHandsOverTheWholeBoxAtTheScreensScale) {
  struct Case {
    const char* what;
    bool draw;
    bool clear;
    bool windowed;
    ui::CGFloat scale;
    bool dark;
  } const cases[] = {
      {"empty canvas", false, false, true, 2, false}, {"cleared", true, true, true, 2, false},
      {"scale 1", true, false, true, 1, false},       {"scale 2", true, false, true, 2, false},
      {"scale 3", true, false, true, 3, false},       {"no window", true, false, false, 3, false},
      {"dark style", true, false, true, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ui_test::UiEnvironment env;
    // Keeps the main screen's bounds and changes only its scale.
    ui_test::setScreen(ui::Screen::main().bounds(), c.scale);
    delegate->images.clear();
    const OpenScreen opened(c.windowed, delegate);
    // The style changes after opening, yet the ink checked below is still opaque black.
    if (c.dark) ui_test::setStyle(ui::UserInterfaceStyle::dark);
    if (c.draw) {
      ASSERT_TRUE(opened.drawCorner());
    }
    if (c.clear) {
      ASSERT_TRUE(ui_test::tap(*opened.screen->btnClear()));
    }
    ASSERT_TRUE(opened.accept());
    ui_test::settle();
    if (c.windowed) {
      EXPECT_FALSE(opened.root->presentedViewController()) << "the screen closes";
    }
    // Only a drawn and uncleared canvas reports; the empty and cleared rows expect no image.
    const bool reports = c.draw && !c.clear;
    ASSERT_EQ(delegate->images.size(), reports ? 1U : 0U);
    if (!reports) continue;
    // Without a window the picture comes out at scale 1 whatever the screen's scale, so the "no
    // window" row at scale 3 still gives 300 × 100 pixels.
    const auto expectedScale = c.windowed ? c.scale : 1;
    const auto bitmap = throughPng(delegate->images[0]);
    EXPECT_EQ(bitmap.width, static_cast<int>(300 * expectedScale));
    EXPECT_EQ(bitmap.height, static_cast<int>(100 * expectedScale));
    const auto s = static_cast<int>(expectedScale);
    // The point (8, 4) on the stroke, scaled: at scale 2 it is pixel (16, 8), and it must be
    // opaque black.
    EXPECT_EQ(pixelAt(bitmap, 8 * s, 4 * s), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
    // Points away from the stroke, including the bottom-right corner pixel, are fully transparent.
    EXPECT_EQ(pixelAt(bitmap, 200 * s, 80 * s)[3], 0);
    EXPECT_EQ(pixelAt(bitmap, 299 * s, 99 * s)[3], 0);
  }
}

TEST_F(SignatureScreenTest, CancelClosesTheScreenAndReportsNothing) {
  const ui_test::UiEnvironment env;
  const OpenScreen opened(true, delegate);
  ASSERT_TRUE(opened.drawCorner());
  // The left bar button is Cancel: it closes the screen and reports nothing even though a stroke
  // was drawn.
  ASSERT_TRUE(ui_test::tap(*opened.screen->navigationItem()->leftBarButtonItem()));
  ui_test::settle();
  EXPECT_FALSE(opened.root->presentedViewController());
  EXPECT_TRUE(delegate->images.empty());
}

TEST_F(SignatureScreenTest, TheAnnouncementIsPostedOnceTheScreenHasAppeared) {
  const ui_test::UiEnvironment env;
  // A screen that is only loaded and never appears posts no announcement.
  HLVSignatureVC::make()->loadViewIfNeeded();
  EXPECT_TRUE(ui::Accessibility::announcements().empty()) << "loading alone posts nothing";
  const OpenScreen opened(true, delegate);
  const auto announcements = ui::Accessibility::announcements();
  ASSERT_EQ(announcements.size(), 1U);
  // rfind(..., 0) == 0 is a starts-with check, so the announcement may say more after this text.
  EXPECT_EQ(announcements[0].rfind("Sign on this screen with your finger", 0), 0U);
}

// When a size change completes, the strokes are scaled by the box's new height over its old one;
// a box of no height on either side, or a screen already gone, leaves them.
TEST_F(SignatureScreenTest, ASizeChangeRescalesTheDrawingWithTheBox) {
  struct Case {
    const char* what;
    ui::CGFloat oldHeight;
    ui::CGFloat newHeight;
    bool screenGone;
    ui::CGFloat factor;
  } const cases[] = {
      {"doubled", 300, 600, false, 2},
      {"from no height", 0, 300, false, 1},
      {"to no height", 300, 0, false, 1},
      {"screen gone", 300, 600, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ui_test::UiEnvironment env;
    auto screen = HLVSignatureVC::make();
    // The screen is the window's root, so the size transition reaches it.
    const auto window = ui_test::makeKeyWindow(screen);
    const auto box = screen->signatureView();
    const auto canvas = box->canvas();
    // The width is kept at three times the height, matching the box's 3:1 shape.
    box->setFrame({0, 0, c.oldHeight * 3, c.oldHeight});
    ASSERT_TRUE(ui_test::drawStroke(*canvas, {{10, 20}, {30, 40}}));
    // The box's frame is changed after the transition starts and before it settles, so the rescale
    // reads the old and new heights at completion.
    ui_test::transitionToSize({812, 375});
    box->setFrame({0, 0, c.newHeight * 3, c.newHeight});
    if (c.screenGone) {
      // Replacing the root and dropping the last reference leaves the screen gone before the
      // transition completes; the canvas is still held by the test.
      window->setRootViewController(std::make_shared<ui::ViewController>());
      screen.reset();
    }
    // Settling completes the transition, which is when rescaling happens.
    ui_test::settle();
    EXPECT_EQ(
        canvas->drawing().strokes().at(0).points,
        (std::vector<ui::Point>{{10 * c.factor, 20 * c.factor}, {30 * c.factor, 40 * c.factor}}));
  }
}

// Inside the box: the canvas its size a point right and down, the base line a point high between
// the canvas's margins at three quarters of its bottom margin, "Sign Here" under it.
TEST(SignatureBox, TheCanvasLineAndLabelAreConstrainedOnce) {
  const ui_test::UiEnvironment env;
  const auto box = HLVSignatureView::make();
  const auto canvas = box->canvas();
  EXPECT_TRUE(box->readyToDraw());
  // Order matters for drawing: the line, then the label, then the canvas on top of both.
  EXPECT_EQ(box->subviews(),
            (std::vector<ui::ViewPtr>{box->lineView(), box->lblSignHere(), canvas}));
  for (const auto attribute : {ui::LayoutAttribute::top, ui::LayoutAttribute::bottom,
                               ui::LayoutAttribute::leading, ui::LayoutAttribute::trailing}) {
    std::vector<ui::ConstraintPtr> edges;
    // constraintsOf can return constraints where the canvas is the second item; only those with
    // the canvas as first item are its edges.
    for (const auto& constraint : ui_test::constraintsOf(*canvas, attribute)) {
      if (constraint->firstItem() == canvas) edges.push_back(constraint);
    }
    ASSERT_EQ(edges.size(), 1U);
    EXPECT_EQ(edges[0]->secondItem(), box);
    // Each edge is inset one point from the box.
    EXPECT_EQ(edges[0]->constant(), 1);
  }
  std::vector<ui::ConstraintPtr> lineBottom;
  for (const auto& constraint :
       ui_test::constraintsOf(*box->lineView(), ui::LayoutAttribute::bottom)) {
    if (constraint->firstItem() == box->lineView()) lineBottom.push_back(constraint);
  }
  ASSERT_EQ(lineBottom.size(), 1U);
  EXPECT_EQ(lineBottom[0]->secondItem(), canvas->layoutMarginsGuide());
  // The line's bottom is tied to the canvas's margins guide with multiplier 0.75.
  EXPECT_EQ(lineBottom[0]->multiplier(), 0.75);
  const auto labelTop = ui_test::constraintsOf(*box->lblSignHere(), ui::LayoutAttribute::top);
  ASSERT_EQ(labelTop.size(), 1U);
  EXPECT_EQ(labelTop[0]->secondItem(), box->lineView()->layoutMarginsGuide());
  // The "Sign Here" label's top sits 10 points from the line's margins guide.
  EXPECT_EQ(labelTop[0]->constant(), 10);
  EXPECT_EQ(box->lblSignHere()->text(), "Sign Here");
  // Runs the constraint pass, forces another and runs it again; the counts below show the
  // constraints were not added a second time.
  box->updateConstraintsIfNeeded();
  box->setNeedsUpdateConstraints();
  box->updateConstraintsIfNeeded();
  EXPECT_EQ(ui_test::constraintsOf(*canvas, ui::LayoutAttribute::top).size(), 1U)
      << "installed once";
  EXPECT_EQ(ui_test::constraintsOf(*box->lineView(), ui::LayoutAttribute::height).size(), 1U);
}

TEST_F(SignatureScreenTest, TheBoxSitsCentredWithClearInItsCorner) {
  const ui_test::UiEnvironment env;
  const OpenScreen opened(true, delegate);
  const auto& screen = opened.screen;
  const auto& box = *screen->signatureView();
  // A 5-point corner radius with clipping, so the contents are cut to the rounded corners.
  EXPECT_EQ(box.layer().cornerRadius, 5);
  EXPECT_TRUE(box.clipsToBounds());
  EXPECT_EQ(box.overrideUserInterfaceStyle(), ui::UserInterfaceStyle::light);
  EXPECT_TRUE(box.readyToDraw());
  const auto& clear = *screen->btnClear();
  EXPECT_EQ(clear.accessibilityLabel(), "CLEAR");
  EXPECT_EQ(clear.superview().get(), &box);
  // The corner offsets are constants: they hold at every size of the box.
  for (const auto attribute : {ui::LayoutAttribute::trailing, ui::LayoutAttribute::bottom}) {
    std::vector<ui::ConstraintPtr> toBox;
    for (const auto& constraint : ui_test::constraintsOf(clear, attribute)) {
      if (constraint->secondItem() == screen->signatureView()) toBox.push_back(constraint);
    }
    ASSERT_EQ(toBox.size(), 1U);
    EXPECT_EQ(toBox[0]->firstAttribute(), attribute);
    EXPECT_EQ(toBox[0]->secondAttribute(), attribute);
    // -5 puts CLEAR 5 points in from the box's trailing and bottom edges.
    EXPECT_EQ(toBox[0]->constant(), -5);
  }
  // Three times as wide as high, at most 600 high.
  const auto widths = ui_test::constraintsOf(box, ui::LayoutAttribute::width);
  EXPECT_TRUE(std::any_of(widths.begin(), widths.end(), [&box](const ui::ConstraintPtr& c) {
    return c->secondItem().get() == &box && c->secondAttribute() == ui::LayoutAttribute::height &&
           c->multiplier() == 3 && c->constant() == 0;
  }));
  const auto heights = ui_test::constraintsOf(box, ui::LayoutAttribute::height);
  // No second item means a constant cap on the height.
  EXPECT_TRUE(std::any_of(heights.begin(), heights.end(), [](const ui::ConstraintPtr& c) {
    return !c->secondItem() && c->relation() == ui::LayoutRelation::lessThanOrEqual &&
           c->constant() == 600;
  }));
  const auto& items = *screen->navigationItem();
  EXPECT_EQ(items.leftBarButtonItem()->title(), "Cancel");
  ASSERT_EQ(items.rightBarButtonItems().size(), 1U);
  EXPECT_EQ(items.rightBarButtonItem()->title(), "Accept");
  EXPECT_EQ(items.rightBarButtonItem()->style(), ui::BarButtonItemStyle::done);
  // The canvas takes any input, not only a pencil, and draws with a tool 4 wide.
  EXPECT_EQ(screen->signatureView()->canvas()->drawingPolicy(), ui::CanvasDrawingPolicy::anyInput);
  EXPECT_EQ(screen->signatureView()->canvas()->tool().width, 4);
}

}  // namespace signature_screen_test
}  // namespace halvoran::forms
