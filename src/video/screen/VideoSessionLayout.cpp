/*
 * Builds the screen's views and swaps their constraints between the large layout and the
 * transcript layout. Views are added in a fixed order, with the captions table last, so later ones
 * draw above earlier ones. The remote container starts full screen, the loader is centred, the
 * preview sits top-trailing, the control bar is on the safe-area bottom, and the table sits above
 * the bar. Each layout change deactivates the stored constraint set before it activates the new
 * one. The preview's and the remote window's size constraints are kept, so later aspect changes
 * only adjust their constants.
 */
#include <algorithm>
#include <utility>

#include "platform/ui/animation/Animator.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/theme/Styles.h"
#include "video/screen/VideoSessionViewController.h"

// The screen's views, their constraints, and the two layouts.
namespace halvoran::video {
namespace video_session_layout_detail {

// A window for a video of `aspect` (width over height) whose longer side is `longest`: portrait
// videos keep that height, the others that width.
ui::Size sizeForAspect(ui::CGFloat longest, double aspect) {
  // With longest 200: aspect 0.5 gives 100×200, aspect 2 gives 200×100, and aspect 1 gives
  // 200×200.
  if (aspect < 1) return {longest * aspect, longest};
  return {longest, longest / aspect};
}

void resize(const ui::ConstraintPtr& height, const ui::ConstraintPtr& width, double aspect) {
  // A missing constraint, or an aspect that is not positive (NaN included), leaves the sizes
  // unchanged.
  if (!height || !width || !(aspect > 0)) return;
  // The longer current side is kept as the new longest side. A 120×90 window given aspect 0.75
  // becomes 90 wide and 120 high.
  const auto size = sizeForAspect(std::max(height->constant(), width->constant()), aspect);
  height->setConstant(size.height);
  width->setConstant(size.width);
}

std::optional<ui::Size> sizeOf(const ui::ConstraintPtr& height, const ui::ConstraintPtr& width) {
  if (!height || !width) return std::nullopt;
  // Built as width then height from the two constants. Returns nullopt when either constraint is
  // absent.
  return ui::Size{width->constant(), height->constant()};
}

}  // namespace video_session_layout_detail

namespace layout_detail = video_session_layout_detail;

void VideoSessionViewController::setupViews() {
  // This call order sets the drawing order, because each later subview draws above the earlier
  // ones.
  setUpRemoteContainer();
  setUpLoader();
  setUpPublisherContainer();
  setUpControlBarView();
  setUpGapView();
  setUpTableView();
}

void VideoSessionViewController::setUpRemoteContainer() {
  view()->addSubview(remoteContainer_);
  remoteContainer_->setTranslatesAutoresizingMaskIntoConstraints(false);
  remoteContainer_->setBackgroundColor(ui::Color::black());
  // The set is stored so remakeRemoteConstraints can deactivate it when the layout changes.
  remoteConstraints_ = fullScreenRemoteConstraints();
  ui::LayoutConstraint::activate(remoteConstraints_);
}

std::vector<ui::ConstraintPtr> VideoSessionViewController::fullScreenRemoteConstraints() {
  const auto& root = view();
  // Top, left and right are pinned to the root. The bottom stops at the safe area, the same edge
  // the control bar sits on.
  return {
      remoteContainer_->leftAnchor().constraintEqualTo(root->leftAnchor()),
      remoteContainer_->topAnchor().constraintEqualTo(root->topAnchor()),
      remoteContainer_->rightAnchor().constraintEqualTo(root->rightAnchor()),
      remoteContainer_->bottomAnchor().constraintEqualTo(
          root->safeAreaLayoutGuide()->bottomAnchor()),
  };
}

void VideoSessionViewController::setUpLoader() {
  const auto& root = view();
  root->addSubview(loader_);
  loader_->setTranslatesAutoresizingMaskIntoConstraints(false);
  const ui::Multiplier share{kLoaderWidthShare};
  // Both width and height are a share of the root's width, so the loader stays square. The two ≤
  // kLoaderMaximum constraints cap it.
  auto width = loader_->widthAnchor().constraintEqualTo(root->widthAnchor(), share);
  auto height = loader_->heightAnchor().constraintEqualTo(root->widthAnchor(), share);
  width->setPriority({kLoaderSharePriority});
  height->setPriority({kLoaderSharePriority});
  ui::LayoutConstraint::activate({
      width,
      height,
      loader_->widthAnchor().constraintLessThanOrEqualToConstant(kLoaderMaximum),
      loader_->heightAnchor().constraintLessThanOrEqualToConstant(kLoaderMaximum),
      loader_->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      loader_->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
  });
}

// The preview is sized from the screen as it is when the view loads, and only resized later.
void VideoSessionViewController::setUpPublisherContainer() {
  const auto& root = view();
  root->addSubview(publisherContainer_);
  publisherContainer_->setTranslatesAutoresizingMaskIntoConstraints(false);
  publisherContainer_->setBackgroundColor(ui::Color::clear());
  const auto& safeArea = root->safeAreaLayoutGuide();
  // Bounds are read once at load. A zero size here leaves the preview at zero until
  // resizePublisher runs.
  const auto size = root->bounds().size;
  publisherBottom_ =
      publisherContainer_->topAnchor().constraintEqualTo(safeArea->topAnchor(), kInset);
  // Height and width are kept as separate constants, so layout_detail::resize can reshape the
  // preview when an aspect arrives.
  publisherHeight_ =
      publisherContainer_->heightAnchor().constraintEqualToConstant(kWindowShare * size.height);
  publisherWidth_ =
      publisherContainer_->widthAnchor().constraintEqualToConstant(kWindowShare * size.width);
  // Pins the preview to the safe area's top-trailing corner, kInset in from each edge.
  ui::LayoutConstraint::activate({
      publisherBottom_,
      publisherContainer_->trailingAnchor().constraintEqualTo(safeArea->trailingAnchor(), -kInset),
      publisherHeight_,
      publisherWidth_,
  });
}

void VideoSessionViewController::setUpControlBarView() {
  const auto& root = view();
  const auto& bar = controlBar_->view();
  root->addSubview(bar);
  bar->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      bar->heightAnchor().constraintEqualToConstant(controlBarHeight),
      bar->leftAnchor().constraintEqualTo(root->leftAnchor()),
      bar->rightAnchor().constraintEqualTo(root->rightAnchor()),
      bar->bottomAnchor().constraintEqualTo(root->safeAreaLayoutGuide()->bottomAnchor()),
  });
}

