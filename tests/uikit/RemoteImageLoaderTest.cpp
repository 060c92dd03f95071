// The image loader over a scripted session on the manual runtime: what it downloads, decodes and
// keeps for the views that show one picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/images/ImageCache.h"
#include "platform/dispatch/Runtime.h"
#include "platform/graphics/ImageEncoding.h"
#include "platform/ui/view/ImageView.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/FakeURLSession.h"
#include "support/ui/PictureFixtures.h"
#include "uikit/images/ImageAddress.h"
#include "uikit/images/RemoteImageLoader.h"

namespace halvoran::uikit {
namespace {

using Views = std::vector<std::shared_ptr<ui::ImageView>>;

std::string text(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

class RemoteImageLoaderTest : public ::testing::Test {
 protected:
  // Loads `address` into `count` fresh views and runs every queue.
  Views show(const std::string& address, int count) {
    Views views;
    for (int i = 0; i < count; ++i) {
      views.push_back(std::make_shared<ui::ImageView>());
      loader_->load(views.back(), address, imageCacheKey(address));
    }
    runtime_->runUntilIdle();
    return views;
  }

  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeManual();
  test_support::TemporaryDirectory folder_;
  test_support::CapturedLog log_{HalvoranLogLevel::verbose};
  std::shared_ptr<testing_net::FakeURLSession> session_ =
      std::make_shared<testing_net::FakeURLSession>(runtime_);
  std::shared_ptr<core::ImageCache> cache_ =
      std::make_shared<core::ImageCache>("default", folder_.path() / "images");
  std::shared_ptr<RemoteImageLoader> loader_ = std::make_shared<RemoteImageLoader>(
      cache_, session_, runtime_->mainQueue(), runtime_->globalQueue());
};

// Ten views of one picture (signed addresses whose query differs) wait for one download and show
// the one decoded copy; views that come later take it from memory, without decoding again.
TEST_F(RemoteImageLoaderTest, TenViewsOfOnePictureShareOneDownloadAndOneDecode) {
  session_->script(testing_net::httpAnswer(
      200, text(*platform::pngRepresentation(test_support::gradient(24, 16)))));
  Views views;
  for (int i = 0; i < 10; ++i) {
    views.push_back(std::make_shared<ui::ImageView>());
    const auto address = "https://h/p.png?sig=" + std::to_string(i);
    loader_->load(views.back(), address, imageCacheKey(address));
  }
  runtime_->runUntilIdle();
  ASSERT_EQ(session_->requests().size(), 1U);
  ASSERT_TRUE(views[0]->image().has_value());
  const auto pixels = views[0]->image()->pixels();
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(views[0]->image()->description(), "bitmap:24x16");
  const auto later = show("https://h/p.png?sig=later", 10);
  EXPECT_EQ(session_->requests().size(), 1U);
  views.insert(views.end(), later.begin(), later.end());
  for (const auto& view : views) {
    ASSERT_TRUE(view->image().has_value());
    EXPECT_EQ(view->image()->pixels(), pixels);
  }
  EXPECT_TRUE(log_.messages().empty());
}

// A picture with too many pixels, or no picture at all, is refused with the image error: no view
// shows anything, nothing is kept, and one log line says why.
TEST_F(RemoteImageLoaderTest, PicturesThatCannotBeShownFailWithTheImageError) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> body;
    std::string reason;
  } const cases[] = {
      {"too many pixels", test_support::pngClaiming(4096, 4097),
       "(-111): picture of 4096 x 4097 pixels exceeds 16777216 pixels in all"},
      {"too many pixels in a jpeg", test_support::jpegClaiming(6000, 4000),
       "(-111): picture of 6000 x 4000 pixels exceeds 16777216 pixels in all"},
      {"not a picture", {'<', 'p', '>'}, "(-111): not a PNG or JPEG picture"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_.clear();
    session_->script(testing_net::httpAnswer(200, text(c.body)));
    const auto address = "https://h/" + std::to_string(++n) + ".png";
    const auto views = show(address, 3);
    for (const auto& view : views) EXPECT_EQ(view->image(), std::nullopt);
    EXPECT_EQ(cache_->image(imageCacheKey(address)), nullptr);
    const auto lines = log_.messages();
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
  }
}

}  // namespace
}  // namespace halvoran::uikit
