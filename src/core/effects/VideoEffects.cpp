/*
 * Drives the video visit. loadStream reads the open stream and announces its participants.
 * startVideoSession creates a session for a stream and ends the visit with a fixed error on any
 * failure. updateVideoSession turns transcription on and returns the session. The first two
 * dispatch to the main store; the last only answers its callback.
 */
#include "core/effects/VideoEffects.h"

#include <boost/json.hpp>

#include "core/effects/EffectSupport.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/video/VideoAction.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"
#include "model/VideoSession.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/SharedTexts.h"

namespace halvoran::core {
namespace {

VideoNowData videoNowOf(std::string streamId, const model::MembershipStream& stream) {
  const auto& encounter = stream.activeEncounter;
  // Both names start empty. The provider name falls back to the localized text when the stream has
  // no encounter or the encounter has no provider. A missing patient leaves patientName empty.
  VideoNowData data{std::move(streamId), "", ""};
  data.providerName =
      encounter && encounter->provider
          ? encounter->provider->name
          : texts::localized(texts::VideoStrings::yourProviderTitle, "Your provider");
  if (encounter && encounter->patient) data.patientName = encounter->patient->name;
  return data;
}

net::CError noLongerAvailable() {
  // The fixed error carries the localized title, an unknown status and the localized retry
  // message.
  return net::CError{
      texts::localized(texts::VideoStrings::videoSessionNoLongerAvailableTitle,
                       "This video call is no longer available."),
      net::HTTPStatus::unknown,
      texts::localized(texts::SharedStrings::pleaseTryAgainLaterTitle, "Please try again later."),
      std::nullopt};
}

void endWithError(AppStore& store) {
  // The session is ended before the error is raised, so the error arrives with no session left
  // running.
  store.dispatch(Video::Action::endSession());
  store.dispatch(App::Action::error(noLongerAvailable()));
}

}  // namespace

void loadStream(const DI& container, const EffectPorts& ports, std::function<void()> done) {
  const EffectRun run(container, ports);
  auto id = activeStreamId(*run.store());
  if (id.empty()) return answer(done);
  run.send<model::MembershipStream>(
      net::HTTPMethod::get, net::Endpoint::Streams::stream(id), nullptr, false,
      [store = run.store(), id, done = std::move(done)](auto response) {
        if (auto stream = recordOf(std::move(response))) {
          store->dispatch(Video::Action::videoNowInitiated(videoNowOf(id, *stream)));
        }
        answer(done);
      });
}

void startVideoSession(const DI& container, const EffectPorts& ports, const std::string& streamId,
                       std::function<void()> done) {
  const EffectRun run(container, ports);
  // An empty id sends nothing and shows no HUD, yet it ends the same way as a failed request.
  if (streamId.empty()) {
    endWithError(*run.store());
    return answer(done);
  }
  run.showProgress();
  run.send<model::VideoSession>(
      net::HTTPMethod::post, net::Endpoint::Streams::videoSessions(streamId),
      std::make_shared<const boost::json::object>(), true,
      [run, done = std::move(done)](auto response) {
        // The HUD comes down before either outcome is dispatched.
        run.dismissProgress();
        if (auto session = recordOf(std::move(response))) {
          run.store()->dispatch(Video::Action::createSession(
              std::make_shared<const model::VideoSession>(std::move(*session))));
        } else {
          endWithError(*run.store());
        }
        answer(done);
      });
}

void updateVideoSession(const DI& container, const EffectPorts& ports, const std::string& id,
                        std::function<void(std::optional<model::VideoSession>)> done) {
  const EffectRun run(container, ports);
  auto body = std::make_shared<const boost::json::object>(
      boost::json::object{{"video_session", boost::json::object{{"transcription", true}}}});
  run.send<model::VideoSession>(
      net::HTTPMethod::put, net::Endpoint::videoSessions(id), std::move(body), true,
      [done = std::move(done)](auto response) { answer(done, recordOf(std::move(response))); });
}

}  // namespace halvoran::core
