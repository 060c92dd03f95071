// Integration: the real image loader over HTTPS against an aiohttp server on 127.0.0.1 whose
// certificate comes from a CA made for the test and trusted for it alone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/effects/EffectPorts.h"
#include "core/images/ImageCache.h"
#include "platform/dispatch/Runtime.h"
#include "platform/graphics/ImageEncoding.h"
#include "platform/ui/app/UiThread.h"
#include "platform/ui/controller/Transitions.h"
#include "platform/ui/view/ImageView.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/PythonPeer.h"
#include "support/net/TestCaTrust.h"
#include "support/net/TlsPeer.h"
#include "support/ui/ControllerDriver.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/images/ImageAddress.h"
#include "uikit/images/RemoteImageLoader.h"
#include "uikit/viewer/ImageViewController.h"

namespace halvoran::uikit {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class RemoteImageLoaderIntegration : public ::testing::Test {
 protected:
  RemoteImageLoaderIntegration() {
    fs::create_directories(pki());
    fs::create_directories(files());
    testing_net::makeTestPki(pki());
    const auto script = std::string(HALVORAN_TEST_SUPPORT_DIR) + "/ui/make_test_pictures.py";
    const auto command =
        std::string(testing_net::kPython) + " '" + script + "' '" + files().string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    platform::Bitmap photo{40, 30, std::vector<std::uint8_t>(40 * 30 * 4, 200), 1.0};
    std::ofstream(files() / "photo.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(platform::jpegRepresentation(photo, 0.9)->data()),
               static_cast<std::streamsize>(platform::jpegRepresentation(photo, 0.9)->size()));
    peer_ = std::make_unique<testing_net::HttpPeer>(files(), pki() / "server.pem",
                                                    pki() / "server.key");
    trust_ = testing_net::TestCaTrust::fromFile(pki() / "ca.der");
    cache_ = std::make_shared<core::ImageCache>("default", root_.path() / "cache");
    loader_ = std::make_shared<RemoteImageLoader>(cache_, RemoteImageLoader::makeSession(trust_),
                                                  runtime_->mainQueue(), runtime_->globalQueue());
  }
  ~RemoteImageLoaderIntegration() override {
    loader_.reset();
    runtime_->stop();
  }

  fs::path pki() const { return root_.path() / "pki"; }
  fs::path files() const { return root_.path() / "files"; }
  std::string url(const std::string& path) const { return peer_->url(path); }

