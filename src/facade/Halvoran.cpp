#include <halvoran/Halvoran.h>

#include <atomic>
#include <mutex>

#include "core/di/DI.h"
#include "core/effects/ProfileEffects.h"
#include "core/state/AppAction.h"
#include "core/state/MainStore.h"
#include "core/storage/SecStore.h"
#include "facade/HalvoranSubscriber.h"
#include "model/MembershipStream.h"
#include "net/ApiService.h"
#include "net/HalvoranJWT.h"
#include "net/SDKCredential.h"
#include "platform/texts/SharedTexts.h"

namespace halvoran {

struct Halvoran::Impl final : HalvoranSubscriberDelegate,
                              std::enable_shared_from_this<Halvoran::Impl> {
  std::shared_ptr<HalvoranSubscriber> subscriber = std::make_shared<HalvoranSubscriber>();
  std::atomic<HalvoranTokenState> tokenState{HalvoranTokenState::unknown};
  mutable std::mutex mutex;
  Completion completion;
  std::shared_ptr<const net::HalvoranJWT> halvoranJWT;
  bool ended = false;

  const core::DI& container() const { return core::DI::shared(); }
  const std::shared_ptr<core::AppStore>& store() const {
    return container().resolve<core::AppStore>(core::DI::Name::mainStore);
  }
  const std::shared_ptr<core::SecStore>& secStore() const {
    return container().resolve<core::SecStore>(core::DI::Name::secStore);
  }

  Completion storedCompletion() const {
    const std::lock_guard lock(mutex);
    return ended ? nullptr : completion;
  }
  void complete(HalvoranResult result) const {
    if (auto c = storedCompletion()) c(result);
  }

  void didReceiveSdkError(HalvoranResult result) override { complete(result); }
  void didSignInUser() override {
    tokenState = HalvoranTokenState::valid;
    complete(HalvoranResult::success);
  }

  void fail(HalvoranResult result, const Completion& report) {
    tokenState = HalvoranTokenState::invalid;
    net::CError error;
    error.title = texts::localized(texts::SharedStrings::errorAlertTitle, "Error");
    error.message =
        texts::localized(texts::SharedStrings::somethingWentWrontTitle, "Something went wrong");
    store()->dispatch(core::App::Action::accessDenied(std::move(error)));
    if (report) report(result);
  }

  void attach(Completion given) {
    subscriber->setDelegate(weak_from_this());
    {
      const std::lock_guard lock(mutex);
      completion = std::move(given);
    }
    subscriber->observeState(container());
  }

  void signIn(std::shared_ptr<const net::HalvoranJWT> jwt) {
    {
      const std::lock_guard lock(mutex);
      halvoranJWT = jwt;
    }
    secStore()->setJwt(std::move(jwt));
    const auto& api = container().resolve<net::ApiService>(core::DI::Name::apiService);
    api->setDefaultFailureCallback([weak = weak_from_this()](const net::CError& error) {
      if (auto self = weak.lock()) self->store()->dispatch(core::App::Action::error(error));
    });
    // An answer without a user would otherwise leave the host waiting: it is refused as the
    // subscriber refuses any other failed sign-in.
    core::authenticateCurrentUser(container(), core::EffectPorts{},
                                  [weak = weak_from_this()](core::SignInOutcome outcome) {
                                    if (outcome != core::SignInOutcome::noUser) return;
                                    platform::Runtime::shared()->mainQueue()->async([weak] {
                                      if (auto self = weak.lock())
                                        self->complete(HalvoranResult::invalidToken);
                                    });
                                  });
  }

  void configure(const std::string& token, const std::string& secret, Completion completion);
};

void Halvoran::Impl::configure(const std::string& token, const std::string& secret,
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
  const Completion report = given;
  attach(std::move(given));
  const auto stored = sec->credential();
  if (!stored) return fail(HalvoranResult::noSecretProvided, report);
  const auto now = container().resolve<platform::DateProvider>(core::DI::Name::dateProvider)->now();
  auto jwt = net::HalvoranJWT::make(token, stored->x509CertDer, now);
  if (!jwt) return fail(HalvoranResult::invalidToken, report);
  signIn(std::make_shared<const net::HalvoranJWT>(std::move(*jwt)));
}

Halvoran::Halvoran() : impl_(std::make_shared<Impl>()) {}

Halvoran& Halvoran::singleton() {
  static Halvoran instance;
  return instance;
}

void Halvoran::configureWithToken(const std::string& token, const std::string& secret,
                                  Completion completion) {
  impl_->configure(token, secret, std::move(completion));
}

HalvoranTokenState Halvoran::tokenState() const {
  return impl_->tokenState.load();
}

std::vector<HalvoranChannel> Halvoran::channels() const {
  const auto state = impl_->store()->state();
  std::vector<HalvoranChannel> out;
  for (const auto& [person, cards] : state->models.streamViewModels.value()) {
    for (const auto& card : cards) {
      if (card.stream)
        out.push_back(HalvoranChannel(card.stream->plan.name, card.stream->plan.externalId));
    }
  }
  return out;
}

void Halvoran::logOut() {
  impl_->store()->dispatch(core::App::Action::logOut());
  // Until the session gateway runs the log-out from the state, it ends here: the state is reset
  // and the credentials forgotten, so the library can be configured again.
  impl_->store()->dispatch(core::App::Action::loggedOut());
  impl_->secStore()->setJwt(nullptr);
  impl_->secStore()->setCredential(nullptr);
}

void Halvoran::shutdown() {
  {
    const std::lock_guard lock(impl_->mutex);
    impl_->ended = true;
  }
  impl_->subscriber->cancelAll();
  if (const auto& api = impl_->container().resolve<net::ApiService>(core::DI::Name::apiService)) {
    api->setDefaultFailureCallback(nullptr);
  }
  platform::Runtime::shared()->stop();
}

}  // namespace halvoran
