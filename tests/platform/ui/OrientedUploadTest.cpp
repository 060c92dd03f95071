// Pictures stored turned or mirrored (an Exif orientation) are upright once normalised for upload.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/values/Image.h"
#include "platform/ui/values/ImageUpload.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace oriented_upload_test {

using Rgb = std::array<int, 3>;

// tests/support/ui/fixtures/oriented-<n>.jpg, made by make_oriented_pictures.py with PIL: an
// upright 32 x 24 picture with a red, green, blue and white quarter, stored for orientation n.
std::vector<std::uint8_t> orientedFixture(int orientation) {
  const std::string path = std::string(HALVORAN_TEST_SUPPORT_DIR) + "/ui/fixtures/oriented-" +
                           std::to_string(orientation) + ".jpg";
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Rgb colourAt(const Image& image, int x, int y) {
  const auto& b = *image.pixels();
  const auto* p = &b.pixels[(static_cast<std::size_t>(y) * b.width + x) * 4];
  return {p[0], p[1], p[2]};
}

// JPEG blurs colours a little: a match within 40 on each channel.
bool near(const Rgb& a, const Rgb& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::abs(a[i] - b[i]) > 40) return false;
  }
  return true;
}

class OrientedUpload : public ::testing::Test {
 protected:
  test_support::UiEnvironment env;
};

TEST_F(OrientedUpload, EachOfTheEightOrientationsArrivesUprightWithItsCornersInPlace) {
  const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    const auto bytes = orientedFixture(orientation);
    ASSERT_FALSE(bytes.empty());
    const auto picked = Image::fromEncoded(bytes);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(static_cast<int>(picked->imageOrientation()), orientation);
    EXPECT_EQ(picked->size(), (Size{32, 24}));  // the upright size, whatever is stored

    const auto upload = normalizedForUpload(*picked, 2000, 4000);
    ASSERT_TRUE(upload.has_value());
    ASSERT_TRUE(upload->pixels());
    EXPECT_EQ(upload->imageOrientation(), platform::ImageOrientation::up);
    EXPECT_EQ(upload->scale(), 1);
    EXPECT_EQ(upload->pixels()->width, 32);
    EXPECT_EQ(upload->pixels()->height, 24);
    EXPECT_TRUE(near(colourAt(*upload, 2, 2), red));
    EXPECT_TRUE(near(colourAt(*upload, 29, 2), green));
    EXPECT_TRUE(near(colourAt(*upload, 2, 21), blue));
    EXPECT_TRUE(near(colourAt(*upload, 29, 21), white));
  }
}

}  // namespace oriented_upload_test
}  // namespace halvoran::ui
