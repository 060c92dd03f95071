/*
 * Implements the facade's configuration, sign-in, completion reporting, channel listing, log-out
 * and teardown. configureWithToken validates its inputs, stores the credential, attaches the
 * host's completion to the subscriber, builds a JWT from the stored certificate and the clock,
 * then signs in. The completion sits under mutex_ beside ended_, and every report made through
 * complete() reads it there, so reports stop once end() has run. The subscriber's delegate
 * callbacks set tokenState_ and report through that stored completion, while fail() reports
 * through a copy handed to it directly.
 */
#include "facade/Facade.h"

#include <utility>

#include "core/di/DI.h"
#include "core/effects/ProfileEffects.h"
#include "core/session/SessionGateway.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/models/Models.h"
#include "core/storage/SecStore.h"
#include "model/MembershipStream.h"
#include "net/ApiService.h"
#include "net/HalvoranJWT.h"
#include "net/SDKCredential.h"
#include "platform/texts/SharedTexts.h"
#include "platform/time/DateProvider.h"
#include "platform/ui/app/NotificationCenter.h"
#include "realtime/WebSocketMonitor.h"

namespace halvoran {

Facade::Facade(const core::DI& container, platform::QueuePtr mainQueue)
    : container_(container), mainQueue_(std::move(mainQueue)) {}

const std::shared_ptr<core::AppStore>& Facade::store() const {
  return container_.resolve(core::DI::Name::mainStore);
}

const std::shared_ptr<core::SecStore>& Facade::secStore() const {
  return container_.resolve(core::DI::Name::secStore);
}

// Copies the completion under the lock so the caller runs it without holding mutex_. Returns none
// before attach() and after end().
Facade::Completion Facade::storedCompletion() const {
  const std::lock_guard lock(mutex_);
  return ended_ ? nullptr : completion_;
}

void Facade::complete(HalvoranResult result) const {
  if (auto c = storedCompletion()) c(result);
}

void Facade::didReceiveSdkError(HalvoranResult result) {
  complete(result);
}

// The token state is set before the report, so a completion that reads tokenState() already sees
// valid.
void Facade::didSignInUser() {
  tokenState_ = HalvoranTokenState::valid;
  complete(HalvoranResult::success);
}

// Marks the token invalid and builds a localized alert error, so a host that checks tokenState()
// from its completion sees invalid.
void Facade::fail(HalvoranResult result, const Completion& report) {
  tokenState_ = HalvoranTokenState::invalid;
  net::CError error;
  error.title = texts::localized(texts::SharedStrings::errorAlertTitle, "Error");
  error.message =
      texts::localized(texts::SharedStrings::somethingWentWrontTitle, "Something went wrong");
  // The immediate report ends before the refusal reaches the state: the subscriber's report of it
  // then cannot overlap this one when the main queue runs on a thread of its own.
  if (report) report(result);
  store()->dispatch(core::App::Action::accessDenied(std::move(error)));
}

// The completion is stored before observation starts, so a delegate callback that comes as soon as
// observeState begins already finds it.
void Facade::attach(Completion given) {
  subscriber_->setDelegate(weak_from_this());
  {
    const std::lock_guard lock(mutex_);
    completion_ = std::move(given);
  }
  subscriber_->observeState(container_, mainQueue_);
}

// The gateway and the monitor are started only when the container resolves them. The default
// failure callback holds the facade weakly, so it does nothing once the facade is gone.
void Facade::signIn(std::shared_ptr<const net::HalvoranJWT> jwt) {
  {
    const std::lock_guard lock(mutex_);
    halvoranJWT_ = jwt;
  }
  if (const auto& gateway = container_.resolve(core::kSessionGateway)) {
    gateway->observeState(container_, effectPorts());
  }
  if (const auto& monitor = container_.resolve(realtime::webSocketMonitorKey)) {
    monitor->observeState(store()->publisher());
  }
  secStore()->setJwt(std::move(jwt));
  const auto& api = container_.resolve(core::DI::Name::apiService);
  api->setDefaultFailureCallback([weak = weak_from_this()](const net::CError& error) {
    if (auto self = weak.lock()) self->store()->dispatch(core::App::Action::error(error));
  });
  // An answer without a user would otherwise leave the host waiting: it is refused as the
  // subscriber refuses any other failed sign-in.
  core::authenticateCurrentUser(container_, effectPorts(),
                                [weak = weak_from_this(), main = mainQueue_](auto outcome) {
                                  // Only a missing user is reported here; other outcomes are left
                                  // to the subscriber's callbacks.
                                  if (outcome != core::SignInOutcome::noUser) return;
                                  // The report hops to the main queue and is dropped if the facade
                                  // has been released by then.
                                  main->async([weak] {
                                    if (auto self = weak.lock())
                                      self->complete(HalvoranResult::invalidToken);
                                  });
                                });
}

void Facade::configureWithToken(const std::string& token, const std::string& secret,
                                Completion given) {
  const auto& sec = secStore();
  if (sec->isConfigured()) {
    if (given) given(HalvoranResult::sdkAlreadyConfiguredMustCallLogout);
    return;
  }
  auto credential = net::SDKCredential::fromSecret(secret);
  if (!credential) {
    if (given) given(HalvoranResult::noSecretProvided);
    return;
  }
  sec->setCredential(std::make_shared<const net::SDKCredential>(std::move(*credential)));
  if (token.empty()) {
    if (given) given(HalvoranResult::invalidToken);
    return;
  }
  // Kept because `given` is moved into attach(); fail() reports through this copy immediately.
  const Completion report = given;
  attach(std::move(given));
  const auto stored = sec->credential();
  // Reads the credential back from the store rather than reusing the parsed one.
  if (!stored) return fail(HalvoranResult::noSecretProvided, report);
  const auto now = container_.resolve(core::DI::Name::dateProvider)->now();
  // The token is checked against the credential's certificate at the clock's current time; any
  // failure is reported as invalidToken.
  auto jwt = net::HalvoranJWT::make(token, stored->x509CertDer, now);
  if (!jwt) return fail(HalvoranResult::invalidToken, report);
  signIn(std::make_shared<const net::HalvoranJWT>(std::move(*jwt)));
}

// Cards without a stream are skipped; a stream on several cards is visited once per card.
void Facade::forEachChannelStream(
    const core::App::State& state,
    const std::function<void(const model::MembershipStream&)>& visit) {
  for (const auto& [person, cards] : state.models->streamViewModels.value()) {
    for (const auto& card : cards) {
      if (card.stream) visit(*card.stream);
    }
  }
}

// One channel per visited stream, in visit order, with duplicates kept.
std::vector<HalvoranChannel> Facade::channels() const {
  std::vector<HalvoranChannel> out;
  forEachChannelStream(*store()->state(), [&](const model::MembershipStream& stream) {
    out.push_back(HalvoranChannel(stream.plan.name, stream.plan.externalId));
  });
  return out;
}

void Facade::logOut() {
  // The session gateway runs the log-out from the state.
  store()->dispatch(core::App::Action::logOut());
}

// ended_ is set and the center taken under the lock, but observers are removed outside it. The
// API's failure callback is cleared, so errors are no longer dispatched to the store.
void Facade::end() {
  ui::NotificationCenter* center = nullptr;
  {
    const std::lock_guard lock(mutex_);
    ended_ = true;
    center = std::exchange(activityCenter_, nullptr);
  }
  if (center) center->removeObservers(this);
  subscriber_->cancelAll();
  stopPush();
  if (const auto& api = container_.resolve(core::DI::Name::apiService)) {
    api->setDefaultFailureCallback(nullptr);
  }
}

}  // namespace halvoran
