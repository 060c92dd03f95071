#pragma once

#include <gtest/gtest.h>
#include <halvoran/HalvoranDelegate.h>

#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/effects/EffectPorts.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/app/AppState.h"
#include "net/ApiService.h"
#include "support/Layers.h"
#include "support/net/FakeURLSession.h"

namespace halvoran::testing_effects {

// Every port call, in order, as one line each: "hud.show", "hud.success:<text>@2",
// "hud.failed:<text>@2", "hud.icon.noCamera:<text>@2", "hud.icon.copy:<text>@2", "hud.dismiss",
// "announce:<text>", "pop:<animated>", "delegate.userLoggedIn:<id>,<analytics>",
// "delegate.userLoggedOut".
using Calls = std::vector<std::string>;

class RecordingHud final : public core::Hud {
 public:
  explicit RecordingHud(Calls& calls) : calls_(calls) {}
  void showThemed(bool interaction) override;
  void showSucceedThemed(const std::string& text, bool interaction, double delay) override;
  void showFailedThemed(const std::string& text, bool interaction, double delay) override;
  void showIconThemed(const std::string& text, core::HudIcon icon, bool interaction,
                      double delay) override;
  void dismissThemed() override;

 private:
  Calls& calls_;
};

class RecordingPorts final : public core::AccessibilityAnnouncer,
                             public core::RootNavigation,
                             public HalvoranDelegate {
 public:
  explicit RecordingPorts(Calls& calls) : calls_(calls) {}
  void announce(const std::string& text) override;
  void popToRoot(bool animated) override;
  std::shared_ptr<ui::View> viewForError(HalvoranResult) override { return nullptr; }
  std::shared_ptr<ui::View> viewForLoggedOut() override { return nullptr; }
  void userLoggedIn(std::int64_t credentialId, const std::string& analyticsId) override;
  void userLoggedOut() override;
  void errorReceived(const NSError&, const std::optional<Attributes>&) override {}
  void videoSessionConnectionStatus(const std::optional<Attributes>&) override {}
  void requestInAppReview() override {}

 private:
  Calls& calls_;
};

// One call of an effect and what it must do: its request (the path relative to the API root; the
// body text, or "*" to leave it unchecked), the actions it dispatches, its port calls, and the
// result it leaves in `result_` ("none" for an effect without result).
struct EffectCase {
  std::string name;
  net::DataResult answer;
  std::function<void(std::function<void()>)> effect;
  std::string method;
  std::string path;
  std::string body;
  std::vector<std::string> actions;
  std::vector<std::string> calls;
  std::string result = "none";
};

// The main store, the REST client over a scripted session, the ports recording every call, all
// on one manual runtime. A loud failure dispatches App.Action.error, as the facade's callback does.
class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest();

  // Starts over from `state` (the store, the container and every record of calls).
  void reset(App::State state);
  // Runs an effect until nothing is left to do; `done` must have been called.
  void run(const std::function<void(std::function<void()>)>& effect);

  // Runs each case from `start` (the initial state when none) and checks all it names.
  void check(const std::vector<EffectCase>& cases, const std::function<App::State()>& start = {});

  // The actions dispatched since the start, as "accessGranted" and so on.
  std::vector<std::string> actions() const;
  // The request sent (the first, when a lost connection made the client try again).
  URLRequest sent() const;
  static std::string bodyText(const URLRequest& request);
  // The parts of a multipart body as Python's email parser reads them: "name" for text parts
  // with their value, "name[file:type]" for files.
  static std::vector<std::string> multipartParts(const URLRequest& request);
  // The initial state with the stream "s-1" open in the conversation.
  App::State withOpenStream() const;
  const App::State& state() const { return *store_->state(); }

  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeManual();
  // Where the store reduces: on the test's runtime, unless a test keeps the store's queue apart to
  // hold it while the rest runs (set before `reset`).
  std::shared_ptr<platform::Runtime> storeRuntime_ = runtime_;
  std::shared_ptr<testing_net::FakeURLSession> session_;
  std::shared_ptr<AppStore> store_;
  std::shared_ptr<net::ApiService> service_;
  std::unique_ptr<DI> container_;
  core::EffectPorts ports_;
  Calls calls_;
  std::string result_ = "none";
  std::vector<std::string> seen_;
  std::shared_ptr<RecordingPorts> host_ = std::make_shared<RecordingPorts>(calls_);
};

// A failure as the result text of a case.
inline constexpr auto kOops = "error:Oops, something went wrong";

// A parameter map for a call.
Parameters params(boost::json::object object);

}  // namespace halvoran::testing_effects