void VideoSessionViewController::setUpGapView() {
  const auto& root = view();
  root->addSubview(gapView_);
  gapView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The gap view fades together with the control bar in toggleControlsWithDefaultDuration.
  ui::LayoutConstraint::activate({
      gapView_->topAnchor().constraintEqualTo(controlBar_->view()->bottomAnchor()),
      gapView_->leftAnchor().constraintEqualTo(root->leftAnchor()),
      gapView_->rightAnchor().constraintEqualTo(root->rightAnchor()),
      gapView_->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
  });
}

void VideoSessionViewController::setUpTableView() {
  view()->addSubview(tableView_);
  tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  // Configured before its constraints are set. configureTableView reads tableView_ directly.
  configureTableView();
  auto constraints = tableSideConstraints();
  // The first height is kCaptionsHeight. Returning from transcript mode uses
  // kReturnedCaptionsHeight instead.
  constraints.push_back(tableView_->heightAnchor().constraintEqualToConstant(kCaptionsHeight));
  tableConstraints_ = std::move(constraints);
  ui::LayoutConstraint::activate(tableConstraints_);
  // Starts hidden. didToggleClosedCaptions and showTranscriptMode fade it in.
  tableView_->setAlpha(0);
}

// Inset from both sides of the screen, just above the control bar.
std::vector<ui::ConstraintPtr> VideoSessionViewController::tableSideConstraints() {
  const auto& root = view();
  return {
      tableView_->leadingAnchor().constraintEqualTo(root->leadingAnchor(), kInset),
      tableView_->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -kInset),
      tableView_->bottomAnchor().constraintEqualTo(controlBar_->view()->topAnchor(), -kInset),
  };
}

void VideoSessionViewController::remakeRemoteConstraints(std::vector<ui::ConstraintPtr> remote) {
  // Deactivating first means the old and new sets are never active together and so cannot
  // conflict.
  ui::LayoutConstraint::deactivate(remoteConstraints_);
  remoteConstraints_ = std::move(remote);
  ui::LayoutConstraint::activate(remoteConstraints_);
}

void VideoSessionViewController::remakeTableConstraints(std::vector<ui::ConstraintPtr> table) {
  ui::LayoutConstraint::deactivate(tableConstraints_);
  tableConstraints_ = std::move(table);
  ui::LayoutConstraint::activate(tableConstraints_);
}

