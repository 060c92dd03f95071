/*
 * Makes a background-coloured view with a gray medium spinner that starts animating at setup and
 * is recentred in the bounds at each layout.
 */
#include "uikit/views/LoadingView.h"

#include "uikit/theme/Styles.h"

namespace halvoran::uikit {

LoadingView::LoadingView(Tag, ui::Rect frame) : View(frame) {}

std::shared_ptr<LoadingView> LoadingView::make(ui::Rect frame) {
  auto view = std::make_shared<LoadingView>(Tag{}, frame);
  view->setUp();
  return view;
}

void LoadingView::setUp() {
  setBackgroundColor(Styles::color(Styles::Color::background));
  auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::medium);
  spinner->setColor(ui::Color::gray());
  addSubview(spinner);
  spinner->setAutoresizingMask(ui::flexibleLeftMargin | ui::flexibleTopMargin);
  spinner->startAnimating();
  spinner_ = std::move(spinner);
}

void LoadingView::layoutSubviews() {
  View::layoutSubviews();
  const auto area = bounds();
  // Centring on each layout follows any size change: bounds of 320 × 44 put the spinner at (160,
  // 22).
  spinner_->setCenter({area.midX(), area.midY()});
}

}  // namespace halvoran::uikit
