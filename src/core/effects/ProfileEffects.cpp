#include "core/effects/ProfileEffects.h"

#include "core/di/DI.h"
#include "core/di/LiveServices.h"
#include "core/state/AppAction.h"
#include "core/state/MainStore.h"
#include "net/GetProfileApiResponse.h"

namespace halvoran {

void authenticateCurrentUser(
    const DI& container, std::function<void(SignInOutcome, std::shared_ptr<const Patient>)> done) {
  auto store = container.resolve<AppStore>(DI::Name::mainStore);
  auto request =
      std::make_shared<HalvoranApiRequest>(HTTPMethod::get, Endpoint::profile(), nullptr,
                                           std::nullopt, liveRequestEnvironment(container));
  container.resolve<net::ApiService>(DI::Name::apiService)
      ->request<GetProfileApiResponse>(
          std::move(request), true,
          [store, done = std::move(done)](net::NetworkResponse<GetProfileApiResponse> response) {
            if (auto* error = std::get_if<CError>(&response)) {
              store->dispatch(App::Action::accessDenied(*error));
              if (done) done(SignInOutcome::failed, nullptr);
              return;
            }
            auto user = std::get<GetProfileApiResponse>(response).currentUser;
            store->dispatch(App::Action::accessGranted(user));
            store->dispatch(App::Action::updateStreamViewModels());
            const auto outcome = user ? SignInOutcome::signedIn : SignInOutcome::noUser;
            if (done) done(outcome, std::move(user));
          });
}

}  // namespace halvoran