  // Runs the main queue here until `done` or 120 s: a 33 MB body over TLS under ThreadSanitizer on
  // a loaded machine has taken more than 30 s.
  template <class Done>
  void pumpUntil(Done done) {
    const auto limit = Clock::now() + std::chrono::seconds(120);
    while (!done() && Clock::now() < limit) {
      runtime_->pumpMain();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // Loads `address` into a fresh view and waits for the outcome.
  std::pair<std::shared_ptr<ui::ImageView>, std::optional<ui::Image>> load(
      const std::string& address) {
    auto view = std::make_shared<ui::ImageView>();
    bool finished = false;
    std::optional<ui::Image> image;
    loader_->load(view, address, imageCacheKey(address), [&](const std::optional<ui::Image>& i) {
      finished = true;
      image = i;
    });
    pumpUntil([&] { return finished; });
    EXPECT_TRUE(finished) << address;
    return {view, image};
  }

  // How many requests the server has answered.
  int requests() { return testing_net::countedRequests(*peer_, trust_); }

  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeThreaded(2);
  test_support::TemporaryDirectory root_;
  test_support::CapturedLog log_{HalvoranLogLevel::verbose};
  std::unique_ptr<testing_net::HttpPeer> peer_;
  std::shared_ptr<testing_net::TestCaTrust> trust_;
  std::shared_ptr<core::ImageCache> cache_;
  std::shared_ptr<RemoteImageLoader> loader_;
};

std::string sizeOf(const std::optional<ui::Image>& image) {
  return image ? image->description() : "none";
}

TEST_F(RemoteImageLoaderIntegration, PicturesDecodeAndSignedAddressesShareOneDownload) {
  const int before = requests();
  const auto first = load(url("picture.png?sig=1&exp=10")).second;
  const auto second = load(url("picture.png?sig=2&exp=20")).second;
  EXPECT_EQ(sizeOf(first), "bitmap:24x16");
  EXPECT_EQ(sizeOf(second), "bitmap:24x16");
  EXPECT_EQ(requests() - before, 1);
  for (const auto& [path, size] :
       {std::pair{"picture.png", "bitmap:24x16"}, std::pair{"photo.jpg", "bitmap:40x30"}}) {
    const auto [view, image] = load(url(path));
    EXPECT_EQ(sizeOf(image), size) << path;
    EXPECT_EQ(view->image(), image);
  }
  EXPECT_TRUE(log_.messages().empty());
}

// Ten views asking at once, on the threaded runtime, wait for one download and show one decoded
// copy of the picture.
TEST_F(RemoteImageLoaderIntegration, TenViewsAtOnceShareOneDownloadAndOneDecode) {
  const int before = requests();
  std::vector<std::shared_ptr<ui::ImageView>> views;
  int finished = 0;
  for (int i = 0; i < 10; ++i) {
    views.push_back(std::make_shared<ui::ImageView>());
    const auto address = url("photo.jpg?sig=" + std::to_string(i));
    loader_->load(views.back(), address, imageCacheKey(address), [&](const auto&) { ++finished; });
  }
  pumpUntil([&] { return finished == 10; });
  EXPECT_EQ(requests() - before, 1);
  ASSERT_TRUE(views[0]->image().has_value());
  for (const auto& view : views) {
    ASSERT_TRUE(view->image().has_value());
    EXPECT_EQ(view->image()->pixels(), views[0]->image()->pixels());
  }
}

TEST_F(RemoteImageLoaderIntegration, EachFailureLeavesThePictureEmptyWithOneLogLine) {
  struct Case {
    std::string address;
    int requests;
  } const cases[] = {
      {url("missing.png?sig=1"), 1},
      {url("text.png?sig=1"), 1},
      {url("truncated.png?sig=1"), 1},
      {url("huge.png?sig=1"), 1},
      {"http://127.0.0.1:" + std::to_string(peer_->port()) + "/picture.png?sig=1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    log_.clear();
    const int before = requests();
    const auto [view, image] = load(c.address);
    EXPECT_EQ(image, std::nullopt);
    EXPECT_EQ(view->image(), std::nullopt);
    EXPECT_EQ(requests() - before, c.requests);
    const auto lines = log_.messages();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find(loggableImageAddress(c.address)), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("sig="), std::string::npos) << lines[0];
  }
}

// Redirects are followed five times and over https only; a body past the cache's limit is cut off
// whether or not its length was announced.
TEST_F(RemoteImageLoaderIntegration, RedirectsAndBodySizeStayWithinTheLimits) {
  struct Case {
    std::string path;
    bool loads;
    int requests;
    std::string error;  // the transfer's error code in the log line
  } const cases[] = {
      {"hop/4/picture.png", true, 6, ""},
      {"hop/5/picture.png", false, 6, "(-1007)"},     // too many redirects
      {"plainhop/picture.png", false, 1, "(-1002)"},  // not https
      {"sized/33", false, 1, "(-1103)"},              // longer than the cache takes
      {"stream/33", false, 1, "(-1103)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    log_.clear();
    const int before = requests();
    const auto image = load(url(c.path)).second;
    EXPECT_EQ(image.has_value(), c.loads);
    EXPECT_EQ(requests() - before, c.requests);
    const auto lines = log_.messages();
    ASSERT_EQ(lines.size(), c.loads ? 0U : 1U);
    if (!c.loads) {
      EXPECT_NE(lines[0].find(c.error), std::string::npos) << lines[0];
    }
  }
}

// A slow answer replaced by another address never shows, even after its bytes arrive.
TEST_F(RemoteImageLoaderIntegration, ReplacedSlowLoadNeverShows) {
  const auto view = std::make_shared<ui::ImageView>();
  bool slowFinished = false;
  loader_->load(view, url("slow/photo.jpg"), "slow", [&](const auto&) { slowFinished = true; });
  const auto fast = url("picture.png");
  bool fastFinished = false;
  loader_->load(view, fast, imageCacheKey(fast), [&](const auto&) { fastFinished = true; });
  pumpUntil([&] { return fastFinished; });
  ASSERT_EQ(sizeOf(view->image()), "bitmap:24x16");
  // The slow answer is cached once it arrives; by then its load was replaced.
  pumpUntil([&] { return cache_->image("slow") != nullptr; });
  runtime_->pumpMain();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  runtime_->pumpMain();
  EXPECT_FALSE(slowFinished);
  EXPECT_EQ(sizeOf(view->image()), "bitmap:24x16");
}

// Emptying the cache as the session does when it ends leaves no picture on disk.
TEST_F(RemoteImageLoaderIntegration, EmptiedCacheLeavesNoFile) {
  EXPECT_EQ(sizeOf(load(url("picture.png?sig=1")).second), "bitmap:24x16");
  ASSERT_TRUE(fs::exists(cache_->directory()));
  EXPECT_FALSE(fs::is_empty(cache_->directory()));
  cache_->clearMemory();
  cache_->clearDisk();
  const bool noFile = !fs::exists(cache_->directory()) || fs::is_empty(cache_->directory());
  EXPECT_TRUE(noFile);
  EXPECT_EQ(cache_->image(imageCacheKey(url("picture.png?sig=1"))), nullptr);
}

// Counts the HUD's showings and dismissals.
struct CountingHud final : core::Hud {
  void showThemed(bool) override { ++shown; }
  void showSucceedThemed(const std::string&, bool, double) override { ++notices; }
  void showFailedThemed(const std::string&, bool, double) override { ++notices; }
  void showIconThemed(const std::string&, core::HudIcon, bool, double) override { ++notices; }
  void dismissThemed() override { ++dismissed; }
  int shown = 0;
  int dismissed = 0;
  int notices = 0;
};

// The image viewer over the real loader: a good address slides the share button in, a missing
// picture closes the viewer; the HUD comes and goes once for each.
TEST_F(RemoteImageLoaderIntegration, ImageViewerLoadsThroughTheRealLoader) {
  ui::claimUiThread();
  const auto previousRuntime = platform::Runtime::install(runtime_);
  const auto previousLoader = ImageLoader::install(loader_);
  const auto hud = std::make_shared<CountingHud>();
  const auto previousHud = installHud(hud);
  ui::Transitions::setAnimationsEnabled(false);
  const auto presenter = std::make_shared<ui::ViewController>();
  const auto window = ui::test_support::makeKeyWindow(presenter);
  struct Case {
    std::string path;
    bool shows;
  } const cases[] = {{"picture.png?sig=7", true}, {"missing.png?sig=7", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const int dismissed = hud->dismissed;
    const auto viewer = ImageViewController::make(url(c.path));
    presenter->present(viewer, false);
    pumpUntil([&] { return hud->dismissed > dismissed; });
    EXPECT_EQ(hud->shown, hud->dismissed);
    EXPECT_EQ(presenter->presentedViewController() == viewer, c.shows);
    EXPECT_EQ(viewer->imageView()->image().has_value(), c.shows);
    EXPECT_EQ(viewer->shareButtonInset(), c.shows ? 30 : -200);
    presenter->dismiss(false);
  }
  ui::Transitions::reset();
  installHud(previousHud);
  ImageLoader::install(previousLoader);
  platform::Runtime::install(previousRuntime);
}

}  // namespace
}  // namespace halvoran::uikit
