/*
 * Saves the patient's present state code and then refreshes the open stream.
 * `saveLocationSelection` either skips the request, because the profile already holds that code,
 * or PUTs the profile under the progress HUD. The network answer is moved onto the main queue
 * before `saved` handles it. Every path ends by calling `done` directly or by handing it to the
 * stream fetch, wrapped by `onMain`. The conversation screen is held weakly throughout, so its
 * steps are simply skipped once it closes.
 */
#include "conversation/onboarding/LocationSelectionSave.h"

#include <boost/json.hpp>
#include <utility>

#include "conversation/onboarding/OnboardingCard.h"
#include "core/effects/EffectSupport.h"
#include "core/effects/EventStreamEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "net/GetProfileApiResponse.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/ui/app/Accessibility.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation {
namespace location_save_detail {

using Done = std::function<void()>;
using ProfileResponse = net::NetworkResponse<net::GetProfileApiResponse>;

void finish(const Done& done) {
  // Allows an empty `done`. Because it returns void, callers can write `return finish(done)`.
  if (done) done();
}

// `done` heard on the main queue, whichever thread ends the effect.
Done onMain(Done done) {
  // The returned function may be called on any thread. It only posts the real `done` to the main
  // queue.
  return [done = std::move(done)] { uikit::runOnMain([done] { finish(done); }); };
}

void markLocationSet(const std::weak_ptr<StreamInfoViewDelegate>& delegate) {
  // A closed screen is left alone, and the rest of the save goes on.
  if (const auto screen = delegate.lock()) screen->setCurrentLocationSet(true);
}

void refreshStream(const core::DI& container, const core::EffectPorts& ports, Done done) {
  core::fetchActiveStream(container, ports, onMain(std::move(done)));
}

void showFailure(const core::EffectPorts& ports) {
  const auto text = texts::localized(texts::EventStreamStrings::profileUpdateErrorTitle,
                                     "There was a problem saving your profile. Please try again.");
  // The notice needs a HUD, but the announcement is posted either way, so VoiceOver users still
  // hear about the failure.
  if (ports.hud) ports.hud->showFailedThemed(text, true, kLocationSaveFailureSeconds);
  ui::Accessibility::post(ui::AccessibilityNotification::announcement, text);
}

// On the main queue, after the PUT.
void saved(const core::DI& container, const core::EffectRun& run,
           const std::weak_ptr<StreamInfoViewDelegate>& delegate, ProfileResponse response,
           Done done) {
  // The response holds either a profile or something else, and anything but a profile counts as a
  // failed save. Nothing is dispatched or refetched then, so the patient can try again.
  const auto* profile = std::get_if<net::GetProfileApiResponse>(&response);
  if (!profile) {
    showFailure(run.ports());
    return finish(done);
  }
  if (const auto& hud = run.ports().hud) hud->dismissThemed();
  markLocationSet(delegate);
  // The store is updated only when the answer carries a user. The stream is refetched either way.
  if (profile->currentUser) {
    run.store()->dispatch(core::App::Action::updateCurrentUser(profile->currentUser));
  }
  refreshStream(container, run.ports(), std::move(done));
}

}  // namespace location_save_detail

void saveLocationSelection(const std::string& stateCode,
                           std::weak_ptr<StreamInfoViewDelegate> delegate,
                           std::function<void()> done) {
  const auto user = signedInPatient();
  // Without a signed-in patient, `done` runs at once on the caller's thread and nothing is sent.
  if (!user) return location_save_detail::finish(done);
  const auto& container = uikit::ThemeConfiguration::container();
  const auto ports = uikit::installedEffectPorts();
  // A profile with no location never matches, so it always takes the PUT path.
  if (user->currentLocation && *user->currentLocation == stateCode) {
    location_save_detail::markLocationSet(delegate);
    return location_save_detail::refreshStream(container, ports, std::move(done));
  }
  const core::EffectRun run(container, ports);
  // The progress HUD stays up until `saved` dismisses it or replaces it with the failure notice.
  run.showProgress();
  auto params = std::make_shared<const boost::json::object>(
      boost::json::object{{"current_location", stateCode}});
  run.send<net::GetProfileApiResponse>(
      net::HTTPMethod::put, net::Endpoint::profile(), std::move(params), false,
      [container = &container, run, delegate = std::move(delegate),
       done = std::move(done)](location_save_detail::ProfileResponse response) {
        // The reply may arrive off the main queue. The lambda is mutable so the response and
        // `done` can be moved on into `saved`.
        run.onMain([container, run, delegate, response = std::move(response), done]() mutable {
          location_save_detail::saved(*container, run, delegate, std::move(response),
                                      std::move(done));
        });
      });
}

}  // namespace halvoran::conversation
