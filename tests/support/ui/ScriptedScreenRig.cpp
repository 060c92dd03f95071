/*
 * Builds the store and container over a fake session, points the theme configuration at that
 * container and installs non-animated effect ports on the runtime's main queue. The destructor
 * undoes both, and sent() renders the fake session's recorded requests as short lines.
 */
#include "support/ui/ScriptedScreenRig.h"

#include <string_view>
#include <utility>

#include "support/core/EffectContainer.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "video/pool/VideoConnectionPool.h"

namespace halvoran::test_support {

namespace scripted_screen_rig_detail {
// The prefix sent() strips from request URLs.
constexpr std::string_view kApiRoot = "https://api.example.test/sdk/v2/";
}  // namespace scripted_screen_rig_detail

ScriptedScreenRig::ScriptedScreenRig(const std::shared_ptr<platform::Runtime>& runtime,
                                     App::State state)
    : session(std::make_shared<testing_net::FakeURLSession>(runtime)) {
  auto made = makeStoreContainer(runtime, std::move(state), session, {},
                                 {video::videoConnectionPoolRegistration()});
  store = std::move(made.store);
  container = std::move(made.container);
  uikit::ThemeConfiguration::useContainer(container.get());
  core::EffectPorts ports;
  ports.mainQueue = runtime->mainQueue();
  ports.animated = false;
  previousPorts_ = uikit::installEffectPorts(ports);
}

ScriptedScreenRig::~ScriptedScreenRig() {
  uikit::installEffectPorts(previousPorts_);
  // Runs in the destructor body, before the container member is destroyed, so the theme never
  // holds a pointer to a freed container.
  uikit::ThemeConfiguration::useContainer(nullptr);
}

std::vector<std::string> ScriptedScreenRig::sent() const {
  using scripted_screen_rig_detail::kApiRoot;
  std::vector<std::string> lines;
  for (const auto& request : session->requests()) {
    const auto& url = request.url;
    const auto& body = request.httpBody;
    lines.push_back(request.httpMethod + " " +
                    (url.starts_with(kApiRoot) ? url.substr(kApiRoot.size()) : url) + " " +
                    (body ? std::string(body->begin(), body->end()) : std::string()));
  }
  return lines;
}

}  // namespace halvoran::test_support
