#include "core/effects/SessionEffects.h"

#include <halvoran/HalvoranDelegate.h>

#include <boost/json.hpp>

#include "core/effects/CountsRequest.h"
#include "core/effects/EffectSupport.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "logging/Logger.h"
#include "net/EmptyApiResponse.h"

namespace halvoran::core {
namespace {

using EmptyResponse = net::NetworkResponse<net::EmptyApiResponse>;

void logPush(std::string_view text, logging::LogType type) {
  logging::Logger::log([text] { return std::string(text); }, type,
                       logging::LogCategory::pushNotification, "registerDeviceToken");
}

void tellLoggedOut(const EffectPorts& ports) {
  if (!ports.delegate) return;
  if (auto delegate = ports.delegate()) delegate->userLoggedOut();
}

// Runs `work` on the main queue (at once when there is none), whether the session lasts or not:
// what follows the end a deletion asked for belongs to the deletion, not to the session it ended.
void afterTheEnd(const EffectPorts& ports, std::function<void()> work) {
  if (ports.mainQueue) {
    ports.mainQueue->async(std::move(work));
  } else {
    work();
  }
}

// Pops the root's navigation to its first screen on the main queue.
void leaveScreens(const EffectPorts& ports) {
  if (const auto& navigation = ports.navigation) {
    afterTheEnd(ports,
                [navigation, animated = ports.animated] { navigation->popToRoot(animated); });
  }
}

void takeDownProgress(const EffectPorts& ports) {
  if (auto hud = ports.hud) afterTheEnd(ports, [hud] { hud->dismissThemed(); });
}

// The deletion ends the session; the progress, the host's notice and the screens follow.
void endDeletedAccountsSession(const EffectRun& run) {
  takeDownProgress(run.ports());
  run.store()->dispatch(App::Action::logOut());
  tellLoggedOut(run.ports());
  leaveScreens(run.ports());
}

}  // namespace

// The log-out's request finishes an end that began before it was sent: its answer resets, unless
// the next patient's sign-in has begun meanwhile.
void destroySession(const DI& container, const EffectPorts& ports, std::function<void()> done) {
  const EffectRun run(container, ports, Answers::untilTheNextSignIn);
  run.send<net::EmptyApiResponse>(
      net::HTTPMethod::delete_, net::Endpoint::session(), nullptr, true,
      [store = run.store(), done = std::move(done)](const EmptyResponse&) {
        store->dispatch(App::Action::loggedOut());
        answer(done);
      });
}

// The deletion's answer comes in the patient's session and ends it; what follows the end (telling
// the host, leaving the screens) belongs to the deletion, not to the session it ended.
void deleteAccount(const DI& container, const EffectPorts& ports, std::function<void()> done) {
  const EffectRun run(container, ports);
  run.showProgress();
  run.send<net::EmptyApiResponse>(net::HTTPMethod::delete_, net::Endpoint::profile(), nullptr,
                                  false,
                                  [run, done = std::move(done)](const EmptyResponse& response) {
                                    if (std::holds_alternative<net::EmptyApiResponse>(response)) {
                                      endDeletedAccountsSession(run);
                                    } else {
                                      run.dismissProgress();
                                    }
                                    answer(done);
                                  });
}

void registerDeviceToken(const DI& container, const EffectPorts& ports, const std::string& token,
                         std::function<void(bool)> done) {
  const EffectRun run(container, ports);
  run.send<net::EmptyApiResponse>(
      net::HTTPMethod::put, net::Endpoint::deviceToken(token), nullptr, true,
      [store = run.store(), done = std::move(done)](const EmptyResponse& response) {
        const bool registered = std::holds_alternative<net::EmptyApiResponse>(response);
        if (registered) {
          logPush("Successfully registred device with API for push notifications.",
                  logging::LogType::info);
        } else {
          logPush("Failed to register device with API for push notifications.",
                  logging::LogType::error);
          store->dispatch(
              App::Action::deviceTokenStateChanged(App::DeviceTokenRegistration::none()));
        }
        answer(done, registered);
      });
}

void deregisterDeviceToken(const DI& container, const EffectPorts& ports, const std::string& token,
                           const net::HalvoranJWT& jwt, const std::string& sharedSecret,
                           std::function<void()> done) {
  // Sent by the log-out: its answer belongs to the signed-out time that follows, not to the next
  // patient's session.
  const EffectRun run(container, ports, Answers::untilTheNextSignIn);
  auto request = std::make_shared<net::DestroyHalvoranApiRequest>(
      net::HTTPMethod::delete_, net::Endpoint::deviceToken(token), nullptr, std::nullopt,
      sharedSecret, jwt, liveRequestEnvironment(container));
  run.call<net::EmptyApiResponse>(
      std::move(request), true,
      [store = run.store(), done = std::move(done)](const EmptyResponse&) {
        store->dispatch(App::Action::deviceTokenStateChanged(App::DeviceTokenRegistration::none()));
        answer(done);
      });
}

void trackSegmentEvent(const DI& container, const EffectPorts& ports, net::Parameters params,
                       std::function<void()> done) {
  const EffectRun run(container, ports);
  run.send<net::EmptyApiResponse>(net::HTTPMethod::post, net::Endpoint::segment(),
                                  std::move(params), true,
                                  [done = std::move(done)](const EmptyResponse&) { answer(done); });
}

void fetchNotificationCount(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                            std::function<void()> done) {
  const EffectRun run(container, ports);
  requestUnreadCounts(run, patientId, [store = run.store(), done = std::move(done)](auto counts) {
    if (counts) {
      store->dispatch(App::Action::updateNotificationCount(*std::move(counts)));
    }
    answer(done);
  });
}

}  // namespace halvoran::core
