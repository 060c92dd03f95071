// A console host: hands the library its configuration and delegate, puts the library's root screen
// in a navigation controller in its key window, signs its patient in with an SDK token and secret,
// prints the home's cards as the screen shows them, lists the patient's channels, opens one, sends
// a message and shows the provider's reply, logs out once the service has ended the session, and
// exits. Every failure ends with one line and exit status 1.
#include <halvoran/Halvoran.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Not yet public: where the pinned certificates are, the main queue's thread, the conversation
// (its screen sends messages and shows replies in a host with a user interface), and the view
// tree of the home screen, read back to print its cards.
#include "core/di/DI.h"
#include "core/di/LiveServices.h"
#include "core/effects/EventStreamEffects.h"
#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/streams/StreamCards.h"
#include "model/Patient.h"
#include "model/StreamEvent.h"
#include "net/Base64.h"
#include "platform/dispatch/Runtime.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/view/Window.h"
#include "shell/home/PatientStreamPickerViewController.h"
#include "shell/home/StreamCardCell.h"

namespace {

using namespace std::chrono_literals;
using halvoran::Halvoran;
using halvoran::HalvoranResult;

constexpr const char* kUsage =
    "usage: halvoran_demo_host --token TEXT --secret TEXT --ca PEM-FILE [--send TEXT]";

struct Options {
  std::string token;
  std::string secret;
  std::string ca;
  std::string send = "Hello from the demo host";
};

std::optional<Options> readOptions(int argc, char** argv) {
  if (argc % 2 == 0) return std::nullopt;
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--token")
      options.token = argv[i + 1];
    else if (name == "--secret")
      options.secret = argv[i + 1];
    else if (name == "--ca")
      options.ca = argv[i + 1];
    else if (name == "--send")
      options.send = argv[i + 1];
    else
      return std::nullopt;
  }
  if (options.ca.empty()) return std::nullopt;
  return options;
}

const char* describe(HalvoranResult result) {
  switch (result) {
    case HalvoranResult::success:
      return "signed in";
    case HalvoranResult::invalidToken:
      return "the token was refused: it expired or its signature does not verify";
    case HalvoranResult::noSecretProvided:
      return "the secret cannot be read";
    case HalvoranResult::serviceUnavailable:
      return "the service is unavailable";
    case HalvoranResult::sdkAlreadyConfiguredMustCallLogout:
      return "already configured; log out first";
  }
  return "unknown result";
}

