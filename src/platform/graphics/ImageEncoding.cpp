#include "platform/graphics/ImageEncoding.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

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

#ifdef JCS_EXTENSIONS
// The encoder reads the RGBA rows in place and skips their fourth byte.
constexpr int kJpegInputComponents = 4;
constexpr J_COLOR_SPACE kJpegInputSpace = JCS_EXT_RGBX;

JSAMPROW jpegRow(const std::uint8_t* rgba, int /*width*/, std::uint8_t* /*row*/) {
  // The encoder only reads the row, though it takes it as writable.
  return const_cast<JSAMPROW>(rgba);
}
#else
constexpr int kJpegInputComponents = 3;
constexpr J_COLOR_SPACE kJpegInputSpace = JCS_RGB;

JSAMPROW jpegRow(const std::uint8_t* rgba, int width, std::uint8_t* rgb) {
  for (int x = 0; x < width; ++x) {
    std::copy_n(rgba + 4 * x, 3, rgb + 3 * x);
  }
  return rgb;
}
#endif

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
  info.input_components = kJpegInputComponents;
  info.in_color_space = kJpegInputSpace;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {
        jpegRow(image.pixels.data() + info.next_scanline * stride, image.width, row)};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

// Where the PNG encoder writes. A failure to grow is noted and ends in no picture.
struct PngSink {
  std::vector<std::uint8_t> bytes;
  bool failed = false;
};

void appendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  if (sink->failed) return;
  try {
    sink->bytes.insert(sink->bytes.end(), data, data + length);
  } catch (const std::bad_alloc&) {
    sink->failed = true;
  }
}

// Signatures and drawings are mostly flat: each pixel minus its left neighbour is zero almost
// everywhere, and run-length matching at the fastest level packs those zeros about as tightly as
// the default settings do, many times faster.
void chooseFastSettings(png_structp png) {
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
}

// Plain C flow only between setjmp and the last libpng call, as for JPEG.
bool compressPng(const Bitmap& image, PngSink& sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, appendPng, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The pixels are the screen's sRGB values; saying so keeps a viewer from guessing the colours.
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  chooseFastSettings(png);
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    // libpng only reads the row, though it takes it as writable.
    png_write_row(png, const_cast<png_bytep>(image.pixels.data() + stride * y));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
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
  PngSink sink;
  if (!compressPng(image, sink) || sink.failed) return std::nullopt;
  return std::move(sink.bytes);
}

}  // namespace halvoran::platform
