// The desktop opener against a stand-in `xdg-open` on PATH that writes the arguments it got, one
// per NUL-terminated field after their count, to a file.
#include <gtest/gtest.h>
#include <halvoran/HalvoranLogLevel.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/app/Application.h"
#include "platform/ui/app/DesktopOpener.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/core/TemporaryDirectory.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {

namespace fs = std::filesystem;

class DesktopOpener : public ::testing::Test {
 protected:
  DesktopOpener() : path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    const auto script = dir_.path() / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "printf '%s\\0' \"$#\" \"$@\" > '"
                          << (dir_.path() / "argv.tmp").string() << "'\nmv '"
                          << (dir_.path() / "argv.tmp").string() << "' '" << output().string()
                          << "'\nprintf '%s\\n' \"$1\" >> '" << calls().string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("PATH", (dir_.path().string() + ":" + path_).c_str(), 1);
  }
  ~DesktopOpener() override { setenv("PATH", path_.c_str(), 1); }

  fs::path output() const { return dir_.path() / "argv"; }
  // Every URL the stand-in was started with, one a line.
  fs::path calls() const { return dir_.path() / "calls"; }

  // The fields the stand-in wrote: the argument count, then each argument.
  std::vector<std::string> written() const {
    std::ifstream in(output(), std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> fields;
    for (std::size_t at = 0; at < all.size();) {
      const auto end = all.find('\0', at);
      fields.push_back(all.substr(at, end - at));
      at = end == std::string::npos ? all.size() : end + 1;
    }
    return fields;
  }

  halvoran::test_support::TemporaryDirectory dir_;
  std::string path_;
};

TEST_F(DesktopOpener, EveryURLArrivesAsExactlyOneArgumentAndNothingElseRuns) {
  const auto marker = dir_.path() / "x";
  const std::string cases[] = {
      "https://example.org/a;touch " + marker.string(),
      "https://example.org/$(touch " + marker.string() + ")",
      "https://example.org/`touch " + marker.string() + "`",
      "https://example.org/'single' \"double\" & | > " + marker.string(),
      "mailto:care@example.org?subject=two words;$(id)",
      "-e https://example.org",
  };
  for (const auto& url : cases) {
    SCOPED_TRACE(url);
    fs::remove(output());
    const auto child = spawnOpener("xdg-open", url);
    ASSERT_TRUE(child);
    int status = -1;
    ASSERT_EQ(waitpid(*child, &status, 0), *child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(written(), (std::vector<std::string>{"1", url}));
    EXPECT_FALSE(fs::exists(marker));
  }
  EXPECT_FALSE(spawnOpener("no-such-opener-here", "https://example.org"));
}

// Without a host opener the application hands the URL to the desktop's; a scheme it cannot open
// never reaches it.
TEST_F(DesktopOpener, ApplicationUsesItWhenTheHostGivesNone) {
  test_support::UiEnvironment env;
  Application::shared().setURLOpener({});
  std::optional<bool> refused;
  Application::shared().open("javascript:alert(1)", [&](bool ok) { refused = ok; });
  const std::string url = "https://example.org/a b;c";
  std::optional<bool> opened;
  Application::shared().open(url, [&](bool ok) { opened = ok; });
  test_support::pump();
  EXPECT_EQ(refused, false);
  EXPECT_EQ(opened, true);
  // The child runs on its own; wait for its answer on the real clock.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(output()) && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(written(), (std::vector<std::string>{"1", url}));
}

// The desktop has no page of the application's settings: without a host opener the address is
// refused and no opener starts; a host's opener receives it unchanged.
TEST_F(DesktopOpener, TheSettingsAddressReachesOnlyAHostOpener) {
  test_support::UiEnvironment env;
  const halvoran::test_support::CapturedLog log(HalvoranLogLevel::debug);
  Application::shared().setURLOpener({});
  std::vector<bool> answers;
  for (const std::string url : {Application::openSettingsURLString, "APP-Settings:"}) {
    Application::shared().open(url, [&](bool ok) { answers.push_back(ok); });
  }
  const std::string after = "https://example.org/after";
  Application::shared().open(after);
  test_support::pump();
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  std::size_t debugLines = 0;
  for (const auto& record : log.records()) {
    debugLines += record.severity == platform::LogSeverity::debug;
  }
  EXPECT_EQ(debugLines, 2u);
  // The refused addresses were opened before the last one; only that one reached the stand-in,
  // whose last step is the line it adds to the calls.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::string recorded;
  while (recorded.empty() || recorded.back() != '\n') {
    if (std::chrono::steady_clock::now() >= limit) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(calls());
    recorded.assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_EQ(recorded, after + "\n");

  std::vector<std::string> handed;
  Application::shared().setURLOpener([&](const std::string& url) {
    handed.push_back(url);
    return true;
  });
  std::optional<bool> opened;
  Application::shared().open(Application::openSettingsURLString, [&](bool ok) { opened = ok; });
  test_support::pump();
  EXPECT_EQ(opened, true);
  EXPECT_EQ(handed, std::vector<std::string>{"app-settings:"});
}

}  // namespace
}  // namespace halvoran::ui