// The certificates of a PEM bundle, each written as a DER file into `folder`, where the library
// finds the certificates it pins. False when the bundle holds none.
bool writePinnedCertificates(const std::string& pemFile, const std::filesystem::path& folder) {
  std::ifstream in(pemFile);
  std::stringstream text;
  text << in.rdbuf();
  const std::string pem = text.str();
  static constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
  static constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
  int count = 0;
  for (auto at = pem.find(kBegin); at != std::string::npos; at = pem.find(kBegin, at)) {
    const auto body = at + kBegin.size();
    const auto end = pem.find(kEnd, body);
    if (end == std::string::npos) break;
    const auto der = halvoran::base64::decodeSkippingUnknown(pem.substr(body, end - body));
    if (!der || der->empty()) return false;
    std::ofstream out(folder / ("pinned-" + std::to_string(count++) + ".der"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(der->data()),
              static_cast<std::streamsize>(der->size()));
    at = end;
  }
  return count > 0;
}

// The first result the completion hears.
class FirstResult {
 public:
  void set(HalvoranResult result) {
    const std::lock_guard lock(mutex_);
    if (!result_) result_ = result;
    ready_.notify_all();
  }
  std::optional<HalvoranResult> wait(std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    ready_.wait_for(lock, limit, [&] { return result_.has_value(); });
    return result_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::optional<HalvoranResult> result_;
};

// Asks `holds` every 20 ms, until it does or `limit` has passed.
bool waitUntil(const std::function<bool()>& holds, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// Hears the sign-in; the rest is of no use to a console host.
class HostDelegate : public halvoran::HalvoranDelegate {
 public:
  std::shared_ptr<halvoran::ui::View> viewForError(HalvoranResult) override { return nullptr; }
  std::shared_ptr<halvoran::ui::View> viewForLoggedOut() override { return nullptr; }
  void userLoggedIn(std::int64_t credentialId, const std::string&) override {
    credentialId_ = credentialId;
  }
  void userLoggedOut() override {}
  void errorReceived(const halvoran::NSError&, const std::optional<Attributes>&) override {}
  void videoSessionConnectionStatus(const std::optional<Attributes>&) override {}
  void requestInAppReview() override {}

  std::int64_t credentialId() const { return credentialId_; }

 private:
  std::atomic<std::int64_t> credentialId_{0};
};

int fail(const std::string& line) {
  std::printf("demo: %s\n", line.c_str());
  std::fflush(stdout);
  Halvoran::singleton().shutdown();
  return 1;
}

// ---- the conversation, until its screen exists

const halvoran::core::DI& container() {
  return halvoran::core::DI::shared();
}

std::shared_ptr<const halvoran::core::App::State> state() {
  return container().resolve(halvoran::core::DI::Name::mainStore)->state();
}

halvoran::core::EffectPorts ports() {
  halvoran::core::EffectPorts ports;
  ports.mainQueue = halvoran::platform::Runtime::shared()->mainQueue();
  return ports;
}

// Runs `effect` on the main queue, where the conversation's screen starts it.
void onMain(std::function<void()> effect) {
  halvoran::platform::Runtime::shared()->mainQueue()->async(std::move(effect));
}

bool sendMessage(const std::string& text) {
  auto sent = std::make_shared<std::atomic<int>>(0);  // 0 pending, 1 sent, 2 refused
  onMain([text, sent] {
    halvoran::core::sendMessage(container(), ports(), text, halvoran::model::StreamEvent::empty(),
                                [sent](bool ok) { *sent = ok ? 1 : 2; });
  });
  waitUntil([&] { return *sent != 0; }, 30s);
  return *sent == 1;
}

// A message of the open conversation, newer than the patient's newest, that the patient did not
// write: the answer to what the patient sent last.
std::optional<halvoran::model::StreamEvent> providerReply() {
  const auto now = state();
  const auto& user = now->currentUser.value();
  if (!user) return std::nullopt;
  for (const auto& event : now->activeStream->events.value()) {  // newest first
    if (!event) continue;
    if (event->author.id == user->id) return std::nullopt;
    return *event;
  }
  return std::nullopt;
}

// Waits for the provider's reply: the real-time channel adds it to the conversation as it comes;
// the conversation is also loaded again every half second, as its screen does when it reappears.
std::optional<halvoran::model::StreamEvent> awaitReply() {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto reply = providerReply()) return reply;
    onMain([] { halvoran::core::fetchEvents(container(), ports()); });
    waitUntil([] { return providerReply().has_value(); }, 500ms);
  }
  return std::nullopt;
}

// ---- the host's window

// Runs `work` on the main queue and waits for it; false when it did not run within 30 s (the
// promise outlives a late run).
bool onMainAndWait(std::function<void()> work) {
  auto ran = std::make_shared<std::promise<void>>();
  auto done = ran->get_future();
  onMain([work = std::move(work), ran] {
    work();
    ran->set_value();
  });
  return done.wait_for(30s) == std::future_status::ready;
}

// The host's key window, holding the library's root screen in a navigation controller, as a host
// with a user interface shows it. It lives as long as the process: the library's threads may still
// run while the host returns from main.
void showRootScreen(Halvoran& sdk) {
  static auto* const window = std::make_unique<std::shared_ptr<halvoran::ui::Window>>().release();
  onMainAndWait([&sdk] {
    *window = halvoran::ui::Window::make();
    (*window)->setRootViewController(
        halvoran::ui::NavigationController::make(sdk.viewController()));
    (*window)->makeKeyAndVisible();
  });
}

using Home = halvoran::shell::PatientStreamPickerViewController;

// The home screen the root shows once signed in; null before.
std::shared_ptr<Home> shownHome(Halvoran& sdk) {
  const auto& children = sdk.viewController()->children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (auto home = std::dynamic_pointer_cast<Home>(*child)) return home;
  }
  return nullptr;
}

struct Card {
  std::string title;
  std::string details;
};

// The stream cards of the home as its table shows them; empty until the table shows as many cards
// as the signed-in patient has.
std::vector<Card> shownCards(Halvoran& sdk) {
  const auto home = shownHome(sdk);
  if (!home || !home->isViewLoaded()) return {};
  auto& table = *home->tableView();
  const auto rows = table.numberOfRows(Home::streams);
  if (rows == 0 || rows != halvoran::core::currentPatientStreamViewModels(*state()).size())
    return {};
  std::vector<Card> cards;
  for (std::size_t row = 0; row < rows; ++row) {
    const auto cell = std::dynamic_pointer_cast<halvoran::shell::StreamCardCell>(
        home->cellForRowAt(table, halvoran::ui::IndexPath{Home::streams, row}));
    if (!cell) return {};
    cards.push_back(
        {cell->nameLabel()->text().value_or(""), cell->detailsLabel()->text().value_or("")});
  }
  return cards;
}

