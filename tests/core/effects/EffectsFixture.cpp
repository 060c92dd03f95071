/*
 * Implements the effects fixture. `RecordingHud` and `RecordingPorts` each append one line per
 * call to the same `calls_` vector, and a `Recorder` middleware collects the description of every
 * dispatched action. `reset` rebuilds the store, the REST client over a fresh `FakeURLSession`,
 * the effect container and the ports, so each case starts from nothing. `run` drives the manual
 * runtime until the effect reports that it is done. `check` ties these together: for each case it
 * resets, scripts the answer, runs the effect and compares the request, the action names, the port
 * calls and the result.
 */
#include "EffectsFixture.h"

#include "core/state/conversation/EventStreamState.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/net/PythonPeer.h"
#include "support/state/StateFixtures.h"

namespace halvoran::testing_effects {
namespace {

namespace bj = boost::json;

// Lets every action through and remembers its description.
class Recorder final : public Middleware {
 public:
  // Holds a reference, so `seen_` must outlive the store that owns this middleware.
  explicit Recorder(std::vector<std::string>& seen) : seen_(seen) {}
  // The action is recorded before reducing and then allowed through, so `seen_` follows dispatch
  // order.
  bool shouldContinueStateUpdate(const Action& action) override {
    seen_.push_back(action.description());
    return true;
  }

 private:
  std::vector<std::string>& seen_;
};

std::string hexOf(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  // Two lowercase digits per byte, high nibble first; for example, byte 0x3A becomes "3a".
  for (const auto b : bytes) hex += {kHex[b >> 4], kHex[b & 0xF]};
  return hex;
}

}  // namespace

void RecordingHud::showThemed(bool interaction) {
  calls_.push_back(interaction ? "hud.show" : "hud.show(no interaction)");
}
namespace {
std::string notice(const std::string& kind, const std::string& text, bool interaction,
                   double delay) {
  // The delay is truncated to whole seconds, so 2.5 is recorded as "@2".
  return "hud." + kind + ":" + text + "@" + std::to_string(static_cast<int>(delay)) +
         (interaction ? "" : "(no interaction)");
}
}  // namespace

void RecordingHud::showSucceedThemed(const std::string& text, bool interaction, double delay) {
  calls_.push_back(notice("success", text, interaction, delay));
}
void RecordingHud::showFailedThemed(const std::string& text, bool interaction, double delay) {
  calls_.push_back(notice("failed", text, interaction, delay));
}
void RecordingHud::showIconThemed(const std::string& text, core::HudIcon icon, bool interaction,
                                  double delay) {
  // Any icon other than `copy` is recorded as "icon.noCamera".
  const std::string kind = icon == core::HudIcon::copy ? "icon.copy" : "icon.noCamera";
  calls_.push_back(notice(kind, text, interaction, delay));
}
void RecordingHud::dismissThemed() {
  calls_.push_back("hud.dismiss");
}
void RecordingPorts::announce(const std::string& text) {
  calls_.push_back("announce:" + text);
}
void RecordingPorts::popToRoot(bool animated) {
  calls_.push_back(std::string("pop:") + (animated ? "animated" : "still"));
}
void RecordingPorts::userLoggedIn(std::int64_t credentialId, const std::string& analyticsId) {
  calls_.push_back("delegate.userLoggedIn:" + std::to_string(credentialId) + "," + analyticsId);
}
void RecordingPorts::userLoggedOut() {
  calls_.push_back("delegate.userLoggedOut");
}

EffectsTest::EffectsTest() {
  // The initial state takes its date from the runtime's date provider, which keeps it on the
  // test's virtual clock.
  reset(App::State::initial(*runtime_->dateProvider()));
}

void EffectsTest::reset(App::State state) {
  // The records are cleared before the store is rebuilt, so actions from the previous case never
  // show up in `actions()`.
  seen_.clear();
  calls_.clear();
  result_ = "none";
  // A new session for every case, so the scripted answers and the recorded requests do not carry
  // over.
  session_ = std::make_shared<testing_net::FakeURLSession>(runtime_);
  store_ = std::make_shared<AppStore>(
      makeMainReducers(runtime_->dateProvider()), std::move(state), "halvoran.state.sync",
      std::vector<MiddlewarePtr>{std::make_shared<Recorder>(seen_)}, false, storeRuntime_);
  service_ = std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
      session_, runtime_->scheduler(), runtime_->globalQueue()));
  // The callback captures the store by shared pointer, so a failure can still dispatch
  // `App.Action.error` after `reset` has replaced `store_`.
  service_->setDefaultFailureCallback(
      [store = store_](const CError& error) { store->dispatch(App::Action::error(error)); });
  container_ = test_support::makeEffectContainer(runtime_, store_, service_);
  // The same `host_` object serves as the announcer, the navigation and the delegate, so all three
  // write to `calls_`.
  ports_ = core::EffectPorts{runtime_->mainQueue(),
                             std::make_shared<RecordingHud>(calls_),
                             host_,
                             host_,
                             [host = host_] { return host; },
                             false};
}

