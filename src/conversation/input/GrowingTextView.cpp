#include "conversation/input/GrowingTextView.h"

#include "model/helpers/StringHelpers.h"

namespace halvoran::conversation {

GrowingTextView::GrowingTextView(Tag) {
  setTextContainerInset(kTextInset);
}

std::shared_ptr<GrowingTextView> GrowingTextView::make() {
  auto view = std::make_shared<GrowingTextView>(Tag{});
  if (view->traitCollection().verticalSizeClass == ui::SizeClass::regular) {
    view->maxInputLines_ = kMaxInputLinesRegular;
  }
  return view;
}

ui::Size GrowingTextView::intrinsicContentSize() const {
  return {noIntrinsicMetric, kIntrinsicHeight};
}

void GrowingTextView::didEndResponding() {
  ui::TextView::didEndResponding();
  if (!trimWhenEndEditing_) return;
  setText(model::strip(text()));
  setNeedsDisplay();
}

}  // namespace halvoran::conversation
