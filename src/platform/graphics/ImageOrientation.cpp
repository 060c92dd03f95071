#include "platform/graphics/ImageOrientation.h"

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "platform/foundation/LogSink.h"

namespace halvoran::platform {
namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kTiffHeaderSize = 8;
constexpr std::size_t kEntrySize = 12;
constexpr std::uint8_t kApp1 = 0xE1;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr char kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

// What the reader found: an orientation value, none, or the reason the block is damaged.
struct Reading {
  std::optional<std::uint16_t> value;
  const char* damage = nullptr;
};

Reading damaged(const char* reason) {
  return {std::nullopt, reason};
}

// Reads the TIFF structure inside an Exif block in the byte order its header names. Every read
// is checked against the block's end; a read past it marks the block damaged and gives 0.
class TiffReader {
 public:
  explicit TiffReader(std::span<const std::uint8_t> tiff) : tiff_(tiff) {}

  // The orientation value of the first directory.
  Reading orientation() {
    if (tiff_.size() < kTiffHeaderSize) return damaged("the header is truncated");
    if (!readByteOrder()) return damaged("the byte order is unknown");
    if (u16(2) != 42) return damaged("the header is not TIFF");
    const std::uint32_t first = u32(4);
    // Offsets 0 to 7 point back into the header: a directory that contains itself.
    if (first < kTiffHeaderSize) return damaged("the first directory points into the header");
    if (first > tiff_.size() - 2) return damaged("the first directory lies past the block");
    const std::uint16_t count = u16(first);
    const std::size_t entries = first + 2;
    if (count > (tiff_.size() - entries) / kEntrySize) {
      return damaged("the directory's entries run past the block");
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = entries + i * kEntrySize;
      if (u16(at) != kOrientationTag) continue;
      // A single short sits in the entry itself; any other form is not an orientation.
      if (u16(at + 2) != kShortType || u32(at + 4) != 1) return {};
      return {u16(at + 8), damage_};
    }
    return {std::nullopt, damage_};
  }

 private:
  bool readByteOrder() {
    bigEndian_ = tiff_[0] == 'M';
    return tiff_[0] == tiff_[1] && (tiff_[0] == 'M' || tiff_[0] == 'I');
  }
  std::uint32_t byteAt(std::size_t at) {
    if (at < tiff_.size()) return tiff_[at];
    damage_ = "a value lies past the block";
    return 0;
  }
  std::uint16_t u16(std::size_t at) {
    const auto a = byteAt(at);
    const auto b = byteAt(at + 1);
    return static_cast<std::uint16_t>(bigEndian_ ? (a << 8) | b : (b << 8) | a);
  }
  std::uint32_t u32(std::size_t at) {
    const std::uint32_t a = u16(at);
    const std::uint32_t b = u16(at + 2);
    return bigEndian_ ? (a << 16) | b : (b << 16) | a;
  }

  std::span<const std::uint8_t> tiff_;
  bool bigEndian_ = false;
  const char* damage_ = nullptr;
};

// The Exif block of a JPEG: the TIFF structure after "Exif\0\0" in the first APP1 segment that
// holds one.
struct ExifBlock {
  std::optional<std::span<const std::uint8_t>> tiff;
  const char* damage = nullptr;
};

// None when the file has no Exif block before its image data. A block whose length runs past the
// file is damaged.
ExifBlock exifBlock(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return {};
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return {};
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == kStartOfScan || marker == kEndOfImage) return {};
    const std::size_t length = (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
    const auto body = bytes.subspan(at + 4);
    const bool isExif = marker == kApp1 && body.size() >= sizeof kExifHeader &&
                        std::memcmp(body.data(), kExifHeader, sizeof kExifHeader) == 0;
    if (length < 2 || length - 2 > body.size()) {
      return {std::nullopt, isExif ? "the block is truncated" : nullptr};
    }
    if (isExif && length - 2 < sizeof kExifHeader) return {std::nullopt, "the block is truncated"};
    if (isExif) return {body.subspan(sizeof kExifHeader, length - 2 - sizeof kExifHeader)};
    at += 2 + length;
  }
  return {};
}

Reading readOrientation(std::span<const std::uint8_t> bytes) {
  const auto block = exifBlock(bytes);
  if (!block.tiff) return {std::nullopt, block.damage};
  return TiffReader(*block.tiff).orientation();
}

}  // namespace

bool swapsSides(ImageOrientation orientation) {
  return static_cast<int>(orientation) >= static_cast<int>(ImageOrientation::leftMirrored);
}

ImageOrientation exifOrientation(std::span<const std::uint8_t> bytes) {
  const auto reading = readOrientation(bytes);
  if (reading.damage) {
    logSink()->write({"com.halvoran.sdk", "graphics", LogSeverity::error,
                      std::string("Picture orientation ignored: the Exif block is damaged (") +
                          reading.damage + ")"});
    return ImageOrientation::up;
  }
  if (!reading.value || *reading.value < 1 || *reading.value > 8) return ImageOrientation::up;
  return static_cast<ImageOrientation>(*reading.value);
}

namespace {

struct Point {
  int x;
  int y;
};

// The stored pixel that lands at upright (x, y), for a stored picture of width w and height h.
Point storedPixelFor(ImageOrientation orientation, int x, int y, int w, int h) {
  switch (orientation) {
    case ImageOrientation::up:
      return {x, y};
    case ImageOrientation::upMirrored:
      return {w - 1 - x, y};
    case ImageOrientation::down:
      return {w - 1 - x, h - 1 - y};
    case ImageOrientation::downMirrored:
      return {x, h - 1 - y};
    case ImageOrientation::leftMirrored:
      return {y, x};
    case ImageOrientation::right:
      return {y, h - 1 - x};
    case ImageOrientation::rightMirrored:
      return {w - 1 - y, h - 1 - x};
    case ImageOrientation::left:
      return {w - 1 - y, x};
  }
  return {x, y};
}

}  // namespace

Bitmap uprightBitmap(const Bitmap& bitmap, ImageOrientation orientation) {
  if (!bitmap.isValid() || orientation == ImageOrientation::up) return bitmap;
  Bitmap out;
  out.scale = bitmap.scale;
  const bool swap = swapsSides(orientation);
  out.width = swap ? bitmap.height : bitmap.width;
  out.height = swap ? bitmap.width : bitmap.height;
  out.pixels.resize(bitmap.pixels.size());
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const auto from = storedPixelFor(orientation, x, y, bitmap.width, bitmap.height);
      const auto source = (static_cast<std::size_t>(from.y) * bitmap.width + from.x) * 4;
      const auto target = (static_cast<std::size_t>(y) * out.width + x) * 4;
      std::memcpy(&out.pixels[target], &bitmap.pixels[source], 4);
    }
  }
  return out;
}

}  // namespace halvoran::platform
