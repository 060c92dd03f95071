/*
 * Builds a multi-line text area field whose text view reports its edits back to this view. make
 * builds the view and then adds a Done toolbar. setupView stops when buildFrame rejects the field;
 * otherwise it styles and sizes the text view and shows any prefilled string. Each edit runs
 * textViewDidChange, which clears text made only of white space and reports either the text or
 * nothing to the weakly held delegate.
 */
#include "forms/fields/ActionMessageTextAreaFieldView.h"

#include "model/helpers/StringHelpers.h"

namespace halvoran::forms {

ActionMessageTextAreaFieldView::ActionMessageTextAreaFieldView(Tag, Field field)
    : FieldViewBase(std::move(field)) {}

std::shared_ptr<ActionMessageTextAreaFieldView> ActionMessageTextAreaFieldView::make(Field field) {
  auto view = std::make_shared<ActionMessageTextAreaFieldView>(Tag{}, std::move(field));
  view->setupView();
  view->addDoneToolbar(*view->textView_);
  return view;
}

void ActionMessageTextAreaFieldView::setupView() {
  if (!buildFrame({model::ActionMessagesFieldType::textArea}, ui::LayoutPriority::defaultLow())) {
    return;
  }
  addTapToDismiss();
  setupTextView();
  stackView()->addArrangedSubview(textView_);
  addHeightConstraints(*textView_);
  applyHeightRule();
  if (const auto& prefill = field().value; prefill && prefill->stringValue) {
    textView_->setText(*prefill->stringValue);
  }
}

void ActionMessageTextAreaFieldView::setupTextView() {
  auto& text = *textView_;
  text.setDelegate(weakSelf<ActionMessageTextAreaFieldView>());
  text.setBackgroundColor(ui::Color::clear());
  text.setTextAlignment(ui::TextAlignment::left);
  text.setFont(fieldFont());
  styleInputBox(text);
  // The text view grows with its text; the page around it scrolls instead.
  text.setScrollEnabled(false);
  text.setAccessibilityLabel(inputAccessibilityLabel());
  text.setTranslatesAutoresizingMaskIntoConstraints(false);
}

void ActionMessageTextAreaFieldView::showAnswer(const HeldAnswer& answer) {
  if (const auto* text = heldText(answer)) textView_->setText(*text);
}

void ActionMessageTextAreaFieldView::textViewDidChange(ui::TextView& view) {
  const auto& name = field().name;
  if (!name) return;
  // Blankness is judged on the stripped text, but the reported text is untrimmed: "  hi " is sent
  // as it is, while "   " is replaced by the placeholder and sent as nothing.
  const bool blank = model::strip(view.text()).empty();
  if (blank) view.setText(placeholderText_);
  if (const auto delegate = textAreaDelegate_.lock()) {
    delegate->textAreaChanged(*name, blank ? std::nullopt : std::optional(view.text()));
  }
}

}  // namespace halvoran::forms
