#include "conversation/views/TranslatedMessageView.h"

namespace halvoran::conversation {

std::shared_ptr<TranslatedMessageView> TranslatedMessageView::make() {
  auto view = std::make_shared<TranslatedMessageView>(Tag{});
  view->setUp();
  return view;
}

void TranslatedMessageView::setUp() {
  stack_->setAxis(ui::LayoutAxis::vertical);
  stack_->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(stack_);
  for (const auto& label : {bodyLabel_, pendingLabel_, footerLabel_}) {
    label->setNumberOfLines(0);
    stack_->addArrangedSubview(label);
  }
  bodyLabel_->setHidden(true);
  pendingLabel_->setHidden(true);
  ui::LayoutConstraint::activate({
      stack_->topAnchor().constraintEqualTo(topAnchor()),
      stack_->bottomAnchor().constraintEqualTo(bottomAnchor()),
      stack_->leadingAnchor().constraintEqualTo(leadingAnchor()),
      stack_->trailingAnchor().constraintEqualTo(trailingAnchor()),
  });
}

void TranslatedMessageView::clear() {
  setHidden(true);
  // The footer is the block's own caption, set once when it is made: it stays.
  for (const auto& label : {bodyLabel_, pendingLabel_}) {
    label->setText(std::nullopt);
    label->setHidden(true);
  }
}

}  // namespace halvoran::conversation
