#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/ui/FakeImageLoader.h"
#include "support/ui/UiDriver.h"
#include "uikit/images/RemoteImageView.h"

namespace halvoran::uikit {
namespace {

using ui::test_support::FakeImageLoader;
using Kind = FakeImageLoader::Entry::Kind;
using Url = std::optional<std::string>;

// One text field of every entry: the addresses or the cache keys of the loads.
std::vector<std::string> column(const std::vector<FakeImageLoader::Entry>& entries,
                                std::string FakeImageLoader::Entry::*field) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.*field);
  return out;
}

// A view that was given `first`, shows some picture, and is then given `second`.
TEST(RemoteImageView, SecondAddressDecidesLoadsCancelsAndKeys) {
  struct Case {
    const char* what;
    Url first;
    Url second;
    std::vector<std::string> loads;
    std::size_t cancels;
    std::vector<std::string> keys;
    bool emptied;
  } const cases[] = {
      {"the same address twice",
       "https://h/a.png",
       "https://h/a.png",
       {"https://h/a.png"},
       0,
       {"https://h/a.png"},
       false},
      {"a different address",
       "https://h/a.png",
       "https://h/b.png",
       {"https://h/a.png", "https://h/b.png"},
       1,
       {"https://h/a.png", "https://h/b.png"},
       true},
      {"no address",
       "https://h/a.png",
       std::nullopt,
       {"https://h/a.png"},
       1,
       {"https://h/a.png"},
       true},
      {"the empty text", "https://h/a.png", "", {"https://h/a.png"}, 1, {"https://h/a.png"}, true},
      {"not a url",
       "https://h/a.png",
       "not a url",
       {"https://h/a.png"},
       1,
       {"https://h/a.png"},
       true},
      {"a space in the host",
       "https://h/a.png",
       "https://a b",
       {"https://h/a.png"},
       1,
       {"https://h/a.png"},
       true},
      {"signed addresses",
       "https://h/p.png?sig=1",
       "https://h/p.png?sig=2",
       {"https://h/p.png?sig=1", "https://h/p.png?sig=2"},
       1,
       {"https://h/p.png", "https://h/p.png"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ui::test_support::UiEnvironment env;
    const ui::test_support::ScopedFakeImageLoader loader;
    const auto view = std::make_shared<RemoteImageView>();
    view->setImage(c.first);
    view->setImage(ui::Image::checkmark());
    view->setImage(c.second);
    EXPECT_EQ(column(loader->entries(Kind::load), &FakeImageLoader::Entry::address), c.loads);
    EXPECT_EQ(column(loader->entries(Kind::load), &FakeImageLoader::Entry::cacheKey), c.keys);
    EXPECT_EQ(loader->entries(Kind::cancel).size(), c.cancels);
    EXPECT_EQ(view->image() == std::nullopt, c.emptied);
    EXPECT_EQ(view->currentUrl(), c.second);
  }
}

// The first load was cancelled by the second address: its bytes never reach the view, and the
// running load is the new one.
TEST(RemoteImageView, ReplacedLoadNeverLands) {
  const ui::test_support::UiEnvironment env;
  const ui::test_support::ScopedFakeImageLoader loader;
  const auto view = std::make_shared<RemoteImageView>();
  view->setImage(Url("https://h/old.png"));
  view->setImage(Url("https://h/new.png"));
  ASSERT_EQ(loader->entries(Kind::cancel).size(), 1U);
  EXPECT_EQ(loader->entries(Kind::cancel)[0].view, view.get());
  ASSERT_TRUE(loader->finish(*view, ui::Image::checkmark()));
  EXPECT_EQ(view->image(), ui::Image::checkmark());
  EXPECT_FALSE(loader->finish(*view, ui::Image::remove()));
  EXPECT_EQ(view->image(), ui::Image::checkmark());
}

// A missing or invalid address is one log line, and the line never shows a query. No address, or
// an empty one, is how a row without a picture says so: ordinary, not an error.
TEST(RemoteImageView, NoPictureIsOneLogLineWithoutTheQuery) {
  const ui::test_support::UiEnvironment env;
  const ui::test_support::ScopedFakeImageLoader loader;
  test_support::CapturedLog log(HalvoranLogLevel::debug);
  const auto view = std::make_shared<RemoteImageView>();
  using S = platform::LogSeverity;
  for (const auto& [url, severity] : {std::pair{Url(), S::debug},
                                      {Url(""), S::debug},
                                      {Url("https://a b?sig=secret"), S::error},
                                      {Url("not a url"), S::error}}) {
    log.clear();
    view->setImage(url);
    const auto records = log.records();
    ASSERT_EQ(records.size(), 1U) << url.value_or("none");
    EXPECT_EQ(records[0].message.find("secret"), std::string::npos) << records[0].message;
    EXPECT_EQ(records[0].severity, severity) << url.value_or("none");
  }
}

}  // namespace
}  // namespace halvoran::uikit
