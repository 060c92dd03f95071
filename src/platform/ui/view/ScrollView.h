#pragma once

#include <optional>

#include "platform/ui/view/View.h"

namespace halvoran::ui {

enum class ScrollIndicatorStyle { defaultStyle, black, white };
enum class KeyboardDismissMode { none, onDrag, interactive };

class ScrollView;

// Hears offset changes. Held weakly.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView& scrollView) { (void)scrollView; }
  // The subview that zooming scales; none (the default) turns zooming off.
  virtual std::shared_ptr<View> viewForZooming(ScrollView& scrollView) {
    return (void)scrollView, nullptr;
  }
};

// A view whose bounds origin is its content offset.
class ScrollView : public View {
 public:
  using View::View;

  Point contentOffset() const { return bounds().origin; }
  void setContentOffset(Point offset, bool animated = false);
  // Whether the last offset change asked for an animation.
  bool lastOffsetChangeAnimated() const { return lastAnimated_; }
  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size) { contentSize_ = size; }
  EdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(EdgeInsets insets) { contentInset_ = insets; }
  EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
  void setScrollIndicatorInsets(EdgeInsets insets) { indicatorInsets_ = insets; }

  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool on) { scrollEnabled_ = on; }
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool on) { showsVertical_ = on; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool on) { showsHorizontal_ = on; }
  ScrollIndicatorStyle indicatorStyle() const { return indicatorStyle_; }
  void setIndicatorStyle(ScrollIndicatorStyle style) { indicatorStyle_ = style; }
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool on) { scrollsToTop_ = on; }
  bool alwaysBounceHorizontal() const { return bounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool on) { bounceHorizontal_ = on; }
  bool alwaysBounceVertical() const { return bounceVertical_; }
  void setAlwaysBounceVertical(bool on) { bounceVertical_ = on; }
  KeyboardDismissMode keyboardDismissMode() const { return dismissMode_; }
  void setKeyboardDismissMode(KeyboardDismissMode mode) { dismissMode_ = mode; }
  void flashScrollIndicators() { ++flashes_; }
  int scrollIndicatorFlashCount() const { return flashes_; }

  // ---- zoom: the delegate's viewForZooming is scaled between the minimum and the maximum
  CGFloat minimumZoomScale() const { return minimumZoom_; }
  void setMinimumZoomScale(CGFloat scale) { minimumZoom_ = scale; }
  CGFloat maximumZoomScale() const { return maximumZoom_; }
  void setMaximumZoomScale(CGFloat scale) { maximumZoom_ = scale; }
  CGFloat zoomScale() const { return zoomScale_; }
  // Clamped to the minimum and maximum; nothing changes without a view to zoom.
  void setZoomScale(CGFloat scale, bool animated = false);
  // Zooms so that `rect` (in the zoomed view's coordinates) fills the bounds as far as the
  // scale limits allow, and scrolls it into view.
  void zoom(Rect rect, bool animated);
  // The rectangle of the last zoom(rect:animated:), for tests.
  std::optional<Rect> lastZoomRect() const { return lastZoomRect_; }
  bool lastZoomAnimated() const { return lastZoomAnimated_; }

  std::shared_ptr<LayoutGuide> contentLayoutGuide();
  std::shared_ptr<LayoutGuide> frameLayoutGuide();

  void setScrollDelegate(std::weak_ptr<ScrollViewDelegate> delegate) {
    scrollDelegate_ = std::move(delegate);
  }

 protected:
  // Runs after every offset change, before the delegate hears of it.
  virtual void contentOffsetDidChange() {}

 private:
  std::shared_ptr<View> zoomingView();
  bool applyZoom(CGFloat scale, bool animated);

  std::weak_ptr<ScrollViewDelegate> scrollDelegate_;
  CGFloat minimumZoom_ = 1;
  CGFloat maximumZoom_ = 1;
  CGFloat zoomScale_ = 1;
  std::optional<Rect> lastZoomRect_;
  bool lastZoomAnimated_ = false;
  Size contentSize_;
  EdgeInsets contentInset_;
  EdgeInsets indicatorInsets_;
  bool lastAnimated_ = false;
  bool scrollEnabled_ = true;
  bool showsVertical_ = true;
  bool showsHorizontal_ = true;
  ScrollIndicatorStyle indicatorStyle_ = ScrollIndicatorStyle::defaultStyle;
  bool scrollsToTop_ = true;
  bool bounceHorizontal_ = false;
  bool bounceVertical_ = false;
  KeyboardDismissMode dismissMode_ = KeyboardDismissMode::none;
  int flashes_ = 0;
  std::shared_ptr<LayoutGuide> contentGuide_;
  std::shared_ptr<LayoutGuide> frameGuide_;
};

}  // namespace halvoran::ui
