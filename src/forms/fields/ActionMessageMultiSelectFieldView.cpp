/*
 * Implements the multi-select field over the shared option table. `make` builds the table with the
 * check-box cell identifier, colours the label and ticks the prefilled values without reporting
 * them. `showAnswer` ticks held values the same silent way. Only the patient's taps, through
 * `didSelectRowAt` and `didDeselectRowAt`, go to the weak delegate, one call per tick or untick.
 */
#include "forms/fields/ActionMessageMultiSelectFieldView.h"

#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {

// The check-box image follows the cell's selection: ticked while selected, empty otherwise.
std::optional<ui::Image> ActionMessageMultiSelectFieldViewCell::image(bool selected) const {
  return selected ? uikit::Styles::checkBoxSelectedImage()
                  : uikit::Styles::checkBoxUnselectedImage();
}

ActionMessageMultiSelectFieldView::ActionMessageMultiSelectFieldView(Tag, Field field)
    : OptionTableFieldView(std::move(field)) {}

std::shared_ptr<ActionMessageMultiSelectFieldView> ActionMessageMultiSelectFieldView::make(
    Field field) {
  auto view = std::make_shared<ActionMessageMultiSelectFieldView>(Tag{}, std::move(field));
  // If the table cannot be built, the view is returned bare, with no label colour and no prefill.
  if (!view->buildOptionTable(model::ActionMessagesFieldType::multiSelect, true,
                              ActionMessageMultiSelectFieldViewCell::kReuseIdentifier)) {
    return view;
  }
  view->label()->setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  if (const auto& prefill = view->field().value; prefill && prefill->arrayValue) {
    view->tickOptionsValued(*prefill->arrayValue);
  }
  return view;
}

bool ActionMessageMultiSelectFieldView::animatesRowReset() const {
  // Row resets animate only when `uikit::transitionsAnimate` allows transitions.
  return uikit::transitionsAnimate();
}

// Ticking only adds rows; rows not named in `values` keep their state. A value that matches no row
// is skipped, and a repeated value selects the same row again.
void ActionMessageMultiSelectFieldView::tickOptionsValued(const std::vector<std::string>& values) {
  for (const auto& value : values) {
    if (const auto row = rowOfValue(value)) {
      tableView()->selectRow(ui::IndexPath{.section = 0, .row = *row}, false);
    }
  }
}

void ActionMessageMultiSelectFieldView::showAnswer(const HeldAnswer& answer) {
  const auto* held = std::get_if<FormAnswer>(&answer);
  // The answer is ignored when the table is not built, when it is a picture, or when it holds no
  // list of texts.
  if (!isBuilt() || !held || !held->texts()) return;
  tickOptionsValued(*held->texts());
}

void ActionMessageMultiSelectFieldView::didSelectRowAt(ui::TableView& table,
                                                       ui::IndexPath indexPath) {
  const auto value = reportableValue(table, indexPath);
  // A row without a reportable value is neither reported nor given a new cell state.
  if (!value) return;
  if (const auto delegate = multiSelectDelegate_.lock()) {
    delegate->multiSelectOptionSelected(*field().name, *value);
  }
  // The visible cell is set selected, animated, after the report; a row off screen has no cell, so
  // only the table's selection changes.
  if (const auto cell = table.cellForRow(indexPath)) cell->setSelected(true, true);
}

void ActionMessageMultiSelectFieldView::didDeselectRowAt(ui::TableView& table,
                                                         ui::IndexPath indexPath) {
  const auto value = reportableValue(table, indexPath);
  if (!value) return;
  if (const auto delegate = multiSelectDelegate_.lock()) {
    delegate->multiSelectOptionDeselected(*field().name, *value);
  }
  if (const auto cell = table.cellForRow(indexPath)) cell->setSelected(false, true);
}

}  // namespace halvoran::forms
