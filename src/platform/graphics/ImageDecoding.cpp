#include "platform/graphics/ImageDecoding.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
// clang-format on

#include <algorithm>
#include <array>
#include <csetjmp>
#include <optional>
#include <string>

namespace halvoran::platform {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& prefix) {
  return bytes.size() >= N && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// How large a picture may be.
struct Bounds {
  int maxSide = 0;
  long long maxPixels = 0;
};

std::optional<DecodeFailure> refuseSize(long long width, long long height, Bounds bounds) {
  if (width <= 0 || height <= 0) return DecodeFailure{"picture has no pixels"};
  const auto size = "picture of " + std::to_string(width) + " x " + std::to_string(height);
  if (width > bounds.maxSide || height > bounds.maxSide) {
    return DecodeFailure{size + " pixels exceeds " + std::to_string(bounds.maxSide) +
                         " pixels on a side"};
  }
  // Each side fits in an int, so the product fits in a long long.
  if (width * height > bounds.maxPixels) {
    return DecodeFailure{size + " pixels exceeds " + std::to_string(bounds.maxPixels) +
                         " pixels in all"};
  }
  return std::nullopt;
}

Bitmap blankBitmap(int width, int height) {
  Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  return bitmap;
}

// libpng's simplified reader keeps its own error recovery; every failure comes back as false.
DecodeResult decodePng(std::span<const std::uint8_t> bytes, Bounds bounds) {
  png_image info{};
  info.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&info, bytes.data(), bytes.size())) {
    DecodeFailure failure{std::string("damaged PNG: ") + info.message};
    png_image_free(&info);
    return failure;
  }
  if (auto refused = refuseSize(info.width, info.height, bounds)) {
    png_image_free(&info);
    return *refused;
  }
  info.format = PNG_FORMAT_RGBA;
  auto bitmap = blankBitmap(static_cast<int>(info.width), static_cast<int>(info.height));
  if (!png_image_finish_read(&info, nullptr, bitmap.pixels.data(), 0, nullptr)) {
    DecodeFailure failure{std::string("truncated or damaged PNG: ") + info.message};
    png_image_free(&info);
    return failure;
  }
  png_image_free(&info);
  return bitmap;
}

// libjpeg reports fatal errors through error_exit, which must not return: the reader jumps back
// to the phase that was running. A file that ends early is only a warning to libjpeg (it pads
// the picture with grey); we treat it as fatal too.
struct JpegReader {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf jump{};
  std::array<char, JMSG_LENGTH_MAX> message{};

  JpegReader() {
    info.err = jpeg_std_error(&errors);
    errors.error_exit = &JpegReader::fail;
    errors.emit_message = &JpegReader::warn;
    info.client_data = this;
    jpeg_create_decompress(&info);
  }
  ~JpegReader() { jpeg_destroy_decompress(&info); }
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  [[noreturn]] static void fail(j_common_ptr common) {
    auto* self = static_cast<JpegReader*>(common->client_data);
    common->err->format_message(common, self->message.data());
    std::longjmp(self->jump, 1);
  }
  static void warn(j_common_ptr common, int level) {
    if (level < 0 && common->err->msg_code == JWRN_JPEG_EOF) fail(common);
  }
};

// Plain C flow only between setjmp and the last libjpeg call of each phase: nothing here owns a
// C++ resource.
bool readJpegHeader(JpegReader& reader, std::span<const std::uint8_t> bytes) {
  if (setjmp(reader.jump) != 0) return false;
  jpeg_mem_src(&reader.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&reader.info, TRUE);
  return true;
}

bool readJpegPixels(JpegReader& reader, std::uint8_t* pixels) {
  if (setjmp(reader.jump) != 0) return false;
  reader.info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&reader.info);
  if (reader.info.output_width != reader.info.image_width ||
      reader.info.output_height != reader.info.image_height || reader.info.output_components != 4) {
    std::snprintf(reader.message.data(), reader.message.size(), "unexpected output layout");
    return false;
  }
  const std::size_t stride = static_cast<std::size_t>(reader.info.output_width) * 4;
  while (reader.info.output_scanline < reader.info.output_height) {
    JSAMPROW rows[1] = {pixels + reader.info.output_scanline * stride};
    jpeg_read_scanlines(&reader.info, rows, 1);
  }
  jpeg_finish_decompress(&reader.info);
  return true;
}

DecodeResult decodeJpeg(std::span<const std::uint8_t> bytes, Bounds bounds) {
  JpegReader reader;
  if (!readJpegHeader(reader, bytes)) {
    return DecodeFailure{std::string("truncated or damaged JPEG: ") + reader.message.data()};
  }
  if (auto refused = refuseSize(reader.info.image_width, reader.info.image_height, bounds))
    return *refused;
  // No scaling is asked for, so the output has the header's size.
  auto bitmap = blankBitmap(static_cast<int>(reader.info.image_width),
                            static_cast<int>(reader.info.image_height));
  if (!readJpegPixels(reader, bitmap.pixels.data())) {
    return DecodeFailure{std::string("truncated or damaged JPEG: ") + reader.message.data()};
  }
  return bitmap;
}

}  // namespace

DecodeResult decodeImage(std::span<const std::uint8_t> bytes, int maxSide, long long maxPixels) {
  const Bounds bounds{maxSide, maxPixels};
  if (startsWith(bytes, kPngSignature)) return decodePng(bytes, bounds);
  if (startsWith(bytes, kJpegSignature)) return decodeJpeg(bytes, bounds);
  return DecodeFailure{"not a PNG or JPEG picture"};
}

}  // namespace halvoran::platform
