// Appending a page to a long goals list: the shown rows plus the page replace the list's section
// (no steps worked out) and the table configures the cards on screen. The 100th page of 100 rows
// on a list of 9,900 must stay well inside one 60 Hz frame (16 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "model/PatientGoals.h"
#include "platform/dispatch/Runtime.h"
#include "records/goals/PatientGoalsViewController.h"

namespace {

using halvoran::model::PatientGoal;
using halvoran::records::PatientGoalsViewController;

std::vector<PatientGoal::Data> goals(int from, int count) {
  std::vector<PatientGoal::Data> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int n = from; n < from + count; ++n) {
    PatientGoal::Data goal;
    goal.id = "goal-" + std::to_string(n);
    goal.title = "Walk " + std::to_string(n) + " minutes every day";
    goal.startDate = "3/1/2025";
    goal.endDate = "6/30/2099";
    out.push_back(std::move(goal));
  }
  return out;
}

void appendHundredthPage(benchmark::State& state) {
  const auto previous =
      halvoran::platform::Runtime::install(halvoran::platform::Runtime::makeManual());
  const auto screen = PatientGoalsViewController::make("Set goals with your care team.", 101);
  screen->view()->setFrame({0, 0, 390, 844});
  auto& table = *screen->tableView();
  table.setFrame({0, 0, 358, 760});
  halvoran::model::PatientGoals page;
  page.active = PatientGoal{goals(9'900, 100), PatientGoal::Links{101}};
  const auto shown = goals(0, 9'900);
  for (auto _ : state) {
    // A copy of the rows the list held when the page was asked for, as the loader hands over.
    screen->appendGoals(page, shown);
    table.layoutIfNeeded();
    benchmark::DoNotOptimize(table.visibleCells().size());
  }
  state.counters["rows"] = double(table.numberOfRows(0));
  state.counters["visible"] = double(table.visibleCells().size());
  halvoran::platform::Runtime::install(previous);
}
BENCHMARK(appendHundredthPage)->Unit(benchmark::kMillisecond);

}  // namespace
