/*
 * Builds a select field: a styled box holding a text field and a chevron, where the text field's
 * input view is a one-column picker fed from the field's options. make runs setupView and then
 * adds a Done toolbar to the text field; setupView stops early when buildFrame rejects the field.
 * The view serves as its own picker data source and delegate, and picker rows map one to one onto
 * field().options. A prefill or a held answer moves the picker and the label without a report,
 * while turning the picker reports the option's value to the weakly held delegate.
 */
#include "forms/fields/ActionMessageSelectFieldView.h"

#include <algorithm>

#include "platform/texts/FormTexts.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {

ActionMessageSelectFieldView::ActionMessageSelectFieldView(Tag, Field field)
    : FieldViewBase(std::move(field)) {}

std::shared_ptr<ActionMessageSelectFieldView> ActionMessageSelectFieldView::make(Field field) {
  auto view = std::make_shared<ActionMessageSelectFieldView>(Tag{}, std::move(field));
  view->setupView();
  view->addDoneToolbar(*view->textField_);
  return view;
}

void ActionMessageSelectFieldView::setupView() {
  // Only a select-type field is built; on failure nothing below runs, the prefill included.
  if (!buildFrame({model::ActionMessagesFieldType::select}, ui::LayoutPriority::required())) {
    return;
  }
  addTapToDismiss();
  setupBox();
  stackView()->addArrangedSubview(pickerContainerView_);
  addHeightConstraints(*pickerContainerView_);
  applyHeightRule();
  if (const auto& prefill = field().value; prefill && prefill->stringValue) {
    showOptionValued(*prefill->stringValue);
  }
}

void ActionMessageSelectFieldView::setupBox() {
  auto& box = *pickerContainerView_;
  styleInputBox(box);
  box.setTranslatesAutoresizingMaskIntoConstraints(false);
  auto& row = *pickerStackView_;
  row.setAxis(ui::LayoutAxis::horizontal);
  row.setSpacing(kBoxSpacing);
  pinInside(pickerStackView_, box, kBoxInset);

  const auto self = weakSelf<ActionMessageSelectFieldView>();
  pickerView_->setDataSource(self);
  pickerView_->setDelegate(self);

  auto& input = *textField_;
  input.setInputView(pickerView_);
  input.setBackgroundColor(ui::Color::clear());
  input.setTextAlignment(ui::TextAlignment::left);
  input.setFont(fieldFont());
  // Never shown: the picker takes the keyboard's place.
  input.inputTraits().keyboardType = ui::KeyboardType::numberPad;
  input.setAccessibilityLabel(inputAccessibilityLabel());
  input.setAccessibilityHint(texts::localized(texts::FormFieldStrings::pickerAccessibilityHint,
                                              "Double tap to select option"));
  row.addArrangedSubview(textField_);

  auto& arrow = *dropArrowImageView_;
  arrow.setImage(uikit::Styles::bundleImage("downChevron"));
  arrow.setTintColor(uikit::Styles::color(uikit::Styles::Color::text));
  arrow.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::horizontal);
  row.addArrangedSubview(dropArrowImageView_);
}

void ActionMessageSelectFieldView::showOptionValued(const std::string& value) {
  const auto& options = field().options;
  // Linear search, so with duplicate values the first match wins: options with values [a, b, a]
  // and value a select row 0.
  const auto found =
      std::ranges::find_if(options, [&](const auto& option) { return option.value == value; });
  if (found == options.end()) return;
  // The row index is the option's position, matching what numberOfRowsInComponent and titleForRow
  // read from the same vector.
  pickerView_->selectRow(static_cast<std::size_t>(found - options.begin()), 0, false);
  // An option without a label shows empty text.
  textField_->setText(found->label.value_or(""));
}

void ActionMessageSelectFieldView::showAnswer(const HeldAnswer& answer) {
  if (const auto* value = heldText(answer)) showOptionValued(*value);
}

std::size_t ActionMessageSelectFieldView::numberOfComponents(ui::PickerView& picker) {
  (void)picker;
  return 1;
}

std::size_t ActionMessageSelectFieldView::numberOfRowsInComponent(ui::PickerView& picker,
                                                                  std::size_t component) {
  (void)picker, (void)component;
  return field().options.size();
}

std::optional<std::string> ActionMessageSelectFieldView::titleForRow(ui::PickerView& picker,
                                                                     std::size_t row,
                                                                     std::size_t component) {
  (void)picker, (void)component;
  const auto& options = field().options;
  // A row past the end yields no title instead of reading out of range.
  return row < options.size() ? options[row].label : std::nullopt;
}

void ActionMessageSelectFieldView::didSelectRow(ui::PickerView& picker, std::size_t row,
                                                std::size_t component) {
  (void)picker, (void)component;
  const auto& name = field().name;
  const auto& options = field().options;
  // Without a field name nothing can be reported, so not even the shown label changes.
  if (!name || row >= options.size()) return;
  const auto& option = options[row];
  // The label is needed for the text field and the value for the report; if either is missing, the
  // previous label stays.
  if (!option.label || !option.value) return;
  textField_->setText(*option.label);
  if (const auto delegate = selectDelegate_.lock()) {
    delegate->selectOptionSelected(*name, *option.value);
  }
}

}  // namespace halvoran::forms
