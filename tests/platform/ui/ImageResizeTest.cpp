// Redrawing pictures smaller and normalising them for upload.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ui/values/Image.h"
#include "platform/ui/values/ImageUpload.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace image_resize_test {

namespace drive = test_support;

// `width` x `height` pixels at `scale`, each pixel's red value its column and green value its row,
// stored with `orientation`.
Image ramp(int width, int height, CGFloat scale,
           platform::ImageOrientation orientation = platform::ImageOrientation::up) {
  platform::Bitmap bitmap{width, height, {}, scale};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bitmap.pixels.insert(bitmap.pixels.end(),
                           {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
    }
  }
  return Image::bitmap(std::make_shared<const platform::Bitmap>(std::move(bitmap)), orientation);
}

std::array<int, 4> pixelAt(const Image& image, int x, int y) {
  const auto& b = *image.pixels();
  const auto* p = &b.pixels[(static_cast<std::size_t>(y) * b.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

class ImageResize : public ::testing::Test {
 protected:
  drive::UiEnvironment env;
};

// The sizes in points, as the picker's 4096 limit and the upload's 2000 x 4000 bound give them.
TEST_F(ImageResize, SizesFollowTheWidthBoundThenTheHeightBound) {
  struct Case {
    const char* name;
    Size start;
    CGFloat maxWidth, maxHeight;
    Size result;
  } const cases[] = {
      {"wide photo, limited", {6000, 4000}, 4096, 4096, {4096, 4096 * 4000.0 / 6000}},
      {"then for upload", {4096, 4096 * 4000.0 / 6000}, 2000, 4000, {2000, 2000 * 4000.0 / 6000}},
      {"tall picture, limited", {1000, 5000}, 4096, 4096, {819.2, 4096}},
      {"then for upload", {819.2, 4096}, 2000, 4000, {800, 4000}},
      {"fits already", {1500, 1000}, 2000, 4000, {1500, 1000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageCatalog::registerAssets({{"photo", c.start, 1}});
    const auto made = Image::named("photo")->resized(c.maxWidth, c.maxHeight, 0);
    ASSERT_TRUE(made);
    EXPECT_DOUBLE_EQ(made->size().width, c.result.width);
    EXPECT_DOUBLE_EQ(made->size().height, c.result.height);
  }
}

TEST_F(ImageResize, ABitmapIsRedrawnAtItsScaleWithPixelSidesRoundedUp) {
  // 30 x 20 pixels at scale 2 (15 x 10 points) fitted into 10 points wide: 10 x 6.67 points,
  // drawn as 20 x 14 pixels; the size in points stays as drawn.
  const auto made = ramp(30, 20, 2).resized(10, 100, 0);
  ASSERT_TRUE(made);
  ASSERT_EQ(made->kind(), Image::Kind::bitmap);
  EXPECT_EQ(made->scale(), 2);
  EXPECT_EQ(made->pixels()->width, 20);
  EXPECT_EQ(made->pixels()->height, 14);
  EXPECT_DOUBLE_EQ(made->size().width, 10);
  EXPECT_DOUBLE_EQ(made->size().height, 20.0 / 3);
  // Two pixels for every three: the first a quarter of the way from the first source pixel to the
  // second, the last three quarters of the way from the 29th to the 30th.
  EXPECT_EQ(pixelAt(*made, 0, 0), (std::array<int, 4>{0, 0, 0, 255}));
  EXPECT_EQ(pixelAt(*made, 19, 0)[0], 29);
}

TEST_F(ImageResize, AnInsetLeavesATransparentBorder) {
  const auto made = ramp(10, 10, 1).resized(10, 10, 2);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->pixels()->width, 10);
  EXPECT_EQ(pixelAt(*made, 0, 0)[3], 0);
  EXPECT_EQ(pixelAt(*made, 1, 5)[3], 0);
  EXPECT_EQ(pixelAt(*made, 5, 5)[3], 255);
  EXPECT_EQ(pixelAt(*made, 8, 5)[3], 0);
}

TEST_F(ImageResize, UploadsAreUprightAtScaleOneWithinTheirBound) {
  struct Case {
    const char* name;
    Image source;
    int width, height;
  } const cases[] = {
      {"upright at scale 1, fitting: kept at its size", ramp(15, 10, 1), 15, 10},
      {"upright at scale 1, too wide", ramp(30, 10, 1), 20, 7},
      // 15 x 10 points at scale 2: 30 x 20 pixels, then 20 x 13.33 rounded up.
      {"scale 2: its pixels first", ramp(30, 20, 2), 20, 14},
      {"stored turned a quarter: upright", ramp(10, 20, 1, platform::ImageOrientation::right), 20,
       10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto made = normalizedForUpload(c.source, 20, 40);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->kind(), Image::Kind::bitmap);
    EXPECT_EQ(made->scale(), 1);
    EXPECT_EQ(made->imageOrientation(), platform::ImageOrientation::up);
    EXPECT_EQ(made->pixels()->width, c.width);
    EXPECT_EQ(made->pixels()->height, c.height);
  }
}

TEST_F(ImageResize, ARotatedPhotoComesOutUpright) {
  // Stored 2 wide and 3 high, turned right: upright it is 3 wide and 2 high, and the stored
  // bottom-left pixel (column 0, row 2) stands at the top left.
  const auto made = normalizedForUpload(ramp(2, 3, 1, platform::ImageOrientation::right), 20, 40);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->pixels()->width, 3);
  EXPECT_EQ(made->pixels()->height, 2);
  EXPECT_EQ(pixelAt(*made, 0, 0), (std::array<int, 4>{0, 2, 0, 255}));
}

TEST_F(ImageResize, PicturesThatCannotBeDrawnGiveNothing) {
  EXPECT_EQ(Image().resized(35, 35, 0), std::nullopt);
  // A picture that is not at scale 1 has no pixels to redraw.
  ImageCatalog::registerAssets({{"icon", {10, 10}, 2}});
  EXPECT_EQ(normalizedForUpload(*Image::named("icon"), 20, 40), std::nullopt);
  // A bitmap image without pixels has no size to draw.
  EXPECT_EQ(Image::bitmap(nullptr).resized(35, 35, 0), std::nullopt);
  // Never enlarged.
  EXPECT_EQ(ramp(2, 2, 1).resized(1e7, 1e7, 0)->pixels()->width, 2);
}

}  // namespace image_resize_test
}  // namespace halvoran::ui
