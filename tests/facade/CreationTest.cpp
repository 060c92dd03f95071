// Creating the facade makes the resource bundle's icon font and pictures known.
#include <gtest/gtest.h>
#include <halvoran/Halvoran.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "platform/dispatch/Runtime.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/values/Image.h"
#include "support/Layers.h"
#include "uikit/theme/Styles.h"
#include "video/pool/VideoConnectionPool.h"

namespace halvoran {
namespace {

TEST(HalvoranCreation, RegistersTheBundlesIconFontAndPictures) {
  platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." / ".." /
                                    "resources");
  ui::Font::unregisterFont(uikit::Styles::kIconFontName);
  ASSERT_FALSE(ui::Font::isRegistered(uikit::Styles::kIconFontName));
  (void)Halvoran::singleton();
  EXPECT_TRUE(ui::Font::isRegistered(uikit::Styles::kIconFontName));
  EXPECT_TRUE(ui::Image::named("MainLogo").has_value());
  platform::ResourceBundle::setPath(std::nullopt);
}

// The process's facade follows the application's activity from its creation on: the main queue
// (pumped here, as a host's UI thread does) dispatches each change to the process's store.
TEST(HalvoranCreation, FollowsTheApplicationsActivity) {
  (void)Halvoran::singleton();
  const auto runtime = platform::Runtime::shared();
  const auto& store = core::DI::shared().resolve(core::DI::Name::mainStore);
  const auto reaches = [&](const char* name, App::AppActiveState expected) {
    ui::NotificationCenter::defaultCenter().post(name);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (store->state()->appActiveState.value() != expected) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      runtime->pumpMain();
      std::this_thread::yield();
    }
    return true;
  };
  EXPECT_TRUE(
      reaches(ui::notifications::applicationWillResignActive, App::AppActiveState::inactive));
  EXPECT_TRUE(reaches(ui::notifications::applicationDidBecomeActive, App::AppActiveState::active));
  EXPECT_EQ(Halvoran::singleton().viewController(), Halvoran::singleton().viewController());
}

// The facade registers the video connection pool in the process's container, which builds it with
// every other service; it watches no store until its first connection.
TEST(HalvoranCreation, TheContainerHoldsOneVideoConnectionPool) {
  (void)Halvoran::singleton();
  const auto& pool = core::DI::shared().resolve(video::videoConnectionPoolKey);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(core::DI::shared().resolve(video::videoConnectionPoolKey), pool);
  EXPECT_TRUE(pool->pool().empty());
  EXPECT_EQ(pool->subscriptionCount(), 0U);
}

}  // namespace
}  // namespace halvoran
