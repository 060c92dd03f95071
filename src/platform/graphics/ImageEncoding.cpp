#include "platform/graphics/ImageEncoding.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <memory>

namespace halvoran::platform {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the caller.
struct JpegErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void jpegErrorExit(j_common_ptr info) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  std::longjmp(manager->jump, 1);
}

void writeRgbRow(const std::uint8_t* rgba, int width, std::uint8_t* rgb) {
  for (int x = 0; x < width; ++x) {
    std::copy_n(rgba + 4 * x, 3, rgb + 3 * x);
  }
}

// Plain C flow only between setjmp and the last libjpeg call: nothing here owns a C++ resource.
// Gives the malloc'd output in `out`/`size`, or false.
bool compressJpeg(const Bitmap& image, int quality, std::uint8_t* row, unsigned char** out,
                  unsigned long* size) {
  jpeg_compress_struct info;
  JpegErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = jpegErrorExit;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, size);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  while (info.next_scanline < info.image_height) {
    writeRgbRow(image.pixels.data() + info.next_scanline * stride, image.width, row);
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> jpegRepresentation(const Bitmap& image, double quality) {
  if (!image.isValid() || !(quality >= 0.0 && quality <= 1.0)) return std::nullopt;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * 3);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const int q = std::clamp(static_cast<int>(std::lround(quality * 100.0)), 1, 100);
  const bool ok = compressJpeg(image, q, row.data(), &buffer, &size);
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(buffer, &std::free);
  if (!ok || buffer == nullptr) return std::nullopt;
  return std::vector<std::uint8_t>(buffer, buffer + size);
}

std::optional<std::vector<std::uint8_t>> pngRepresentation(const Bitmap& image) {
  if (!image.isValid()) return std::nullopt;
  png_image info{};
  info.version = PNG_IMAGE_VERSION;
  info.width = static_cast<png_uint_32>(image.width);
  info.height = static_cast<png_uint_32>(image.height);
  info.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&info, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) {
    png_image_free(&info);
    return std::nullopt;
  }
  std::vector<std::uint8_t> out(size);
  const bool ok =
      png_image_write_to_memory(&info, out.data(), &size, 0, image.pixels.data(), 0, nullptr);
  png_image_free(&info);
  if (!ok) return std::nullopt;
  out.resize(size);
  return out;
}

}  // namespace halvoran::platform
