/*
 * Keeps a text view's height equal to its fitted text height, clamped between `minHeight` and
 * `maxHeight`, by adjusting one height constraint in `layoutSubviews`. Each pass measures only
 * when the text or the bounds changed, and a pass that changes the constant flags a scroll for the
 * next pass. `setFont` and `updateMaxHeight` recompute the cap and force a fresh pass. The view
 * must come from `make`, which registers it for its own end-of-editing notification; the
 * destructor unregisters it.
 */
#include "conversation/input/GrowingTextView.h"

#include <algorithm>

#include "model/helpers/StringHelpers.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/values/Utf16.h"

namespace halvoran::conversation {

GrowingTextView::GrowingTextView(Tag) {
  setTextContainerInset(kTextInset);
  setContentMode(ui::ContentMode::redraw);
}

std::shared_ptr<GrowingTextView> GrowingTextView::make() {
  auto view = std::make_shared<GrowingTextView>(Tag{});
  if (view->traitCollection().verticalSizeClass == ui::SizeClass::regular) {
    view->maxInputLines_ = kMaxInputLinesRegular;
  }
  // This needs the view already owned by a shared_ptr, since it calls shared_from_this, so it
  // cannot run in the constructor.
  view->observeEndOfEditing();
  return view;
}

GrowingTextView::~GrowingTextView() {
  ui::NotificationCenter::defaultCenter().removeObservers(this);
}

void GrowingTextView::observeEndOfEditing() {
  const std::weak_ptr<GrowingTextView> weak =
      std::static_pointer_cast<GrowingTextView>(shared_from_this());
  const ui::TextView* self = this;
  // The view is captured weakly so the centre does not keep it alive. Notifications from other
  // text views are ignored by comparing the notification's object with `self`.
  ui::NotificationCenter::defaultCenter().addObserver(
      ui::notifications::textViewDidEndEditing, self,
      [weak, self](const ui::Notification& notification) {
        const auto view = weak.lock();
        if (view && notification.object == self) view->textDidEndEditing();
      },
      this);
}

void GrowingTextView::textDidEndEditing() {
  if (trimWhenEndEditing_) {
    setText(model::strip(text()));
  }
  scrollAfterHeightChange();
}

void GrowingTextView::setText(std::string text) {
  ui::TextView::setText(std::move(text));
  setNeedsDisplay();
}

void GrowingTextView::setFont(std::optional<ui::Font> font) {
  ui::TextView::setFont(std::move(font));
  updateMaxHeight();
}

void GrowingTextView::updateMaxHeight() {
  // Without a font a line counts as 1 point, so 5 lines give max(30, 5) + 9 + 9 = 48. With
  // 20-point lines the result is max(30, 100) + 18 = 118.
  const ui::CGFloat lineHeight = font() ? font()->lineHeight() : 1;
  const auto inset = textContainerInset();
  maxHeight_ = std::max(kMinLinesHeight, maxInputLines_ * lineHeight) + inset.top + inset.bottom;
  // Clearing the cached size makes the next pass measure even when the text and bounds are
  // unchanged.
  oldSize_ = {};
  setNeedsLayout();
  layoutIfNeeded();
}

ui::Size GrowingTextView::intrinsicContentSize() const {
  return {noIntrinsicMetric, kIntrinsicHeight};
}

void GrowingTextView::layoutSubviews() {
  ui::TextView::layoutSubviews();
  const ui::Size size = bounds().size;
  if (text() == oldText_ && size == oldSize_) return;
  oldText_ = text();
  oldSize_ = size;
  const ui::CGFloat height = fittedHeight();
  adoptHeightConstraint(height);
  if (height == heightConstraint_->constant()) {
    if (shouldScrollAfterHeightChanged_) {
      shouldScrollAfterHeightChanged_ = false;
      scrollAfterHeightChange();
    }
    return;
  }
  // A layout pass that finds the new height in place scrolls.
  shouldScrollAfterHeightChanged_ = true;
  heightConstraint_->setConstant(height);
}

ui::CGFloat GrowingTextView::fittedHeight() {
  ++fittingPasses_;
  ui::CGFloat height = sizeThatFits({bounds().width(), 0}).height;
  if (minHeight_ > 0 && height <= minHeight_) height = minHeight_;
  if (maxHeight_ > 0 && height > maxHeight_) height = maxHeight_;
  return height;
}

// The view's own height-equals-constant constraint (the last one when there are several), else a
// new one of `height`.
void GrowingTextView::adoptHeightConstraint(ui::CGFloat height) {
  if (heightConstraint_) return;
  for (const auto& constraint : constraints()) {
    if (constraint->firstItem().get() == this &&
        constraint->firstAttribute() == ui::LayoutAttribute::height &&
        constraint->relation() == ui::LayoutRelation::equal && !constraint->secondItem()) {
      heightConstraint_ = constraint;
    }
  }
  if (heightConstraint_) return;
  heightConstraint_ = heightAnchor().constraintEqualToConstant(height);
  addConstraint(heightConstraint_);
}

void GrowingTextView::scrollAfterHeightChange() {
  // Offsets count UTF-16 units, as the text view's ranges do, not bytes of the UTF-8 string.
  const std::size_t at = isFirstResponder() ? ui::utf16Length(text()) : 0;
  scrollRangeToVisible({at, 0});
}

}  // namespace halvoran::conversation
