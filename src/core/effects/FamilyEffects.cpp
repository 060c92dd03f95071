/*
 * Saves a dependent's profile and adds minor dependents, dispatching the service's answers into
 * the main store. updateDependent shows progress, sends a plain PUT or a picture upload, and on
 * success shows a notice and dispatches updateDependent; on failure it only dismisses the
 * progress. addMinorDependent POSTs the attributes and, when the answer holds the patient,
 * refreshes the current user and the stream view models.
 */
#include "core/effects/FamilyEffects.h"

#include "core/effects/EffectSupport.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "model/Patient.h"
#include "net/GetProfileApiResponse.h"
#include "platform/texts/AccountTexts.h"
#include "platform/texts/TextFormat.h"

namespace halvoran::core {

void updateDependent(const DI& container, const EffectPorts& ports,
                     const model::Dependent& dependent, ProfileAttributes attrs,
                     std::function<void(bool)> done) {
  const EffectRun run(container, ports);
  // A null pointer, meaning no picture to upload, turns the upload into a plain PUT of the fields.
  const auto* image = attrs.upload();
  auto request =
      run.request(net::HTTPMethod::put, net::Endpoint::dependents(dependent.id), attrs.fields);
  // The progress is shown before sending; success replaces it by the success notice, failure
  // dismisses it.
  run.showProgress();
  auto then = [run, done = std::move(done)](net::NetworkResponse<model::Dependent> response) {
    auto saved = recordOf(std::move(response));
    if (!saved) {
      run.dismissProgress();
      answer(done, false);
      return;
    }
    run.showSuccess(texts::localizedFormat(texts::ProfileStrings::dependentProfileUpdated,
                                           "%@'s information was updated", {saved->firstName}));
    run.store()->dispatch(
        App::Action::updateDependent(std::make_shared<const model::Dependent>(std::move(*saved))));
    answer(done, true);
  };
  run.sendOrUpload<model::Dependent>(std::move(request), image, "profile_image", true,
                                     std::move(then));
}

void addMinorDependent(const DI& container, const EffectPorts& ports, net::Parameters attrs,
                       std::function<void(bool)> done) {
  const EffectRun run(container, ports);
  run.send<net::GetProfileApiResponse>(
      net::HTTPMethod::post, net::Endpoint::addMinorDependent(), std::move(attrs), true,
      [store = run.store(),
       done = std::move(done)](net::NetworkResponse<net::GetProfileApiResponse> r) {
        const auto* profile = std::get_if<net::GetProfileApiResponse>(&r);
        // A decoded answer without a patient counts as a failure and dispatches nothing.
        const bool added = profile && profile->currentUser;
        if (added) {
          store->dispatch(App::Action::updateCurrentUser(profile->currentUser));
          store->dispatch(App::Action::updateStreamViewModels());
        }
        answer(done, added);
      });
}

}  // namespace halvoran::core
