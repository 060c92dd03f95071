/*
 * Builds a radio-style option table on top of OptionTableFieldView, whose cells draw a filled or
 * empty radio image. make builds the table and chooses the prefilled option only when building
 * succeeds. Prefill and held answers both go through chooseOptionValued, which selects the row
 * without a report. A tap goes through didSelectRowAt, which reports to the weakly held delegate
 * and then marks the cell.
 */
#include "forms/fields/ActionMessageRadioFieldView.h"

#include "uikit/theme/Styles.h"

namespace halvoran::forms {

std::optional<ui::Image> ActionMessageRadioOptionTableViewCell::image(bool selected) const {
  return selected ? uikit::Styles::radioButtonFilledImage()
                  : uikit::Styles::radioButtonEmptyImage();
}

std::optional<ui::Color> ActionMessageRadioOptionTableViewCell::unselectedTint() const {
  return uikit::Styles::color(uikit::Styles::Color::text);
}

ActionMessageRadioFieldView::ActionMessageRadioFieldView(Tag, Field field, bool wrapperDesign)
    : OptionTableFieldView(std::move(field)), wrapperDesign_(wrapperDesign) {}

std::shared_ptr<ActionMessageRadioFieldView> ActionMessageRadioFieldView::make(Field field,
                                                                               bool wrapperDesign) {
  auto view = std::make_shared<ActionMessageRadioFieldView>(Tag{}, std::move(field), wrapperDesign);
  // applyPrefill is skipped when the shared builder fails; it also checks isBuilt itself, so later
  // calls from hosts are harmless on an unbuilt view.
  if (view->buildOptionTable(model::ActionMessagesFieldType::radio, false,
                             ActionMessageRadioOptionTableViewCell::kReuseIdentifier)) {
    view->applyPrefill();
  }
  return view;
}

void ActionMessageRadioFieldView::applyPrefill() {
  if (const auto& prefill = field().value; isBuilt() && prefill && prefill->stringValue) {
    chooseOptionValued(*prefill->stringValue);
  }
}

void ActionMessageRadioFieldView::showAnswer(const HeldAnswer& answer) {
  if (const auto* value = heldText(answer)) chooseOptionValued(*value);
}

void ActionMessageRadioFieldView::chooseOptionValued(const std::string& value) {
  // The table tells the row's cell, when it has one.
  if (const auto row = rowOfValue(value))
    tableView()->selectRow(ui::IndexPath{.section = 0, .row = *row}, false);
}

// The cell is marked selected only after the delegate has been told, and only when reportableValue
// yields a value and the table still has a cell for that row.
void ActionMessageRadioFieldView::didSelectRowAt(ui::TableView& table, ui::IndexPath indexPath) {
  const auto value = reportableValue(table, indexPath);
  if (!value) return;
  if (const auto delegate = radioDelegate_.lock()) {
    delegate->radioOptionSelected(*field().name, *value);
  }
  if (const auto cell = table.cellForRow(indexPath)) cell->setSelected(true, true);
}

}  // namespace halvoran::forms
