/*
 * Builds the full-screen viewer. setUp lays out a scroll view whose image view matches its size,
 * adds the close and share buttons, and adds three gesture recognizers, all targeting weak
 * references to the controller. The URL path parks the share button beyond the trailing edge and
 * shows the HUD while loading; loadFinished then slides the button in or dismisses the viewer. The
 * scroll view zooms imageView_ through viewForZooming. Panning acts only at minimum zoom, and
 * originalCenter_ holds the starting centre from the pan's start until its return animation ends.
 */
#include "uikit/viewer/ImageViewController.h"

#include <any>
#include <vector>

#include "core/effects/EffectPorts.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/controller/ActivityViewController.h"
#include "platform/ui/controller/PopoverPresentationController.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/images/ImageAddress.h"
#include "uikit/images/ImageLoader.h"
#include "uikit/viewer/ViewerButtons.h"

namespace halvoran::uikit {
namespace {

// The upper zoom bound; handleDoubleTap also divides the visible area by it to size the zoom
// rectangle.
constexpr ui::CGFloat kMaximumZoom = 10;
// Trailing constants for the share button: -30 keeps it 30 points inside the safe area, and 200
// places it beyond the trailing edge while a picture loads.
constexpr ui::CGFloat kShareInset = 30;
constexpr ui::CGFloat kShareOffscreen = 200;
// The duration in seconds of the controls' fade and of the pan's return animation.
constexpr double kControlsFade = 0.4;

}  // namespace

ImageViewController::ImageViewController(Tag) {}

std::shared_ptr<ImageViewController> ImageViewController::make(ui::Image image) {
  // Tag is private, so only make can construct the viewer. Shared ownership must exist before
  // setUp, because setUp calls self(), which relies on shared_from_this.
  auto viewer = std::make_shared<ImageViewController>(Tag{});
  viewer->setUp(false);
  viewer->imageView_->setImage(std::move(image));
  return viewer;
}

std::shared_ptr<ImageViewController> ImageViewController::make(const std::string& url) {
  auto viewer = std::make_shared<ImageViewController>(Tag{});
  viewer->setUp(true);
  viewer->load(url);
  return viewer;
}

std::shared_ptr<ImageViewController> ImageViewController::self() {
  return std::static_pointer_cast<ImageViewController>(shared_from_this());
}

ui::CGFloat ImageViewController::shareButtonInset() const {
  // The constraint stores the negated distance, so a constant of -30 reads as an inset of 30 and a
  // constant of 200 reads as -200.
  return -shareTrailing_->constant();
}

void ImageViewController::setUp(bool loading) {
  view()->setBackgroundColor(ui::Color::black());
  setUpScrollView();
  setUpCloseButton();
  setUpShareButton(loading);
  setUpGestures();
}

void ImageViewController::setUpScrollView() {
  const auto& root = view();
  root->addSubview(scrollView_);
  scrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  scrollView_->setScrollDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self()));
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  // At zoom 1 the picture fits the screen; atMinimumZoom compares against this value to decide
  // whether panning is allowed.
  scrollView_->setMinimumZoomScale(1);
  scrollView_->setMaximumZoomScale(kMaximumZoom);
  scrollView_->addSubview(imageView_);
  imageView_->setClipsToBounds(false);
  imageView_->setContentMode(ui::ContentMode::scaleAspectFit);
  imageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The image view takes the scroll view's size, so aspect-fit shows the whole picture at zoom 1.
  ui::LayoutConstraint::activate({
      scrollView_->topAnchor().constraintEqualTo(root->topAnchor()),
      scrollView_->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      scrollView_->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scrollView_->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      imageView_->widthAnchor().constraintEqualTo(scrollView_->widthAnchor()),
      imageView_->heightAnchor().constraintEqualTo(scrollView_->heightAnchor()),
  });
}

void ImageViewController::setUpCloseButton() {
  setUpViewerCloseButton(*view(), closeButton_);
  closeButton_->addTarget(std::weak_ptr(self()), &ImageViewController::close, ui::touchUpInside);
}

void ImageViewController::setUpShareButton(bool loading) {
  shareTrailing_ =
      setUpViewerShareButton(*view(), btnShare_, loading ? kShareOffscreen : -kShareInset);
  btnShare_->setImageEdgeInsets({0, 0, 2, 0});
  btnShare_->addTarget(std::weak_ptr(self()), &ImageViewController::share, ui::touchUpInside);
}

void ImageViewController::setUpGestures() {
  const auto weakSelf = std::weak_ptr(self());
  auto doubleTap = std::make_shared<ui::TapGestureRecognizer>();
  doubleTap->setNumberOfTapsRequired(2);
  doubleTap->addTarget(weakSelf, &ImageViewController::handleDoubleTap);
  scrollView_->addGestureRecognizer(doubleTap);
  auto singleTap = std::make_shared<ui::TapGestureRecognizer>();
  // The single tap waits for the double tap to fail, so a double tap does not also toggle the
  // controls.
  singleTap->require(doubleTap);
  singleTap->addTarget(weakSelf, &ImageViewController::handleSingleTap);
  scrollView_->addGestureRecognizer(singleTap);
  panRecognizer_ = std::make_shared<ui::PanGestureRecognizer>();
  // Making the controller the delegate lets gestureRecognizerShouldBegin block this pan while
  // zoomed in, which leaves panning to the scroll view.
  panRecognizer_->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(self()));
  panRecognizer_->addTarget(weakSelf, &ImageViewController::handlePan);
  scrollView_->addGestureRecognizer(panRecognizer_);
}

