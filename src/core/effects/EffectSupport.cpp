/*
 * Implements the shared effect run: it builds requests from the live environment, gates every
 * answer and main-queue post on the run's session, and shows HUD notices. The constructor records
 * the session number and the store's count of dispatched log-outs, and deliver compares both with
 * the store's current values before running any work. Runs that answer until the next sign-in
 * instead record the secure store's token and credential, and compare those.
 */
#include "core/effects/EffectSupport.h"

#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/storage/SecStore.h"
#include "model/MembershipStream.h"

namespace halvoran::core {

namespace {
constexpr double kSuccessNoticeSeconds = 2.0;
}

EffectRun::EffectRun(const DI& container, const EffectPorts& ports, Answers answers)
    : container_(container),
      ports_(ports),
      store_(container.resolve<AppStore>(DI::Name::mainStore)),
      service_(container.resolve<net::ApiService>(DI::Name::apiService)),
      session_(store_->state()->session),
      endings_(store_->endingsDispatched()),
      answers_(answers) {
  // Only untilTheNextSignIn runs read the secure store. Other runs leave token_ and credential_
  // null and never consult them.
  if (answers_ != Answers::untilTheNextSignIn) return;
  const auto& secure = container.resolve(DI::Name::secStore);
  token_ = secure->jwt();
  credential_ = secure->credential();
}

std::shared_ptr<net::HalvoranApiRequest> EffectRun::request(net::HTTPMethod method,
                                                            net::ApiEndpoint endpoint,
                                                            net::Parameters params) const {
  // Each request gets a fresh environment, so it carries the state and credentials of the moment
  // it is built, not those of the run's start.
  return std::make_shared<net::HalvoranApiRequest>(method, std::move(endpoint), std::move(params),
                                                   std::nullopt,
                                                   liveRequestEnvironment(container_));
}

void EffectRun::onMain(std::function<void()> work) const {
  if (ports_.mainQueue) {
    // The post carries a copy of the run, and the session check happens when the work runs on the
    // main queue, not when it is posted.
    ports_.mainQueue->async([run = *this, work = std::move(work)] { run.deliver(work); });
  } else {
    deliver(work);
  }
}

// A sign-in has begun since the run began when the secure store holds a token or credential other
// than the run's own (an emptied store is still the signed-out time that followed the run's start).
bool EffectRun::answerable() const {
  const auto& secure = container_.resolve(DI::Name::secStore);
  const auto token = secure->jwt();
  const auto credential = secure->credential();
  // Pointer comparison. For a run begun with token A: an empty store answers, a store holding A
  // answers, and a store holding B does not.
  return (!token || token == token_) && (!credential || credential == credential_);
}

// The run's session lasts until a log-out is asked for, or the state moves on to another session.
bool EffectRun::sessionLasts() const {
  // The endings count catches a log-out that has been dispatched but not yet reduced. The session
  // number catches a state that has moved on to another session.
  return store_->endingsDispatched() == endings_ && store_->state()->session == session_;
}

void EffectRun::deliver(const std::function<void()>& work) const {
  if (answers_ == Answers::untilTheNextSignIn) {
    if (answerable()) work();
    return;
  }
  if (!sessionLasts()) return;
  // Declared before work() so that it is in force for every action the work dispatches. It ends
  // when deliver returns.
  const AppStore::Condition lasting(
      *store_, [session = session_](const App::State& state) { return state.session == session; });
  work();
}

void EffectRun::reportFailure(const net::CError& error) const {
  // When the service has no failure callback, the error is dropped.
  if (const auto callback = service_->defaultFailureCallback()) callback(error);
}

void EffectRun::showProgress() const {
  if (auto hud = ports_.hud) onMain([hud] { hud->showThemed(true); });
}

void EffectRun::dismissProgress() const {
  if (auto hud = ports_.hud) onMain([hud] { hud->dismissThemed(); });
}

void EffectRun::showSuccess(std::string text) const {
  if (auto hud = ports_.hud) {
    onMain([hud, text = std::move(text)] {
      // The success notice stays for kSuccessNoticeSeconds, that is 2.0 seconds.
      hud->showSucceedThemed(text, true, kSuccessNoticeSeconds);
    });
  }
}

std::string activeStreamId(const AppStore& store) {
  // With no stream value, an empty id is returned.
  const auto& stream = store.state()->activeStream->stream.value();
  return stream ? stream->id : std::string();
}

}  // namespace halvoran::core
