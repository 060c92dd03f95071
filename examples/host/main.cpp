// A console host: signs its patient in with an SDK token and secret, lists the patient's
// channels, logs out and exits. Every failure ends with one line and exit status 1.
#include <halvoran/Halvoran.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Not yet public: where the pinned certificates are, and the main queue's thread.
#include "core/di/LiveServices.h"
#include "platform/dispatch/Runtime.h"

namespace {

struct Options {
  std::string token;
  std::string secret;
  std::string resources;
};

std::optional<Options> readOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--token")
      options.token = argv[i + 1];
    else if (name == "--secret")
      options.secret = argv[i + 1];
    else if (name == "--resources")
      options.resources = argv[i + 1];
    else
      return std::nullopt;
  }
  if (argc % 2 == 0) return std::nullopt;
  return options;
}

const char* describe(halvoran::HalvoranResult result) {
  switch (result) {
    case halvoran::HalvoranResult::success:
      return "signed in";
    case halvoran::HalvoranResult::invalidToken:
      return "the token was refused";
    case halvoran::HalvoranResult::noSecretProvided:
      return "the secret cannot be read";
    case halvoran::HalvoranResult::serviceUnavailable:
      return "the service is unavailable";
    case halvoran::HalvoranResult::sdkAlreadyConfiguredMustCallLogout:
      return "already configured; log out first";
  }
  return "unknown result";
}

// The first result the completion hears.
class FirstResult {
 public:
  void set(halvoran::HalvoranResult result) {
    const std::lock_guard lock(mutex_);
    if (!result_) result_ = result;
    ready_.notify_all();
  }
  std::optional<halvoran::HalvoranResult> wait(std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    ready_.wait_for(lock, limit, [&] { return result_.has_value(); });
    return result_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::optional<halvoran::HalvoranResult> result_;
};

int fail(const std::string& line) {
  std::printf("demo: %s\n", line.c_str());
  halvoran::Halvoran::singleton().shutdown();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = readOptions(argc, argv);
  if (!options)
    return fail("usage: halvoran_demo_host --token TEXT --secret TEXT [--resources DIR]");
  if (!options->resources.empty()) halvoran::core::setResourceDirectory(options->resources);
  halvoran::platform::Runtime::shared()->runMainOnOwnThread();
  auto& sdk = halvoran::Halvoran::singleton();
  FirstResult first;
  std::printf("demo: configuring with the SDK token\n");
  sdk.configureWithToken(options->token, options->secret,
                         [&first](halvoran::HalvoranResult r) { first.set(r); });
  const auto result = first.wait(std::chrono::seconds(30));
  if (!result) return fail("no answer from the service within 30 s");
  if (*result != halvoran::HalvoranResult::success) return fail(describe(*result));
  std::printf("demo: signed in (token state valid)\n");
  auto channels = sdk.channels();
  for (int tries = 0; channels.empty() && tries < 100; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    channels = sdk.channels();
  }
  std::printf("demo: %zu channels\n", channels.size());
  for (const auto& channel : channels) {
    std::printf("demo:   %s (%s)\n", channel.name.c_str(), channel.id.c_str());
  }
  sdk.logOut();
  std::printf("demo: logged out\n");
  sdk.shutdown();
  return channels.empty() ? 1 : 0;
}