void EffectsTest::run(const std::function<void(std::function<void()>)>& effect) {
  bool finished = false;
  effect([&] { finished = true; });
  // Retries of a failed connection wait on the virtual clock.
  for (int round = 0; round < 20 && !finished; ++round) {
    runtime_->runUntilIdle();
    if (!finished) runtime_->advance(std::chrono::seconds(30));
  }
  // A final drain runs work that was queued after `done`, such as dispatches that were still
  // waiting.
  runtime_->runUntilIdle();
  EXPECT_TRUE(finished);
}

void EffectsTest::check(const std::vector<EffectCase>& cases,
                        const std::function<App::State()>& start) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset(start ? start() : App::State::initial(*runtime_->dateProvider()));
    session_->script(c.answer);
    run(c.effect);
    const auto request = sent();
    EXPECT_EQ(request.httpMethod, c.method);
    EXPECT_EQ(request.url, "https://api.example.test/sdk/v2/" + c.path);
    // A body of "*" skips the body comparison; the method, URL, actions, calls and result are
    // still checked.
    if (c.body != "*") {
      EXPECT_EQ(bodyText(request), c.body);
    }
    EXPECT_EQ(actions(), c.actions);
    EXPECT_EQ(calls_, c.calls);
    EXPECT_EQ(result_, c.result);
  }
}

App::State EffectsTest::withOpenStream() const {
  auto state = App::State::initial(*runtime_->dateProvider());
  state.activeStream = EventStream::State(test_support::makeStream("s-1", 101));
  return state;
}

std::vector<std::string> EffectsTest::actions() const {
  std::vector<std::string> names;
  for (const auto& text : seen_) {
    // Cuts at the first "(" or space and drops the "App.Action." prefix; for example,
    // "App.Action.accessGranted(…)" becomes "accessGranted". Without a separator the whole
    // description is kept.
    auto name = text.substr(0, text.find_first_of("( "));
    if (name.starts_with("App.Action.")) name.erase(0, std::string("App.Action.").size());
    names.push_back(name);
  }
  return names;
}

URLRequest EffectsTest::sent() const {
  const auto requests = session_->requests();
  EXPECT_FALSE(requests.empty());
  // Retries must repeat the same URL. The first request is the one returned.
  for (const auto& request : requests) EXPECT_EQ(request.url, requests.front().url);
  // With no request, the expectation above fails and an empty request is returned, so the caller's
  // comparisons fail rather than crash.
  return requests.empty() ? URLRequest{} : requests.front();
}

std::string EffectsTest::bodyText(const URLRequest& request) {
  if (!request.httpBody) return "";
  return {request.httpBody->begin(), request.httpBody->end()};
}

std::vector<std::string> EffectsTest::multipartParts(const URLRequest& request) {
  // Dereferences both the Content-Type header and the body, so the request must have both.
  const auto input = bj::serialize(bj::object{{"content_type", *request.value("Content-Type")},
                                              {"body_hex", hexOf(*request.httpBody)}});
  const auto peer = testing_net::runPeerScript("parse_multipart.py", input);
  const auto out = bj::parse(peer.output).as_object();
  EXPECT_FALSE(out.contains("error")) << peer.output;
  std::vector<std::string> parts;
  if (!out.contains("parts")) return parts;
  for (const auto& value : out.at("parts").as_array()) {
    const auto& part = value.as_object();
    std::string line(part.at("name").as_string());
    if (part.at("filename").is_null()) {
      const auto hex = std::string(part.at("body_hex").as_string());
      std::string text;
      // Turns each pair of hex digits back into one byte; an odd digit left at the end is ignored.
      for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
      }
      line += "=" + text;
    } else {
      // File parts keep only their content type, so file bytes never enter the expected lines.
      line += "[file:" + std::string(part.at("content_type").as_string()) + "]";
    }
    parts.push_back(line);
  }
  return parts;
}

Parameters params(boost::json::object object) {
  return std::make_shared<const boost::json::object>(std::move(object));
}

}  // namespace halvoran::testing_effects