std::optional<ui::Size> VideoSessionViewController::publisherSize() const {
  return layout_detail::sizeOf(publisherHeight_, publisherWidth_);
}

std::optional<ui::Size> VideoSessionViewController::remoteWindowSize() const {
  return layout_detail::sizeOf(remoteHeight_, remoteWidth_);
}

void VideoSessionViewController::resizePublisher(double aspect) {
  layout_detail::resize(publisherHeight_, publisherWidth_, aspect);
}

void VideoSessionViewController::resizeRemoteWindow(double aspect) {
  layout_detail::resize(remoteHeight_, remoteWidth_, aspect);
}

// A fifth of the screen; with the provider's aspect known, within the preview's longer side.
ui::Size VideoSessionViewController::transcriptWindowSize() const {
  const auto aspect = connection_->startingRemoteAspect();
  // Example: a 120×90 preview gives longest 120, and aspect 0.5 yields a 60×120 window.
  if (aspect && *aspect > 0 && publisherHeight_ && publisherWidth_) {
    const auto longest = std::max(publisherHeight_->constant(), publisherWidth_->constant());
    return layout_detail::sizeForAspect(longest, *aspect);
  }
  // With no view loaded yet, the fallback size is 0×0.
  const auto size = viewIfLoaded() ? viewIfLoaded()->bounds().size : ui::Size{};
  return {kWindowShare * size.width, kWindowShare * size.height};
}

void VideoSessionViewController::showTranscriptMode() {
  const auto target = transcriptWindowSize();
  // The mode is set and the table reloaded before animating, so the table already has one section
  // per caption.
  transcriptMode_ = VideoChatMode::transcriptMode;
  tableView_->reloadData();
  ui::View::animate(
      kLayoutSpringDuration, 0, 1.0, 0, ui::animationBeginFromCurrentState, [this, target] {
        const auto& root = view();
        const auto& safeArea = root->safeAreaLayoutGuide();
        tableView_->setAlpha(1);
        root->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::coal_80));
        remoteContainer_->layer().cornerRadius = kRemoteWindowRadius;
        remoteContainer_->setClipsToBounds(true);
        remoteContainer_->layer().borderColor = ui::Color::white().cgColor();
        remoteContainer_->layer().borderWidth = kRemoteWindowBorder;
        // Kept as members so didChangeAspect can later resize the window through
        // resizeRemoteWindow.
        remoteHeight_ = remoteContainer_->heightAnchor().constraintEqualToConstant(target.height);
        remoteWidth_ = remoteContainer_->widthAnchor().constraintEqualToConstant(target.width);
        remakeRemoteConstraints({
            remoteContainer_->topAnchor().constraintEqualTo(safeArea->topAnchor(), kInset),
            remoteContainer_->leadingAnchor().constraintEqualTo(safeArea->leadingAnchor(), kInset),
            remoteHeight_,
            remoteWidth_,
        });
        auto table = tableSideConstraints();
        // Pinning the top below the preview, with the bottom above the bar, lets the table's
        // height follow the space between them.
        table.push_back(
            tableView_->topAnchor().constraintEqualTo(publisherContainer_->bottomAnchor(), kInset));
        remakeTableConstraints(std::move(table));
        // Laying out inside the animation block is what animates the constraint changes.
        root->layoutIfNeeded();
      });
}

void VideoSessionViewController::restoreLargeView(bool hidingCaptions) {
  const auto& root = view();
  // Captions keep their alpha when they should stay visible, as after the transcript control.
  if (hidingCaptions) tableView_->setAlpha(0);
  root->setBackgroundColor(ui::Color::black());
  remoteContainer_->layer().cornerRadius = 0;
  remoteContainer_->setClipsToBounds(true);
  remoteContainer_->layer().borderColor = ui::Color::clear().cgColor();
  remoteContainer_->layer().borderWidth = 0;
  // Clearing these makes resizeRemoteWindow a no-op while the remote view fills the screen.
  remoteHeight_.reset();
  remoteWidth_.reset();
  remakeRemoteConstraints(fullScreenRemoteConstraints());
  auto table = tableSideConstraints();
  table.push_back(tableView_->heightAnchor().constraintEqualToConstant(kReturnedCaptionsHeight));
  remakeTableConstraints(std::move(table));
  root->layoutIfNeeded();
}

}  // namespace halvoran::video
