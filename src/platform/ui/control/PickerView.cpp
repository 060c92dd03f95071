/*
 * Caches the data source's component and row counts on the first read or select, and keeps one
 * selected row per component, clamped on each load. Titles are asked of the delegate every time;
 * only userSelectRow reports a change to it.
 */
#include "platform/ui/control/PickerView.h"

#include <algorithm>

namespace halvoran::ui {

void PickerView::reloadAllComponents() {
  load();
}

// The data source is told of the picker itself, which is not const to it.
void PickerView::load() const {
  // Set before asking, so a data source that reads the picker back does not start load again.
  loaded_ = true;
  const auto source = source_.lock();
  auto& self = const_cast<PickerView&>(*this);
  // A data source that is gone counts as zero components.
  const std::size_t components = source ? source->numberOfComponents(self) : 0;
  rows_.assign(components, 0);
  // resize keeps the selections of components that still exist and starts new ones at row 0. A
  // selection of 7 becomes 4 when a reload gives 5 rows. A component with no rows keeps its old
  // index, and selectedRow reports -1 for it.
  selected_.resize(components, 0);
  for (std::size_t c = 0; c < components; ++c) {
    rows_[c] = source->numberOfRowsInComponent(self, c);
    if (rows_[c] > 0) selected_[c] = std::min(selected_[c], rows_[c] - 1);
  }
}

void PickerView::ensureLoaded() const {
  if (!loaded_) load();
}

std::size_t PickerView::numberOfComponents() const {
  ensureLoaded();
  return rows_.size();
}

std::size_t PickerView::numberOfRows(std::size_t component) const {
  ensureLoaded();
  return component < rows_.size() ? rows_[component] : 0;
}

int PickerView::selectedRow(std::size_t component) const {
  if (numberOfRows(component) == 0) return -1;
  return int(selected_[component]);
}

void PickerView::selectRow(std::size_t row, std::size_t component, bool animated) {
  (void)animated;
  ensureLoaded();
  if (row < numberOfRows(component)) selected_[component] = row;
}

std::string PickerView::title(std::size_t row, std::size_t component) {
  const auto delegate = delegate_.lock();
  if (!delegate) return "?";
  if (const auto attributed = delegate->attributedTitleForRow(*this, row, component)) {
    return attributed->string();
  }
  return delegate->titleForRow(*this, row, component).value_or("?");
}

bool PickerView::userSelectRow(std::size_t row, std::size_t component) {
  ensureLoaded();
  if (row >= numberOfRows(component)) return false;
  selected_[component] = row;
  if (const auto delegate = delegate_.lock()) delegate->didSelectRow(*this, row, component);
  return true;
}

}  // namespace halvoran::ui
