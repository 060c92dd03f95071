#pragma once

#include <memory>
#include <optional>
#include <string>

#include "conversation/onboarding/StreamInfoViewDelegate.h"
#include "conversation/views/StreamInfoTopBarView.h"
#include "model/MembershipStream.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/TextView.h"
#include "platform/ui/view/View.h"

namespace halvoran::conversation {

// The panel in place of the message input of a stream whose membership is inactive: the plan's
// message on the inactive colour, with its links, phone numbers and addresses to follow. A short
// message takes the room it needs. A long one takes at most 70 % of the usable height of the
// first window, scrolls, and gets the top bar: a tap on it collapses the panel to a strip or
// expands it again, and pulling the text down shrinks the panel towards the strip. Main thread
// only.
class StreamInactiveView : public ui::View, public ui::ScrollViewDelegate {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kStartHeight = 100;
  static constexpr ui::CGFloat kTextTop = 40;
  static constexpr ui::CGFloat kShortTextTop = 5;
  static constexpr ui::CGFloat kInset = 14;
  static constexpr ui::CGFloat kSpacing = 8;
  // Shares of the usable height: the most the panel takes, and the least content with a top bar.
  static constexpr ui::CGFloat kMaximumShare = 0.7;
  static constexpr ui::CGFloat kTopBarShare = 0.3;
  // The collapsed strip is this much above the bottom inset.
  static constexpr ui::CGFloat kStripHeight = 80;
  // The bottom inset of a window without one, and without a window.
  static constexpr ui::CGFloat kDefaultBottomInset = 14;
  static constexpr double kSpringDuration = 0.4;
  static constexpr double kSpringDamping = 3.0;
  // Pulls resize the panel only while the text is scrolled less than this.
  static constexpr ui::CGFloat kPullZone = 5;

  explicit StreamInactiveView(Tag) : View(ui::Rect{}) {}
  static std::shared_ptr<StreamInactiveView> make();

  // The bottom safe-area inset of the application's first window; kDefaultBottomInset when it is
  // 0 or there is no window.
  static ui::CGFloat bottomInset();
  // The height of the first window less its top and bottom safe-area insets; 0 without a window.
  static ui::CGFloat usableHeight();
  static ui::CGFloat collapsedHeight() { return bottomInset() + kStripHeight; }

  std::shared_ptr<StreamInfoViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<StreamInfoViewDelegate> d) { delegate_ = std::move(d); }

  const std::shared_ptr<ui::TextView>& body() const { return body_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::View>& stackViewContainer() const { return stackViewContainer_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<StreamInfoTopBarView>& topBarView() const { return topBarView_; }
  const std::shared_ptr<ui::TapGestureRecognizer>& tapRecognizer() const { return tapRecognizer_; }
  const std::optional<std::string>& streamId() const { return streamId_; }
  const std::string& lastAccessibilitySent() const { return lastAccessibilitySent_; }
  // The panel's height, as its height constraint holds it.
  ui::CGFloat height() const { return heightConstraint_->constant(); }
  const ui::ConstraintPtr& heightConstraint() const { return heightConstraint_; }
  const ui::ConstraintPtr& textTopConstraint() const { return textTopConstraint_; }

  // Shows the stream's inactive message and sizes the panel for the container's current height:
  // no top bar while the message is short, else the top bar and at most the panel's share of the
  // usable height. The chevron keeps its turn.
  void configure(const model::MembershipStream& stream);
  // Collapses the expanded panel, or expands the collapsed one, in a spring animation that the
  // screen's layout follows.
  void backgroundTapped();
  // While the top bar shows and the text is scrolled less than kPullZone, the offset resizes the
  // panel: down to the collapsed height, and up to no more than the expanded cap.
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

 private:
  void setupView();
  void setupScrollView();
  void setupStack();
  // The expanded height: the content and the bottom inset, within the panel's share.
  ui::CGFloat expandedHeight() const;

  std::weak_ptr<StreamInfoViewDelegate> delegate_;
  const std::shared_ptr<ui::TextView> body_ = std::make_shared<ui::TextView>();
  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  const std::shared_ptr<ui::View> stackViewContainer_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<StreamInfoTopBarView> topBarView_ = StreamInfoTopBarView::make();
  std::shared_ptr<ui::TapGestureRecognizer> tapRecognizer_;
  std::optional<std::string> streamId_;
  std::string lastAccessibilitySent_;
  ui::ConstraintPtr heightConstraint_;
  ui::ConstraintPtr textTopConstraint_;
};

}  // namespace halvoran::conversation
