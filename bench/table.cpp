// Reloading a long table: only the rows on screen get cells, so a reload plus the configuration
// of the visible cells must stay well inside one frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/ui/table/TableView.h"

namespace {

using namespace halvoran::ui;

struct LongList : TableViewDataSource {
  std::size_t rows = 10'000;
  std::size_t numberOfRowsInSection(TableView&, std::size_t) override { return rows; }
  std::shared_ptr<TableViewCell> cellForRowAt(TableView& table, IndexPath p) override {
    auto cell = table.dequeueReusableCell("row");
    cell->textLabel()->setText("Row " + std::to_string(p.row));
    cell->setAccessoryType(TableViewCellAccessoryType::disclosureIndicator);
    return cell;
  }
};

void reloadTenThousandRows(benchmark::State& state) {
  auto source = std::make_shared<LongList>();
  auto table = std::make_shared<TableView>(Rect{0, 0, 390, 20 * 44});
  table->registerClass<TableViewCell>("row");
  table->setRowHeight(44);
  table->setDataSource(source);
  for (auto _ : state) {
    table->reloadData();
    benchmark::DoNotOptimize(table->visibleCells().size());
  }
  state.counters["visible"] = double(table->visibleCells().size());
}
BENCHMARK(reloadTenThousandRows)->Unit(benchmark::kMicrosecond);

}  // namespace