// Prints the home's cards once the screen shows them; false when it shows none within 10 s.
bool printHomeCards(Halvoran& sdk) {
  std::vector<Card> cards;
  waitUntil(
      [&] {
        // Each read fills a value of its own, so one that comes too late writes nothing of ours.
        auto shown = std::make_shared<std::vector<Card>>();
        if (onMainAndWait([shown, &sdk] { *shown = shownCards(sdk); })) cards = *shown;
        return !cards.empty();
      },
      10s);
  if (cards.empty()) return false;
  std::printf("demo: the home shows %zu cards\n", cards.size());
  for (const auto& card : cards) {
    std::printf("demo:   %s: %s\n", card.title.c_str(), card.details.c_str());
  }
  return true;
}

// ---- the host's flow

// The sign-in: empty when it succeeded, else the one line that says why not.
std::string signIn(Halvoran& sdk, const Options& options) {
  FirstResult first;
  std::printf("demo: configuring with the SDK token\n");
  sdk.configureWithToken(options.token, options.secret,
                         [&first](HalvoranResult r) { first.set(r); });
  // A result heard before the call returned was found here; a later one came from the service.
  const auto atOnce = first.wait(0s);
  const auto result = atOnce ? atOnce : first.wait(30s);
  if (!result) return "no answer from the service within 30 s";
  if (*result == HalvoranResult::success) return {};
  if (*result == HalvoranResult::invalidToken && !atOnce) {
    return "the sign-in failed: the service refused it or could not be reached";
  }
  return describe(*result);
}

std::vector<halvoran::HalvoranChannel> listChannels(Halvoran& sdk) {
  std::vector<halvoran::HalvoranChannel> channels;
  waitUntil([&] { return !(channels = sdk.channels()).empty(); }, 5s);
  std::printf("demo: %zu channels\n", channels.size());
  for (const auto& channel : channels) {
    std::printf("demo:   %s (%s)\n", channel.name.c_str(), channel.id.c_str());
  }
  return channels;
}

// Logs out, and waits until the library has ended the session on the service and forgotten the
// credentials: until then a new configuration is refused.
bool logOut(Halvoran& sdk, const std::shared_ptr<halvoran::HalvoranConfig>& config) {
  sdk.logOut();
  return waitUntil([&] { return sdk.setSDKConfiguration(config) == HalvoranResult::success; }, 30s);
}

int run(const Options& options) {
  auto& sdk = Halvoran::singleton();
  const auto delegate = std::make_shared<HostDelegate>();
  sdk.setDelegate(delegate);
  auto config = std::make_shared<halvoran::HalvoranConfig>();
  config->setTitle("Demo host");
  config->setLogLevel(halvoran::HalvoranLogLevel::none);
  sdk.setSDKConfiguration(config);
  sdk.startSDK(std::nullopt);
  showRootScreen(sdk);

  if (const auto refused = signIn(sdk, options); !refused.empty()) return fail(refused);
  std::printf("demo: signed in as credential %lld (token state valid)\n",
              static_cast<long long>(delegate->credentialId()));
  if (!printHomeCards(sdk)) return fail("the home showed no cards within 10 s");

  const auto channels = listChannels(sdk);
  if (channels.empty()) return fail("the patient has no channels");
  std::printf("demo: opening %s\n", channels.front().name.c_str());
  sdk.navigateToChannel(channels.front().id);
  if (!waitUntil([] { return state()->activeStream->stream.value() != nullptr; }, 5s)) {
    return fail("the channel did not open");
  }
  // The conversation shows its latest page first, as its screen loads it when it appears.
  onMain([] { halvoran::core::fetchEvents(container(), ports()); });
  waitUntil(
      [] {
        const auto now = state();
        return !now->activeStream->fetchingEvents.value() &&
               !now->activeStream->events.value().empty();
      },
      5s);
  if (!sendMessage(options.send)) return fail("the message was not sent");
  std::printf("demo: sent \"%s\"\n", options.send.c_str());
  const auto reply = awaitReply();
  if (!reply) return fail("no reply within 30 s");
  std::printf("demo: %s replied \"%s\"\n", reply->author.name.c_str(), reply->body.c_str());

  std::printf("demo: logging out\n");
  if (!logOut(sdk, config)) return fail("the session did not end within 30 s");
  std::printf("demo: logged out; the session has ended\n");
  sdk.shutdown();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const auto options = readOptions(argc, argv);
  if (!options) return fail(kUsage);
  std::error_code ignored;
  const auto pinned =
      std::filesystem::temp_directory_path() / ("halvoran-demo-pins-" + std::to_string(::getpid()));
  std::filesystem::create_directories(pinned);
  const bool havePins = writePinnedCertificates(options->ca, pinned);
  halvoran::setHostCertificateDirectory(pinned);
  // The demo runs from the build tree: its texts, pictures and icon font come from the sources.
  halvoran::platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_DEMO_RESOURCES));
  halvoran::platform::Runtime::shared()->runMainOnOwnThread();
  const int status = havePins ? run(*options) : fail("no certificate in " + options->ca);
  std::filesystem::remove_all(pinned, ignored);
  return status;
}
