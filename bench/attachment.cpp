// Preparing a 6000 x 4000-point camera photo for upload: the picker's 4096-point limit, the
// upright redraw at one pixel a point within 2000 x 4000 pixels, and the JPEG the upload carries.
// Each benchmark reports the process's peak resident memory while it ran, and the most memory
// its work took beside the program's own, measured in decoded photos.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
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

constexpr double kPhotoMiB = 6000.0 * 4000 * 4 / (1 << 20);

// A line of /proc/self/status in MiB: "VmRSS:" now, "VmHWM:" the peak since the last reset.
double residentMiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string name;
  double kib = 0;
  while (status >> name) {
    if (name == field && status >> kib) return kib / 1024;
  }
  return 0;
}

// Measures the peak resident memory from here on, beside what the program holds now.
class PeakMemory {
 public:
  PeakMemory() {
    // Writing 5 sets the peak back to the present size.
    std::ofstream("/proc/self/clear_refs") << "5";
    base_ = residentMiB("VmRSS:");
  }
  double peak() const { return residentMiB("VmHWM:"); }
  double addedInPhotos() const { return (peak() - base_) / kPhotoMiB; }

 private:
  double base_ = 0;
};

void reportPeakMemory(benchmark::State& state, const PeakMemory& memory) {
  state.counters["peak_MiB"] = memory.peak();
  state.counters["peak_x_photo"] = memory.addedInPhotos();
}

void BM_LimitTo4096(benchmark::State& state) {
  const PeakMemory memory;
  const ui::Image picked = photo(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(ImagePicker::limitedToMaxSide(picked));
  reportPeakMemory(state, memory);
}
BENCHMARK(BM_LimitTo4096)->Arg(0)->Arg(1)->ArgName("turned")->Unit(benchmark::kMillisecond);

void BM_NormalizeForUpload(benchmark::State& state) {
  const PeakMemory memory;
  const ui::Image limited = ImagePicker::limitedToMaxSide(photo(state.range(0) != 0));
  for (auto _ : state) benchmark::DoNotOptimize(upload(limited));
  reportPeakMemory(state, memory);
}
BENCHMARK(BM_NormalizeForUpload)->Arg(0)->Arg(1)->ArgName("turned")->Unit(benchmark::kMillisecond);

void BM_EncodeJpeg(benchmark::State& state) {
  const PeakMemory memory;
  const ui::Image prepared = upload(ImagePicker::limitedToMaxSide(photo(false)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto jpeg = halvoran::platform::jpegRepresentation(*prepared.pixels(), 0.9);
    bytes = jpeg ? jpeg->size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["jpeg_KiB"] = static_cast<double>(bytes) / 1024.0;
  reportPeakMemory(state, memory);
}
BENCHMARK(BM_EncodeJpeg)->Unit(benchmark::kMillisecond);

// The whole road from the picked photo to the bytes the upload sends; its floor is encoding the
// prepared picture, which no way of preparing it avoids. The loop keeps the photo for the next
// round; the picker lets it go once it is limited, so the road's own peak ("road_x_photo") is
// measured once that way.
void BM_PickedPhotoToJpeg(benchmark::State& state) {
  {
    const PeakMemory road;
    const ui::Image limited = ImagePicker::limitedToMaxSide(photo(state.range(0) != 0));
    const ui::Image prepared = upload(limited);
    benchmark::DoNotOptimize(halvoran::platform::jpegRepresentation(*prepared.pixels(), 0.9));
    state.counters["road_x_photo"] = road.addedInPhotos();
  }
  const PeakMemory memory;
  const ui::Image picked = photo(state.range(0) != 0);
  for (auto _ : state) {
    const ui::Image prepared = upload(ImagePicker::limitedToMaxSide(picked));
    benchmark::DoNotOptimize(halvoran::platform::jpegRepresentation(*prepared.pixels(), 0.9));
  }
  reportPeakMemory(state, memory);
  const ui::Image prepared = upload(ImagePicker::limitedToMaxSide(picked));
  halvoran::bench::reportFloor(state, [&] {
    benchmark::DoNotOptimize(halvoran::platform::jpegRepresentation(*prepared.pixels(), 0.9));
  });
}
BENCHMARK(BM_PickedPhotoToJpeg)->Arg(0)->Arg(1)->ArgName("turned")->Unit(benchmark::kMillisecond);

}  // namespace
