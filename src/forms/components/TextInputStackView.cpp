/*
 * Builds a titled one-line text input. make stores the settings, then setupView stacks the title,
 * the field and an underline, and makes the view the field's delegate. Every edit is checked
 * against the character limit before it applies. When editing ends, the trimmed text is reported
 * under the key.
 */
#include "forms/components/TextInputStackView.h"

#include <memory>
#include <utility>

#include "forms/components/FormInputParts.h"
#include "forms/model/FormTextScan.h"
#include "model/helpers/StringHelpers.h"
#include "platform/ui/view/Responder.h"

namespace halvoran::forms {

TextInputStackView::TextInputStackView(Tag)
    : StackView(ui::Rect{}),
      titleLabel_(form_input::makeTitleLabel()),
      textField_(form_input::makeTextField()) {}

std::shared_ptr<TextInputStackView> TextInputStackView::make(
    std::string title, std::string placeholder, std::string key, ui::KeyboardType keyboardType,
    std::optional<std::size_t> maxCharacters) {
  auto view = std::make_shared<TextInputStackView>(Tag{});
  view->title_ = std::move(title);
  view->placeholder_ = std::move(placeholder);
  view->key_ = std::move(key);
  view->keyboardType_ = keyboardType;
  view->maxCharacters_ = maxCharacters;
  view->setupView();
  return view;
}

void TextInputStackView::setupView() {
  form_input::applyStackSettings(*this);
  titleLabel_->setText(title_);
  textField_->setDelegate(std::static_pointer_cast<TextInputStackView>(sharedView()));
  textField_->setPlaceholder(placeholder_);
  textField_->inputTraits().keyboardType = keyboardType_;
  addArrangedSubview(titleLabel_);
  addArrangedSubview(textField_);
  addArrangedSubview(form_input::makeUnderline());
}

void TextInputStackView::doneButtonAction() {
  textField_->resignFirstResponder();
}

// The candidate is the text the edit would leave, counted in user-perceived characters.
bool TextInputStackView::shouldChangeCharactersIn(ui::TextField& field, ui::Range16 range,
                                                  const std::string& replacement) {
  const auto& text = field.text();
  // The field's range counts UTF-16 units; it is converted to positions in the UTF-8 text, and an
  // edit is refused when no such positions exist.
  const auto replaced = model::rangeFromNSRange(text, range.location, range.length);
  if (!replaced) return false;
  // Without a limit, any edit on a valid range passes.
  if (!maxCharacters_) return true;
  const auto candidate = text.substr(0, replaced->begin) + replacement + text.substr(replaced->end);
  // With a limit of 5, text "abcd", range {4, 0} and replacement "ef", the candidate "abcdef" has
  // 6 characters and is refused.
  return model::characterCount(candidate) <= *maxCharacters_;
}

void TextInputStackView::textFieldDidEndEditing(ui::TextField& field) {
  // Only the reported copy is trimmed, so "Main St  " is sent as "Main St" while the field keeps
  // the spaces.
  if (const auto d = delegate())
    d->textInputDidEndEditing(key_, withoutTrailingWhiteSpace(field.text()));
}

void TextInputStackView::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  StackView::traitCollectionDidChange(previous);
  form_input::refreshFonts(*titleLabel_, *textField_);
}

}  // namespace halvoran::forms
