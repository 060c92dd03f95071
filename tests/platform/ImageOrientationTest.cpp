// Exif orientation: the bounds-checked reader over JPEGs made here, the upright pixel moves, and
// pictures that carry an orientation.
#include <gtest/gtest.h>
#include <halvoran/HalvoranLogLevel.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/ImageEncoding.h"
#include "platform/graphics/ImageOrientation.h"
#include "platform/ui/values/Image.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/ui/PictureFixtures.h"

namespace halvoran::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test_support::CapturedLog;

enum class Order { big, little };

// Big order puts the high byte first: 42 becomes 00 2A, and in little order 2A 00.
void put16(Bytes& out, std::uint16_t value, Order order) {
  const std::uint8_t hi = value >> 8, lo = value & 0xFF;
  if (order == Order::big) {
    out.insert(out.end(), {hi, lo});
  } else {
    out.insert(out.end(), {lo, hi});
  }
}

// The two halves are ordered like the bytes, so 8 is 00 00 00 08 in big order and 08 00 00 00 in
// little order.
void put32(Bytes& out, std::uint32_t value, Order order) {
  const auto hi = static_cast<std::uint16_t>(value >> 16), lo = static_cast<std::uint16_t>(value);
  put16(out, order == Order::big ? hi : lo, order);
  put16(out, order == Order::big ? lo : hi, order);
}

struct Entry {
  std::uint16_t tag;
  std::uint16_t type;
  std::uint32_t count;
  std::uint16_t value;
};

// A TIFF structure: the header pointing at `firstDirectory`, then one directory at offset 8
// holding `entries` (its count written as `count` when given).
Bytes tiff(Order order, const std::vector<Entry>& entries, std::uint32_t firstDirectory = 8,
           std::optional<std::uint16_t> count = std::nullopt) {
  // The header is 8 bytes (order mark, 42, directory offset), so the default offset of 8 points
  // right after it.
  Bytes out = order == Order::big ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
  put16(out, 42, order);
  put32(out, firstDirectory, order);
  // An explicit count can claim more entries than are written, as the 0xFFFF case does.
  put16(out, count.value_or(static_cast<std::uint16_t>(entries.size())), order);
  for (const auto& e : entries) {
    put16(out, e.tag, order);
    put16(out, e.type, order);
    put32(out, e.count, order);
    put16(out, e.value, order);
    put16(out, 0, order);
  }
  // A next-directory offset of 0 ends the chain.
  put32(out, 0, order);
  return out;
}

Bytes orientationTiff(Order order, std::uint16_t value) {
  // Another tag comes first, so the reader must step over one entry before it reaches 0x0112, the
  // Exif orientation tag, as one SHORT (type 3).
  return tiff(order, {{0x010F, 2, 4, 0}, {0x0112, 3, 1, value}});
}

