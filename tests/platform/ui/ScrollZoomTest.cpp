/*
 * Checks how a scroll view zooms. The delegate names the view to scale. setZoomScale or
 * zoom-to-rectangle clamps the scale to the minimum and maximum, scales that view's transform and
 * the content size, and records the animation flag and the rectangle asked for. Each test builds
 * its own fixture, in which a 300 by 600 picture fills a 300 by 600 scroll view.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/view/ScrollView.h"
#include "support/Layers.h"

namespace halvoran::ui {
namespace {

struct ZoomDelegate : ScrollViewDelegate {
  std::shared_ptr<View> zoomed;
  // Reads zoomed at each call, so clearing the field later leaves the scroll view with nothing to
  // zoom.
  std::shared_ptr<View> viewForZooming(ScrollView&) override { return zoomed; }
};

struct ZoomFixture {
  ZoomFixture() {
    scroll->addSubview(picture);
    picture->setFrame({0, 0, 300, 600});
    delegate->zoomed = picture;
    scroll->setScrollDelegate(delegate);
    scroll->setMinimumZoomScale(1);
    scroll->setMaximumZoomScale(10);
  }
  std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect{0, 0, 300, 600});
  std::shared_ptr<View> picture = std::make_shared<View>();
  std::shared_ptr<ZoomDelegate> delegate = std::make_shared<ZoomDelegate>();
};

TEST(ScrollZoom, ScaleStaysWithinTheLimitsAndScalesTheZoomedView) {
  struct Case {
    CGFloat asked;
    CGFloat scale;
  } const cases[] = {{2.5, 2.5}, {0.5, 1}, {40, 10}, {10, 10}, {1, 1}};
  ZoomFixture f;
  for (const auto& c : cases) {
    // All cases run in turn on one fixture. 0.5 is raised to 1, 40 is lowered to 10, and a scale
    // of 2.5 gives content of 750 by 1500.
    f.scroll->setZoomScale(c.asked, true);
    EXPECT_EQ(f.scroll->zoomScale(), c.scale) << c.asked;
    EXPECT_EQ(f.picture->transform(), AffineTransform::scale(c.scale, c.scale));
    EXPECT_EQ(f.scroll->contentSize(), (Size{300 * c.scale, 600 * c.scale}));
    EXPECT_TRUE(f.scroll->lastZoomAnimated());
  }
}

TEST(ScrollZoom, ZoomToARectangleFillsTheBoundsWithIt) {
  ZoomFixture f;
  // A 30 by 60 rectangle needs a scale of 300 / 30 = 10 to fill the bounds, and its origin times
  // 10 gives the offset 1000, 2000.
  f.scroll->zoom({100, 200, 30, 60}, true);
  EXPECT_EQ(f.scroll->zoomScale(), 10);
  EXPECT_EQ(f.scroll->contentOffset(), (Point{1000, 2000}));
  EXPECT_EQ(f.scroll->lastZoomRect(), (Rect{100, 200, 30, 60}));
  // A rectangle smaller than the maximum allows stops at the maximum.
  f.scroll->zoom({0, 0, 3, 6}, false);
  EXPECT_EQ(f.scroll->zoomScale(), 10);
  EXPECT_FALSE(f.scroll->lastZoomAnimated());
}

TEST(ScrollZoom, NothingZoomsWithoutAViewForZooming) {
  ZoomFixture f;
  f.delegate->zoomed = nullptr;
  // With no view to zoom, the scale stays 1 and no rectangle is recorded.
  f.scroll->setZoomScale(3);
  f.scroll->zoom({0, 0, 30, 60}, true);
  EXPECT_EQ(f.scroll->zoomScale(), 1);
  EXPECT_EQ(f.scroll->lastZoomRect(), std::nullopt);
  EXPECT_EQ(f.picture->transform(), AffineTransform::identity());
}

}  // namespace
}  // namespace halvoran::ui
