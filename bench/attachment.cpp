// Preparing a 6000 x 4000-point camera photo for upload: the picker's 4096-point limit, the
// upright redraw at one pixel a point within 2000 x 4000 pixels, and the JPEG the upload carries.
// Each benchmark reports the process's peak resident memory so far.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Floor.h"
#include "conversation/attachments/ImagePicker.h"
#include "conversation/attachments/PatientInputAttachmentViewController.h"
#include "platform/graphics/ImageEncoding.h"
#include "platform/ui/values/ImageUpload.h"

namespace {

using halvoran::conversation::ImagePicker;
using halvoran::conversation::PatientInputAttachmentViewController;
using halvoran::platform::ImageOrientation;
namespace ui = halvoran::ui;

// A photo of 6000 x 4000 points at scale 1: stored upright, or stored standing (4000 x 6000
// pixels) with the orientation that turns it a quarter, as cameras held sideways write them.
ui::Image photo(bool turned) {
  const int width = turned ? 4000 : 6000;
  const int height = turned ? 6000 : 4000;
  halvoran::platform::Bitmap bitmap{width, height, {}, 1.0};
  bitmap.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < bitmap.pixels.size(); i += 4) {
    const auto p = static_cast<std::uint8_t>(i / 4 % 251);
    bitmap.pixels[i] = p;
    bitmap.pixels[i + 1] = static_cast<std::uint8_t>(255 - p);
    bitmap.pixels[i + 2] = static_cast<std::uint8_t>(p / 2);
    bitmap.pixels[i + 3] = 255;
  }
  return ui::Image::bitmap(std::make_shared<const halvoran::platform::Bitmap>(std::move(bitmap)),
                           turned ? ImageOrientation::right : ImageOrientation::up);
}

ui::Image upload(const ui::Image& picked) {
  return *ui::normalizedForUpload(picked, PatientInputAttachmentViewController::kMaxUploadWidth,
                                  PatientInputAttachmentViewController::kMaxUploadHeight);
}

void reportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LimitTo4096(benchmark::State& state) {
  const ui::Image picked = photo(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(ImagePicker::limitedToMaxSide(picked));
  reportPeakMemory(state);
}
BENCHMARK(BM_LimitTo4096)->Arg(0)->Arg(1)->ArgName("turned")->Unit(benchmark::kMillisecond);

void BM_NormalizeForUpload(benchmark::State& state) {
  const ui::Image limited = ImagePicker::limitedToMaxSide(photo(state.range(0) != 0));
  for (auto _ : state) benchmark::DoNotOptimize(upload(limited));
  reportPeakMemory(state);
}
BENCHMARK(BM_NormalizeForUpload)->Arg(0)->Arg(1)->ArgName("turned")->Unit(benchmark::kMillisecond);

void BM_EncodeJpeg(benchmark::State& state) {
  const ui::Image prepared = upload(ImagePicker::limitedToMaxSide(photo(false)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto jpeg = halvoran::platform::jpegRepresentation(*prepared.pixels(), 0.9);
    bytes = jpeg ? jpeg->size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["jpeg_KiB"] = static_cast<double>(bytes) / 1024.0;
  reportPeakMemory(state);
}
BENCHMARK(BM_EncodeJpeg)->Unit(benchmark::kMillisecond);

// The whole road from the picked photo to the bytes the upload sends; its floor is encoding the
// prepared picture, which no way of preparing it avoids.
void BM_PickedPhotoToJpeg(benchmark::State& state) {
  const ui::Image picked = photo(state.range(0) != 0);
  for (auto _ : state) {
    const ui::Image prepared = upload(ImagePicker::limitedToMaxSide(picked));
    benchmark::DoNotOptimize(halvoran::platform::jpegRepresentation(*prepared.pixels(), 0.9));
  }
  reportPeakMemory(state);
  const ui::Image prepared = upload(ImagePicker::limitedToMaxSide(picked));
  halvoran::bench::reportFloor(state, [&] {
    benchmark::DoNotOptimize(halvoran::platform::jpegRepresentation(*prepared.pixels(), 0.9));
  });
}
BENCHMARK(BM_PickedPhotoToJpeg)->Arg(0)->Arg(1)->ArgName("turned")->Unit(benchmark::kMillisecond);

}  // namespace