// An APP1 segment holding "Exif\0\0" and `payload`.
Bytes app1(const Bytes& payload) {
  Bytes out{0xFF, 0xE1};
  // A JPEG segment length counts its own two bytes, plus the six of "Exif\0\0" and the payload.
  put16(out, static_cast<std::uint16_t>(2 + 6 + payload.size()), Order::big);
  out.insert(out.end(), {'E', 'x', 'i', 'f', 0, 0});
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

Bytes encodedJpeg() {
  return *jpegRepresentation(halvoran::test_support::gradient(4, 2), 0.9);
}

// Our encoder's JPEG with `segment` right after its start marker.
Bytes jpegWith(const Bytes& segment) {
  Bytes jpeg = encodedJpeg();
  // Offset 2 is just after the FF D8 start marker, so the inserted segment is the first one read.
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

// The bytes in a heap block of exactly their size, so that any read past them is caught by the
// address sanitizer.
struct Exact {
  // Heap-allocates exactly `size` bytes; an empty input gives a zero-length block with no copy.
  explicit Exact(const Bytes& bytes)
      : data(std::make_unique<std::uint8_t[]>(bytes.size())), size(bytes.size()) {
    if (!bytes.empty()) std::memcpy(data.get(), bytes.data(), bytes.size());
  }
  std::span<const std::uint8_t> span() const { return {data.get(), size}; }
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t size;
};

struct ReaderCase {
  const char* name;
  Bytes file;
  ImageOrientation expected;
  std::size_t logLines;
};

Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes startAnd(const Bytes& segment) {
  Bytes out{0xFF, 0xD8};
  out.insert(out.end(), segment.begin(), segment.end());
  return out;
}

// Damaged blocks expect one log line. Well-formed files without a usable value (no tag, 0, 9, PNG)
// expect none and fall back to up.
std::vector<ReaderCase> readerCases() {
  const auto six = app1(orientationTiff(Order::big, 6));
  Bytes truncated = startAnd(six);
  // Removing 5 bytes drops the next-directory offset and one padding byte, so the APP1 length
  // claims more than the file holds.
  truncated.resize(truncated.size() - 5);
  return {
      {"six, big-endian", jpegWith(six), ImageOrientation::right, 0},
      {"six, little-endian", jpegWith(app1(orientationTiff(Order::little, 6))),
       ImageOrientation::right, 0},
      {"eight after an APP1 that is not Exif",
       jpegWith(concat(Bytes{0xFF, 0xE1, 0, 4, 'x', 'y'}, app1(orientationTiff(Order::big, 8)))),
       ImageOrientation::left, 0},
      {"one", jpegWith(app1(orientationTiff(Order::little, 1))), ImageOrientation::up, 0},
      {"no APP1", encodedJpeg(), ImageOrientation::up, 0},
      {"no orientation tag", jpegWith(app1(tiff(Order::big, {{0x010F, 2, 4, 0}}))),
       ImageOrientation::up, 0},
      {"value 0", jpegWith(app1(orientationTiff(Order::big, 0))), ImageOrientation::up, 0},
      {"value 9", jpegWith(app1(orientationTiff(Order::little, 9))), ImageOrientation::up, 0},
      {"a PNG", *pngRepresentation(halvoran::test_support::gradient(3, 2)), ImageOrientation::up,
       0},
      {"directory past the block", startAnd(app1(tiff(Order::big, {{0x0112, 3, 1, 6}}, 4000))),
       ImageOrientation::up, 1},
      {"entry count overflows", startAnd(app1(tiff(Order::little, {{0x0112, 3, 1, 6}}, 8, 0xFFFF))),
       ImageOrientation::up, 1},
      {"directory pointing at itself", startAnd(app1(tiff(Order::big, {{0x0112, 3, 1, 6}}, 0))),
       ImageOrientation::up, 1},
      {"truncated APP1", truncated, ImageOrientation::up, 1},
      {"APP1 shorter than its Exif header",
       startAnd(Bytes{0xFF, 0xE1, 0, 4, 'E', 'x', 'i', 'f', 0, 0}), ImageOrientation::up, 1},
  };
}

// `Exact` gives the reader a span with no slack behind it, so any read past the end shows up under
// the sanitizer.
TEST(ExifOrientation, ReadsTheTagInBothByteOrdersAndLogsOnlyDamagedBlocks) {
  for (const auto& c : readerCases()) {
    SCOPED_TRACE(c.name);
    const CapturedLog log(HalvoranLogLevel::debug);
    const Exact bytes(c.file);
    EXPECT_EQ(exifOrientation(bytes.span()), c.expected);
    EXPECT_EQ(log.records().size(), c.logLines);
  }
}

TEST(ExifOrientation, EveryCutOfAnExifJpegIsReadWithinItsBytes) {
  // Every cut of a file with an Exif block reads without a stray read, whatever it answers.
  const auto file = startAnd(app1(orientationTiff(Order::little, 6)));
  const CapturedLog log(HalvoranLogLevel::debug);
  // Sizes 0 through the full length are tried. Only the complete file reaches the tag (right);
  // every shorter cut answers up.
  for (std::size_t size = 0; size <= file.size(); ++size) {
    const Exact bytes(Bytes(file.begin(), file.begin() + static_cast<long>(size)));
    const auto read = exifOrientation(bytes.span());
    EXPECT_EQ(read, size == file.size() ? ImageOrientation::right : ImageOrientation::up) << size;
  }
}

// Stored 3 x 2:  A B C / D E F. Each pixel's red channel names it.
Bitmap stored() {
  Bitmap b{3, 2, {}, 1.0};
  for (const std::uint8_t name : std::string("ABCDEF"))
    b.pixels.insert(b.pixels.end(), {name, 1, 2, 255});
  return b;
}

// Reads the red channels row by row, joining rows with '/', e.g. "ABC/DEF".
std::string names(const Bitmap& b) {
  std::string out;
  for (int y = 0; y < b.height; ++y) {
    if (y > 0) out += '/';
    for (int x = 0; x < b.width; ++x) out += static_cast<char>(b.pixels[(y * b.width + x) * 4]);
  }
  return out;
}

// Orientations from leftMirrored on swap the size: 3 x 2 becomes 2 x 3. For right, the top row is
// "DA", the stored left column read from bottom to top.
TEST(UprightBitmap, MovesEveryPixelExactlyForEachOrientation) {
  struct Case {
    ImageOrientation orientation;
    int width, height;
    std::string rows;
  } const cases[] = {
      {ImageOrientation::up, 3, 2, "ABC/DEF"},
      {ImageOrientation::upMirrored, 3, 2, "CBA/FED"},
      {ImageOrientation::down, 3, 2, "FED/CBA"},
      {ImageOrientation::downMirrored, 3, 2, "DEF/ABC"},
      {ImageOrientation::leftMirrored, 2, 3, "AD/BE/CF"},
      {ImageOrientation::right, 2, 3, "DA/EB/FC"},
      {ImageOrientation::rightMirrored, 2, 3, "FC/EB/DA"},
      {ImageOrientation::left, 2, 3, "CF/BE/AD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.orientation));
    const auto upright = uprightBitmap(stored(), c.orientation);
    ASSERT_TRUE(upright.isValid());
    EXPECT_EQ(upright.width, c.width);
    EXPECT_EQ(upright.height, c.height);
    EXPECT_EQ(names(upright), c.rows);
    for (std::size_t i = 0; i < upright.pixels.size(); i += 4) {
      EXPECT_EQ(upright.pixels[i + 1], 1);
      EXPECT_EQ(upright.pixels[i + 3], 255);
    }
  }
}

TEST(OrientedImage, AQuarterTurnSwapsTheSizeInPoints) {
  // At scale 2.0 the 3 x 2 pixels measure 1.5 x 1 points; raw values 5 through 8 swap that to 1 x
  // 1.5.
  auto pixels = std::make_shared<const Bitmap>(Bitmap{3, 2, stored().pixels, 2.0});
  for (int raw = 1; raw <= 8; ++raw) {
    SCOPED_TRACE(raw);
    const auto image = ui::Image::bitmap(pixels, static_cast<ImageOrientation>(raw));
    EXPECT_EQ(image.imageOrientation(), static_cast<ImageOrientation>(raw));
    EXPECT_EQ(image.size(), (raw >= 5 ? ui::Size{1, 1.5} : ui::Size{1.5, 1}));
    // The image holds the same shared bitmap pointer it was given, not a rotated copy.
    EXPECT_EQ(image.pixels(), pixels);
  }
}

TEST(OrientedImage, FromEncodedKeepsTheStoredPixelsAndReportsTheOrientation) {
  // The stored 4 x 2 pixels stay unrotated; only the reported size turns to 2 x 4.
  const auto rotated = ui::Image::fromEncoded(jpegWith(app1(orientationTiff(Order::big, 6))));
  ASSERT_TRUE(rotated);
  EXPECT_EQ(rotated->kind(), ui::Image::Kind::bitmap);
  EXPECT_EQ(rotated->imageOrientation(), ImageOrientation::right);
  EXPECT_EQ(rotated->pixels()->width, 4);
  EXPECT_EQ(rotated->pixels()->height, 2);
  EXPECT_EQ(rotated->size(), (ui::Size{2, 4}));

  const auto png =
      ui::Image::fromEncoded(*pngRepresentation(halvoran::test_support::gradient(3, 2)));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->imageOrientation(), ImageOrientation::up);
  EXPECT_EQ(png->size(), (ui::Size{3, 2}));

  // Bytes that decode as neither format give no image.
  const std::string text = "not a picture at all";
  EXPECT_FALSE(ui::Image::fromEncoded(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

}  // namespace
}  // namespace halvoran::platform