void ImageViewController::load(const std::string& url) {
  if (const auto hud = installedHud()) hud->showThemed(true);
  const auto weakSelf = std::weak_ptr(self());
  ImageLoader::shared()->load(imageView_, url, imageCacheKey(url),
                              [weakSelf](const std::optional<ui::Image>& image) {
                                // The HUD is dismissed even when the viewer is already gone; only
                                // the follow-up in loadFinished needs the viewer to still exist.
                                if (const auto hud = installedHud()) hud->dismissThemed();
                                if (const auto viewer = weakSelf.lock()) {
                                  viewer->loadFinished(image.has_value());
                                }
                              });
}

void ImageViewController::loadFinished(bool succeeded) {
  if (!succeeded) {
    dismiss(transitionsAnimate());
    return;
  }
  // The constant is set and layoutIfNeeded is called inside the animation block, so the button
  // slides from 200 beyond the edge to 30 inside it.
  ui::View::animate(0.4, 0, 1, 0, ui::animationOptionNone, [this] {
    shareTrailing_->setConstant(-kShareInset);
    view()->layoutIfNeeded();
  });
}

void ImageViewController::close() {
  dismiss(transitionsAnimate());
}

void ImageViewController::share() {
  const auto& image = imageView_->image();
  // With no picture there is nothing to share, so the viewer closes instead.
  if (!image) {
    dismiss(transitionsAnimate());
    return;
  }
  auto sheet = std::make_shared<ui::ActivityViewController>(std::vector<std::any>{*image});
  // The sheet is anchored to the share button only where it appears as a popover; elsewhere there
  // is no popover controller.
  if (const auto popover = sheet->popoverPresentationController()) {
    popover->setSourceView(btnShare_);
  }
  present(sheet, transitionsAnimate());
}

void ImageViewController::handleDoubleTap(ui::GestureRecognizer& recognizer) {
  // Any zoom above the minimum returns to it, so repeated double taps toggle between fitted and
  // zoomed.
  if (scrollView_->zoomScale() > scrollView_->minimumZoomScale()) {
    scrollView_->setZoomScale(scrollView_->minimumZoomScale(), true);
    return;
  }
  // The tap is converted to scroll-view coordinates, and the target is the visible area divided by
  // the maximum zoom, centred on the tap. For example, a 390 × 844 area gives a 39 × 84.4
  // rectangle around the tap, which means zooming to 10.
  const auto tap = imageView_->convert({recognizer.location(), {}}, scrollView_.get()).origin;
  const auto area = scrollView_->bounds().size;
  const auto width = area.width / scrollView_->maximumZoomScale();
  const auto height = area.height / scrollView_->maximumZoomScale();
  scrollView_->zoom({tap.x - width / 2, tap.y - height / 2, width, height}, true);
}

void ImageViewController::handleSingleTap() {
  // The share button's alpha serves as the state for both buttons: at 0 both are shown, otherwise
  // both are hidden.
  const ui::CGFloat alpha = btnShare_->alpha() == 0 ? 1 : 0;
  ui::View::animate(kControlsFade, [this, alpha] {
    btnShare_->setAlpha(alpha);
    closeButton_->setAlpha(alpha);
  });
}

bool ImageViewController::atMinimumZoom() const {
  return scrollView_->zoomScale() == scrollView_->minimumZoomScale();
}

ui::Point ImageViewController::restingCenter() const {
  // Uses the scroll view's centre when no pan has saved a starting point.
  return originalCenter_.value_or(scrollView_->center());
}

void ImageViewController::handlePan(ui::GestureRecognizer& recognizer) {
  auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
  // Ignored while zoomed in; gestureRecognizerShouldBegin also keeps the pan from starting then.
  if (!pan || !atMinimumZoom()) return;
  switch (pan->state()) {
    case ui::GestureRecognizerState::began:
      originalCenter_ = imageView_->center();
      break;
    case ui::GestureRecognizerState::changed: {
      const auto start = restingCenter();
      // The translation is added to the centre saved when the pan began, not accumulated between
      // calls.
      imageView_->setCenter({start.x + pan->translation().x, start.y + pan->translation().y});
      break;
    }
    case ui::GestureRecognizerState::ended:
    case ui::GestureRecognizerState::cancelled: {
      // Only downward speed counts: a fast upward or sideways pan springs back instead of closing
      // the viewer.
      if (pan->velocity().y > kClosingSpeed) {
        dismiss(transitionsAnimate());
        break;
      }
      const auto weakSelf = std::weak_ptr(self());
      ui::View::animate(
          kControlsFade,
          [this] {
            imageView_->setCenter(restingCenter());
            view()->layoutIfNeeded();
          },
          [weakSelf](bool) {
            // Cleared only once the picture is back at rest, after which restingCenter falls back
            // to the scroll view's centre.
            if (const auto viewer = weakSelf.lock()) viewer->originalCenter_.reset();
          });
      break;
    }
    default:
      break;
  }
}

bool ImageViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
  // Any other recognizer, such as the taps, always begins.
  return &recognizer != panRecognizer_.get() || atMinimumZoom();
}

std::shared_ptr<ui::View> ImageViewController::viewForZooming(ui::ScrollView&) {
  return imageView_;
}

void ImageViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  // After a trait change, zoom and scroll position reset so the picture is fitted again.
  scrollView_->setZoomScale(1, false);
  scrollView_->setContentOffset({0, 0}, true);
  view()->setNeedsLayout();
}

}  // namespace halvoran::uikit
