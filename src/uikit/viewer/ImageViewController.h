#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/control/Button.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/values/Image.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/ScrollView.h"

namespace halvoran::uikit {

// One picture full screen on black. The patient zooms it (pinch or double tap), pans it down to
// close it, taps once to hide or show the buttons, closes it with a button and passes it on with
// the share sheet. Made with a picture in memory or with a web address to load; the presenter sets
// its accessibility label and presents it full screen.
class ImageViewController : public ui::ViewController,
                            public ui::ScrollViewDelegate,
                            public ui::GestureRecognizerDelegate {
  struct Tag {};

 public:
  // Above this downward speed (points per second) a pan that ends closes the viewer.
  static constexpr ui::CGFloat kClosingSpeed = 100;

  explicit ImageViewController(Tag);
  static std::shared_ptr<ImageViewController> make(ui::Image image);
  // Shows the HUD and loads `url`; the share button slides in once the picture is there, and a
  // failed load closes the viewer.
  static std::shared_ptr<ImageViewController> make(const std::string& url);

  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
  const std::shared_ptr<ui::Button>& btnShare() const { return btnShare_; }
  const std::optional<ui::Point>& originalCenter() const { return originalCenter_; }
  const std::shared_ptr<ui::PanGestureRecognizer>& panRecognizer() const { return panRecognizer_; }
  // The share button's distance inside the safe area's trailing edge (negative: beyond it).
  ui::CGFloat shareButtonInset() const;

  void close();
  void share();
  void handleDoubleTap(ui::GestureRecognizer& recognizer);
  void handleSingleTap();
  void handlePan(ui::GestureRecognizer& recognizer);

  bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
  std::shared_ptr<ui::View> viewForZooming(ui::ScrollView& scrollView) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  std::shared_ptr<ImageViewController> self();
  void setUp(bool loading);
  void setUpScrollView();
  void setUpCloseButton();
  void setUpShareButton(bool loading);
  void setUpGestures();
  void load(const std::string& url);
  void loadFinished(bool succeeded);
  bool atMinimumZoom() const;
  ui::Point restingCenter() const;

  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  const std::shared_ptr<ui::ImageView> imageView_ = std::make_shared<ui::ImageView>();
  const std::shared_ptr<ui::Button> closeButton_ = ui::Button::make();
  const std::shared_ptr<ui::Button> btnShare_ = ui::Button::make(ui::ButtonType::system);
  std::optional<ui::Point> originalCenter_;
  std::shared_ptr<ui::PanGestureRecognizer> panRecognizer_;
  ui::ConstraintPtr shareTrailing_;
};

}  // namespace halvoran::uikit
