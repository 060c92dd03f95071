// Accepting a signature on the largest box (1800 × 600 points at scale 3: 5400 × 1800 pixels)
// renders the drawing on the main queue, then the form encodes the picture as PNG for upload.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "forms/signature/HLVSignatureView.h"
#include "platform/graphics/ImageEncoding.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/view/Window.h"

namespace {

using namespace halvoran;

// Each drawing holds 300 × 40 = 12,000 points.
constexpr int kStrokes = 300;
constexpr int kPointsPerStroke = 40;

// Wavy strokes spread over the whole box.
ui::Drawing aLongSignature() {
  std::vector<ui::Stroke> strokes;
  const ui::InkingTool pen{ui::InkingTool::InkType::pen, ui::Color::black(), 4};
  for (int s = 0; s < kStrokes; ++s) {
    ui::Stroke stroke{{}, pen};
    // 28 rows 20 points apart: s = 27 sits at 20 + 27 × 20 = 560, and s = 28 wraps back to 20.
    const double row = 20 + (s % 28) * 20.0;
    // Every 28 strokes shift 160 points right; s = 299 starts at 10 × 160 = 1600 and ends at 1600
    // + 39 × 4 = 1756, inside the 1800-point width.
    const double start = (s / 28) * 160.0;
    for (int p = 0; p < kPointsPerStroke; ++p) {
      // y swings up to 8 points around its row, so the lowest point, 568, stays inside the
      // 600-point height.
      stroke.points.push_back({start + p * 4.0, row + 8 * std::sin(p / 3.0)});
    }
    strokes.push_back(std::move(stroke));
  }
  return ui::Drawing(std::move(strokes));
}

struct LargestBox {
  LargestBox() {
    ui::Screen::main().setScale(3);
    window->addSubview(box);
    box->canvas()->setDrawing(aLongSignature());
  }
  const std::shared_ptr<ui::Window> window = ui::Window::make({0, 0, 1900, 700});
  const std::shared_ptr<forms::HLVSignatureView> box =
      forms::HLVSignatureView::make({0, 0, 1800, 600});
};

void acceptRendersTheLargestBox(benchmark::State& state) {
  // Built once per benchmark run, outside the timed loop, which only repeats the render.
  const LargestBox largest;
  for (auto _ : state) {
    auto image = largest.box->renderedImage();
    benchmark::DoNotOptimize(image);
  }
  state.counters["strokes"] = kStrokes;
}
BENCHMARK(acceptRendersTheLargestBox)->Unit(benchmark::kMillisecond);

void encodeTheLargestSignatureAsPng(benchmark::State& state) {
  const LargestBox largest;
  // Rendered once before the loop, so iterations time only the PNG encoding.
  const auto image = largest.box->renderedImage();
  for (auto _ : state) {
    auto png = platform::pngRepresentation(*image->pixels());
    benchmark::DoNotOptimize(png);
  }
  state.counters["pixels"] = double(image->pixels()->width) * image->pixels()->height;
}
BENCHMARK(encodeTheLargestSignatureAsPng)->Unit(benchmark::kMillisecond);

}  // namespace
