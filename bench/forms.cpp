// A multi-select field of 2,000 options: its table never scrolls, so every row is built when the
// field is first shown, and again when the patient changes the text size. Each must stay well
// under 100 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "forms/fields/ActionMessageMultiSelectFieldView.h"

namespace {

using namespace halvoran;
using forms::ActionMessageMultiSelectFieldView;

constexpr std::size_t kOptions = 2'000;

forms::FieldViewBase::Field longField() {
  forms::FieldViewBase::Field field;
  field.type = model::ActionMessagesFieldType::multiSelect;
  field.name = "conditions";
  field.label = "Conditions";
  for (std::size_t i = 0; i < kOptions; ++i) {
    model::ActionMessages::Form::Screen::Field::Option option;
    option.label = "Condition " + std::to_string(i);
    option.value = "c" + std::to_string(i);
    field.options.push_back(std::move(option));
  }
  return field;
}

// Built and laid out as tall as its rows, so that every row gets its cell.
std::shared_ptr<ActionMessageMultiSelectFieldView> shownField(
    const forms::FieldViewBase::Field& field) {
  auto view = ActionMessageMultiSelectFieldView::make(field);
  auto& table = *view->tableView();
  table.setFrame(ui::Rect{0, 0, 390, view->tableViewHeightConstraint()->constant()});
  table.layoutSubviews();
  return view;
}

void buildAndShowEveryRow(benchmark::State& state) {
  const auto field = longField();
  for (auto _ : state) {
    auto view = shownField(field);
    benchmark::DoNotOptimize(view->tableView()->visibleCells().size());
  }
  state.counters["rows"] = double(kOptions);
}
BENCHMARK(buildAndShowEveryRow)->Unit(benchmark::kMillisecond);

void textSizeChangeReloadsEveryRow(benchmark::State& state) {
  const auto view = shownField(longField());
  for (auto _ : state) {
    view->traitCollectionDidChange(std::nullopt);
    benchmark::DoNotOptimize(view->tableView()->visibleCells().size());
  }
  state.counters["rows"] = double(view->tableView()->visibleCells().size());
}
BENCHMARK(textSizeChangeReloadsEveryRow)->Unit(benchmark::kMillisecond);

}  // namespace
